#pragma once
// A help folder of its own for each test, with a small page in it, and the help page window
// loaded on a page.
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/modulestate.h"
#include "help/frmcommonhelpscreen.h"
#include "platform/controls/richtextbox.h"
#include "platform/runtime/settings.h"
#include "tests/support/testsupport.h"

namespace bym::test {

// Two paragraphs: a centred heading in 16-point Liberation Serif, then 10-point Liberation
// Sans text with a bold word and a word in a colour that the colour box does not list.
inline const char* const kSamplePage =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0"
    "{\\fonttbl{\\f0\\fnil Liberation Sans;}{\\f1\\fnil Liberation Serif;}}"
    "{\\colortbl ;\\red128\\green64\\blue0;}"
    "\\pard\\qc\\f1\\fs32 Heading\\par"
    "\\pard\\f0\\fs20 Some \\b bold\\b0  and \\cf1 brown\\cf0  text.\\par}";

class HelpWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeveloperMode = false;
    folder = MakeTempFolder("help");
    plat::SaveSetting("Settings", "Help File Path", folder);
    page = folder + "/Baymora-1.byq";
    WriteFile(page, kSamplePage);
  }
  void TearDown() override {
    if (window && !window->Closed()) {
      window->rtfText->Tag.clear();
      window->ReadOnly = true;  // closes without a question
      window->close();
    }
    window.reset();
  }

  frmCommonHelpScreen& Open(const std::string& path, bool readOnly = false) {
    window = std::make_unique<frmCommonHelpScreen>();
    window->ReadOnly = readOnly;
    window->HelpFileName = path;
    loaded = window->Form_Load();
    return *window;
  }

  // A key typed into the text box (press and release).
  void Type(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(window->rtfText, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(window->rtfText, &release);
  }

  // Puts the caret at `position` and selects `length` characters from there.
  void Select(int position, int length = 0) {
    window->rtfText->SetSelStart(position);
    window->rtfText->SetSelLength(length);
  }

  std::string folder;
  std::string page;
  std::unique_ptr<frmCommonHelpScreen> window;
  bool loaded = false;
};

}  // namespace bym::test
