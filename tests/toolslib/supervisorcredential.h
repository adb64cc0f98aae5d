#pragma once
// Runs scripts/supervisor-credential, the administrators' tool for supervisor credentials.
#include <QByteArray>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/testsupport.h"

namespace bym::test {

// The line the script prints for a user ID and a password (given on standard input).
inline std::string SupervisorCredentialLine(const std::string& userId, const std::string& password,
                                            int iterations = 2000) {
  QProcess script;
  script.start("/usr/bin/python3", {QString(BAYMORA_SCRIPTS_DIR) + "/supervisor-credential",
                                    QString::fromStdString(userId), "--iterations", QString::number(iterations)});
  EXPECT_TRUE(script.waitForStarted(kProgramWaitMs));
  script.write(QByteArray::fromStdString(password + "\n"));
  script.closeWriteChannel();
  EXPECT_TRUE(script.waitForFinished(kProgramWaitMs));
  EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
  return script.readAllStandardOutput().trimmed().toStdString();
}

}  // namespace bym::test
