// Every tool the build makes, and the administrators' script, answers --help with its usage on
// standard output and an unknown option with its usage on standard error, and writes nothing:
// neither where its arguments point nor in the folder it runs in or the user's settings.
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"

namespace bym {
namespace {

namespace fs = std::filesystem;

struct Tool {
  const char* name;     // as its usage names it
  QString program;
  QStringList leading;  // what comes before the tool's own arguments (the script run by Python)
  QStringList usual;    // arguments it takes, naming files in the folder it runs in
};

// Runs the tool in `folder`, which is also its home and the home of its settings.
test::ToolRun RunIn(const std::string& folder, const Tool& tool, const QStringList& arguments) {
  std::vector<std::string> run{tool.program.toStdString()};
  for (const QString& argument : tool.leading + arguments) run.push_back(argument.toStdString());
  test::ToolRunOptions options{.folder = folder};
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"})
    options.environment.emplace_back(name, folder);
  return test::RunTool(run, options);
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path().string());
  return found;
}

TEST(ToolUsage, HelpAndAnUnknownOptionPrintTheUsageAndWriteNothing) {
  std::vector<Tool> tools = {
      {"bym-dump", BYM_DUMP_PROGRAM, {}, {"plan.bym", "--save", "out.bym"}},
      {"bym-make-project", BYM_MAKE_PROJECT_PROGRAM, {}, {"out.bym", "--metric"}},
      {"bym-show-view", BYM_SHOW_VIEW_PROGRAM, {}, {"plan.bym", "1"}},
      {"bym-show-printing", BYM_SHOW_PRINTING_PROGRAM, {}, {"chooser"}},
      {"bym-show-selector", BYM_SHOW_SELECTOR_PROGRAM, {}, {"1"}},
      {"bym-make-help-pages", BYM_MAKE_HELP_PAGES_PROGRAM, {}, {"made", "program", "page.txt=Page.byq"}},
      {"bym-make-starting-table", BYM_MAKE_STARTING_TABLE_PROGRAM, {}, {"table.txt", "made.FIL", "program"}},
      {"recodeafm", BYM_RECODEAFM_PROGRAM, {}, {"urw", "fonts", "Helvetica:NimbusSans-Regular"}},
      {"bym-tools-caller", BYM_TOOLS_CALLER_PROGRAM, {}, {"libZorYltTools01.so", "none"}},
      {"supervisor-credential", "/usr/bin/python3", {BAYMORA_SCRIPTS_DIR "/supervisor-credential"}, {"JSMITH"}},
  };
  // Built in the checking build only.
  if (const QString faults = BYM_SANITIZER_FAULTS_PROGRAM; !faults.isEmpty())
    tools.push_back({"bym-sanitizer-faults", faults, {}, {"leak"}});

  struct Case {
    const char* what;
    bool help;
    bool afterUsual;  // after arguments the tool would act on
  };
  const Case cases[] = {
      {"--help", true, false},
      {"--help after its arguments", true, true},
      {"an unknown option", false, false},
      {"an unknown option after its arguments", false, true},
  };
  for (const Tool& tool : tools) {
    for (const Case& c : cases) {
      const std::string folder = test::MakeTempFolder(std::string(tool.name) + "-" + (c.help ? "help" : "unknown") +
                                                      (c.afterUsual ? "-after" : ""));
      QStringList arguments = c.afterUsual ? tool.usual : QStringList();
      arguments << (c.help ? "--help" : "--frobnicate");
      const test::ToolRun run = RunIn(folder, tool, arguments);
      const std::string where = std::string(tool.name) + ", " + c.what;
      const std::string usage = std::string("usage: ") + tool.name;
      if (c.help) {
        EXPECT_EQ(run.exitCode, 0) << where << "\n" << run.err;
        EXPECT_EQ(run.out.rfind(usage, 0), 0u) << where << ": " << run.out;
        EXPECT_EQ(run.err, "") << where;
      } else {
        EXPECT_EQ(run.exitCode, 2) << where << "\n" << run.err;
        EXPECT_NE(run.err.find(usage), std::string::npos) << where << ": " << run.err;
        // Python's argument parser tells a missing user ID before an unknown option.
        if (c.afterUsual || std::string(tool.name) != "supervisor-credential") {
          EXPECT_NE(run.err.find("--frobnicate"), std::string::npos) << where << ": " << run.err;
        }
        EXPECT_EQ(run.out, "") << where;
      }
      EXPECT_EQ(Entries(folder), std::vector<std::string>{}) << where;
    }
  }
}

}  // namespace
}  // namespace bym
