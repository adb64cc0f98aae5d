#pragma once
// The headers nearly every test program parses, precompiled once for all of them (see
// tests/CMakeLists.txt). Only headers that no define of a single test program changes belong
// here; a test still includes what it uses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#if BYM_TEST_WIDGETS
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>
