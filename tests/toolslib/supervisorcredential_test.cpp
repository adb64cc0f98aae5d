// The administrators' script for supervisor credentials: its lines, put into the installation's
// settings file, are read back and match the password (in capitals, without blanks at its ends)
// through the program's own password check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/runtime/installationsettings.h"
#include "platform/runtime/passwordhash.h"
#include "tests/support/testsupport.h"
#include "tests/toolslib/supervisorcredential.h"

namespace bym {
namespace {

TEST(SupervisorCredential, LinesOfTheScriptMatchTheirPasswords) {
  const std::string line = test::SupervisorCredentialLine("  jsmith ", " Tr0ub4dor&3 ");
  ASSERT_TRUE(std::regex_match(line, std::regex(R"(JSMITH=pbkdf2-sha256\$2000\$[A-Za-z0-9+/=]{24}\$[A-Za-z0-9+/=]{44})")))
      << line;
  // A second line for the same password has a salt of its own.
  const std::string again = test::SupervisorCredentialLine("jsmith", "Tr0ub4dor&3");
  EXPECT_NE(line, again);

  const std::string folder = test::MakeTempFolder("xdg");
  setenv("XDG_CONFIG_DIRS", folder.c_str(), 1);
  std::filesystem::create_directories(folder + "/Baymora");
  test::WriteFile(folder + "/Baymora/Baymora.ini", "[Supervisors]\n" + line + "\n");
  const std::string stored = plat::GetInstallationSetting("Supervisors", "JSMITH");
  EXPECT_EQ("JSMITH=" + stored, line);
  EXPECT_TRUE(plat::PasswordMatches(stored, "TR0UB4DOR&3"));
  EXPECT_FALSE(plat::PasswordMatches(stored, "Tr0ub4dor&3"));
  EXPECT_FALSE(plat::PasswordMatches(stored, "TR0UB4DOR&"));
  EXPECT_TRUE(plat::PasswordMatches(again.substr(7), "TR0UB4DOR&3"));
}

}  // namespace
}  // namespace bym
