#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/drawing/exportrecord.h"
#include "platform/runtime/littleendian.h"
#include "records/builtindefaults.h"
#include "platform/runtime/settings.h"
#include "records/projectrecord.h"
#include "tests/output/dxf/dxfreader.h"
#include "tests/output/pdf/pdfwords.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using DumpRun = test::ToolRun;

// Runs bym-dump; `inChild` runs in the child before it starts (to set its limits).
DumpRun Dump(const QStringList& arguments, const std::function<void()>& inChild = {},
             const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  std::vector<std::string> run{BYM_DUMP_PROGRAM};
  for (const QString& argument : arguments) run.push_back(argument.toStdString());
  return test::RunTool(run, {.environment = environment, .inChild = inChild});
}

std::string DefaultProjectFile(const std::string& name, const std::string& items = {}) {
  ProjectRecord record;
  ApplyBuiltInDefaultFields(record);
  ApplyBuiltInDefaultParams(record);
  const PackedProjectRecord packed = PackRecord(record);
  const std::string path = test::ScratchFolder() + "/" + name;
  test::WriteFile(path, std::string(packed.begin(), packed.end()) + items);
  return path;
}

std::string Item(char tag, float value) {
  std::string item(5, '\0');
  item[0] = tag;
  plat::le::PutF32(reinterpret_cast<uint8_t*>(item.data() + 1), value);
  return item;
}

// The output as key = value, checking that every line has the one form the tool writes.
std::map<std::string, std::string> Lines(const std::string& out) {
  std::map<std::string, std::string> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    EXPECT_NE(eq, std::string::npos) << line;
    lines[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return lines;
}

TEST(BymDump, PrintsEveryResultAndSegmentOfTheDefaultProject) {
  const DumpRun run = Dump({QString::fromStdString(DefaultProjectFile("default.bym"))});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  EXPECT_EQ(lines.size(), 101u + 25u);  // R0 to R100, then half flue .. closing half flue
  EXPECT_EQ(lines.at("R0"), "0.000000");
  EXPECT_EQ(lines.at("R10"), "1968.000000");
  EXPECT_EQ(lines.at("R12"), "1.828903");
  EXPECT_EQ(lines.at("R42"), "0.000000");  // building columns not shown
  EXPECT_EQ(lines.at("S1"), "1,0.000000,0.101600,0,0");
  EXPECT_EQ(lines.at("S2"), "R,0.101600,1.168400,0,1");
  EXPECT_EQ(lines.at("S3"), "A,1.168400,3.606800,0,0");
  EXPECT_EQ(lines.at("S4"), "R,3.606800,4.673600,-1,2");
  EXPECT_EQ(lines.at("S24"), "R,27.482798,28.549597,-1,6");
  EXPECT_EQ(lines.at("S25"), "1,28.549597,28.651197,0,0");
  // The results come first, in index order, then the segments in depth order.
  EXPECT_EQ(run.out.substr(0, 12), "R0=0.000000\n");
  EXPECT_NE(run.out.find("R100=0.000000\nS1="), std::string::npos);
}

TEST(BymDump, ColumnsOptionAndCustomListsChangeTheLayout) {
  // Row 2 deleted, aisle 1 widened: the items behind the record are read as the program does.
  const std::string file = DefaultProjectFile("custom.bym", Item('R', 0) + Item('R', -1) + Item('A', 3.5f));
  const DumpRun run = Dump({QString::fromStdString(file), "--columns"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  EXPECT_EQ(lines.at("R3"), "1.000000");  // DeletedRows
  EXPECT_EQ(lines.at("S3"), "A,1.168400,4.668400,0,0");
  EXPECT_EQ(lines.at("S4"), "R,4.668400,4.668400,-1,2");
  EXPECT_NE(lines.at("R42"), "0.000000");
}

TEST(BymDump, RefusesWhatItCannotRead) {
  EXPECT_EQ(Dump({}).exitCode, 2);
  EXPECT_EQ(Dump({"a.bym", "b.bym"}).exitCode, 2);
  const DumpRun missing = Dump({QString::fromStdString(test::ScratchFolder() + "/missing.bym")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
  const std::string shortFile = test::ScratchFolder() + "/short.bym";
  test::WriteFile(shortFile, std::string(3755, '\0'));
  const DumpRun tooShort = Dump({QString::fromStdString(shortFile)});
  EXPECT_EQ(tooShort.exitCode, 1);
  EXPECT_TRUE(tooShort.out.empty());
  EXPECT_FALSE(tooShort.err.empty());
}

// --save writes the project as the project window saves it: read and written back, a file with
// every kind of item comes out byte for byte the same, but for the save count one higher.
TEST(BymDump, SaveWritesTheFileBackByteForByte) {
  const std::string items = Item('A', 3.5f) + Item('A', -1) + Item('A', 0) + Item('F', 0.25f) + Item('F', -1) +
                            Item('R', 0) + Item('R', -1) + Item('R', 0);
  const std::string file = DefaultProjectFile("every item.bym", items);
  std::string original = test::ReadFile(file);
  plat::le::PutI16(reinterpret_cast<uint8_t*>(original.data() + PackedRecord::SaveCount), 6);
  test::WriteFile(file, original);

  const std::string out = test::MakeTempFolder("saved") + "/every item.bym";
  const DumpRun run = Dump({QString::fromStdString(file), "--save", QString::fromStdString(out)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  std::string expected = original;
  plat::le::PutI16(reinterpret_cast<uint8_t*>(expected.data() + PackedRecord::SaveCount), 7);
  EXPECT_EQ(test::ReadFile(out), expected);

  // Saved again over itself, only the count moves on.
  ASSERT_EQ(Dump({QString::fromStdString(out), "--save", QString::fromStdString(out)}).exitCode, 0);
  plat::le::PutI16(reinterpret_cast<uint8_t*>(expected.data() + PackedRecord::SaveCount), 8);
  EXPECT_EQ(test::ReadFile(out), expected);
}

TEST(BymDump, SaveRefusesDamagedInputAndReportsAFailedSave) {
  std::string damaged = test::ReadFile(DefaultProjectFile("damaged.bym"));
  plat::le::PutF64(reinterpret_cast<uint8_t*>(damaged.data() + PackedRecord::Params + 8 * ParamIndex::AreaRotated), 7);
  const std::string damagedFile = test::ScratchFolder() + "/damaged.bym";
  test::WriteFile(damagedFile, damaged);
  const std::string out = test::ScratchFolder() + "/out.bym";
  const DumpRun refused = Dump({QString::fromStdString(damagedFile), "--save", QString::fromStdString(out)});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("the orientation of the area is 7"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(out));

  const std::string nowhere = test::ScratchFolder() + "/no folder/out.bym";
  const DumpRun failed =
      Dump({QString::fromStdString(DefaultProjectFile("good.bym")), "--save", QString::fromStdString(nowhere)});
  EXPECT_EQ(failed.exitCode, 4);
  EXPECT_NE(failed.err.find("frmProject - SaveFile: Trapped Error  76"), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("The project could not be saved as \"" + nowhere + "\": Path not found."), std::string::npos)
      << failed.err;
  EXPECT_EQ(Dump({"a.bym", "--save"}).exitCode, 2);
}

// --save onto what is not a regular file: a pipe, or a device (a node made here, as root only),
// is refused and stays as it was; through a link to nothing the file it names is made and the
// link stays.
TEST(BymDump, SaveOntoAPipeOrADeviceIsRefusedAndALinkIsFollowed) {
  const std::string good = DefaultProjectFile("good.bym");
  const std::string folder = test::MakeTempFolder("save onto");
  const std::string pipe = folder + "/f.bym", device = folder + "/null.bym", link = folder + "/d.bym";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::vector<std::pair<std::string, std::string>> refused{{pipe, "a pipe"}};
  if (::geteuid() == 0) {
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)), 0);
    refused.emplace_back(device, "a device");
  }
  for (const auto& [target, kind] : refused) {
    SCOPED_TRACE(kind);
    const auto type = std::filesystem::status(target).type();
    const DumpRun run = Dump({QString::fromStdString(good), "--save", QString::fromStdString(target)});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.err.find("\"" + target + "\" is " + kind + ", not a file"), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::status(target).type(), type);
  }
  std::filesystem::create_symlink("nowhere.bym", link);
  const DumpRun run = Dump({QString::fromStdString(good), "--save", QString::fromStdString(link)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(test::ReadFile(folder + "/nowhere.bym").size(), test::ReadFile(good).size());
}

// --save onto links that lead round in a loop (a.bym -> b.bym -> a.bym) says that they do, and
// leaves the links as they were.
TEST(BymDump, SaveOntoALoopOfLinksSaysSo) {
  const std::string good = DefaultProjectFile("good.bym");
  const std::string folder = test::MakeTempFolder("loop");
  std::filesystem::create_symlink("b.bym", folder + "/a.bym");
  std::filesystem::create_symlink("a.bym", folder + "/b.bym");
  const DumpRun run = Dump({QString::fromStdString(good), "--save", QString::fromStdString(folder + "/a.bym")});
  EXPECT_EQ(run.exitCode, 4);
  const std::string cause = "Path not found: the links of \"" + folder + "/a.bym\" form a loop";
  EXPECT_NE(run.err.find("frmProject - SaveFile: Trapped Error  76 " + cause), std::string::npos) << run.err;
  // The message's two lines are two lines on the terminal: no carriage return writes the second
  // over the first.
  EXPECT_NE(run.err.find("The project could not be saved: " + cause + ".\n\"" + folder + "/a.bym\" has not been changed.\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/a.bym"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/b.bym"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

// A project file beside which saves that did not finish left copies of its contents is read as
// ever, after a message that names them (on lines of their own), until a save of the file
// finishes; a file without any says nothing. Looking for them makes no temporary folder.
TEST(BymDump, CopiesLeftBySavesThatDidNotFinishAreTold) {
  const std::string file = DefaultProjectFile("left.bym");
  const std::string tmp = test::MakeTempFolder("dump tmp");
  const std::vector<std::pair<std::string, std::string>> environment{{"TMPDIR", tmp}};
  const DumpRun before = Dump({QString::fromStdString(file)}, {}, environment);
  ASSERT_EQ(before.exitCode, 0) << before.err;
  EXPECT_EQ(before.err, "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp), {}), 0) << "nothing made in the temporary folder";
  const std::string copy = test::LeaveACopyOfTheOldContents(file);
  ASSERT_FALSE(copy.empty());
  // A copy the user keeps by hand is none of the program's: it is never told, and stays.
  test::WriteFile(file + ".5.bak", test::ReadFile(file));
  const std::string told = "Baymora: A save of \"" + file + "\" did not finish: the file may be incomplete, so check it. " +
                           "Its contents from before that save are in \"" + copy + "\". To go back to them, open that " +
                           "copy (choose \"All Files (*)\" in the Open dialog) and save it as \"" + file +
                           "\". The next save of the file that finishes removes the copy.\n";
  for (int opening = 0; opening < 2; ++opening) {
    const DumpRun run = Dump({QString::fromStdString(file)}, {}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, before.out);
    EXPECT_EQ(run.err, told) << "told on every opening";
  }
  const DumpRun save = Dump({QString::fromStdString(file), "--save", QString::fromStdString(file)}, {}, environment);
  EXPECT_EQ(save.exitCode, 0) << save.err;
  EXPECT_EQ(save.err, told);
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_TRUE(std::filesystem::exists(file + ".5.bak"));
  const DumpRun after = Dump({QString::fromStdString(file)}, {}, environment);
  EXPECT_EQ(after.err, "") << "a save finished since";
}

// A project file its user may not read (mode 0000, their own file) is refused with the cause, as
// the tool meets it when a user without the superuser's powers runs it.
TEST(BymDump, AFileItsUserMayNotReadIsRefusedWithTheCause) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run the tool as another user";
  const std::string folder = test::MakeTempFolder("unreadable");
  const std::string file = folder + "/locked.bym";
  test::WriteFile(file, test::ReadFile(DefaultProjectFile("locked.bym")));
  ASSERT_EQ(::chown(file.c_str(), test::kOtherUser, test::kOtherGroup), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0000), 0);
  // The user passes through the test's home to the file.
  struct stat home {};
  ASSERT_EQ(::stat(test::ScratchFolder().c_str(), &home), 0);
  ASSERT_EQ(::chmod(test::ScratchFolder().c_str(), 0711), 0);
  const DumpRun run = Dump({QString::fromStdString(file)}, [] {
    const gid_t none[1] = {};
    if (::setgroups(0, none) != 0 || ::setgid(test::kOtherGroup) != 0 || ::setuid(test::kOtherUser) != 0) ::_exit(99);
  });
  ::chmod(test::ScratchFolder().c_str(), home.st_mode & 07777);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("frmProject - LoadFile: Trapped Error  70 Permission denied"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("bym-dump: cannot open " + file), std::string::npos) << run.err;
}

TEST(BymDump, ReportsTrappedErrorsAndStillPrintsTheLayout) {
  ProjectRecord record;
  ApplyBuiltInDefaultFields(record);
  ApplyBuiltInDefaultParams(record);
  record.Params[ParamIndex::FrameDepth] = 0;
  const PackedProjectRecord packed = PackRecord(record);
  const std::string path = test::ScratchFolder() + "/flat.bym";
  test::WriteFile(path, std::string(packed.begin(), packed.end()));
  const DumpRun run = Dump({QString::fromStdString(path)});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("frmProject - Recalculate: Trapped Error  5 The frame depth must be greater than 0."),
            std::string::npos)
      << run.err;
  const auto lines = Lines(run.out);
  EXPECT_EQ(lines.at("R2"), "0.000000");  // no rows
  EXPECT_EQ(lines.count("S1"), 0u);
}

// The lines of an export record file, each checked to end in CR LF.
std::vector<std::vector<std::string>> RecordLines(const std::string& path) {
  std::vector<std::vector<std::string>> lines;
  const std::string text = test::ReadFile(path);
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    std::vector<std::string> fields;
    std::istringstream line(text.substr(start, end - start));
    for (std::string field; std::getline(line, field, '\t');) fields.push_back(field);
    lines.push_back(fields);
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

TEST(BymDump, RecordWritesTheExportRecordOfEachView) {
  ProjectRecord record;
  ApplyBuiltInDefaultFields(record);
  ApplyBuiltInDefaultParams(record);
  record.DimensionFontSize = 8;
  record.TitleFontSize = 8;
  const PackedProjectRecord packed = PackRecord(record);
  const std::string file = test::ScratchFolder() + "/views.bym";
  test::WriteFile(file, std::string(packed.begin(), packed.end()));
  for (int view = 1; view <= 4; ++view) {
    SCOPED_TRACE(view);
    const std::string out = test::ScratchFolder() + "/record" + std::to_string(view) + ".txt";
    const DumpRun run = Dump({QString::fromStdString(file), "--record", QString::number(view), QString::fromStdString(out)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const auto lines = RecordLines(out);
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines[0][0], "SF");
    EXPECT_EQ(lines[1], (std::vector<std::string>{"WH", " 15000 ", " 10005 "}));
    std::map<std::string, int> kinds;
    for (const auto& line : lines) ++kinds[line[0]];
    // Every option is on: the grid and dimension lines, the title block's rounded box, and in the
    // section view the faces of the 3D style.
    EXPECT_GT(kinds["L"], 50);
    EXPECT_GT(kinds["T"], 10);
    EXPECT_EQ(kinds["RR"], 1);
    EXPECT_GT(kinds["R"], 10);
    if (view == 4) {
      EXPECT_GT(kinds["P"], 10);
    }
    for (const auto& [kind, count] : kinds) {
      EXPECT_TRUE(kind == "SF" || kind == "WH" || kind == "R" || kind == "RR" || kind == "L" || kind == "T" ||
                  kind == "P")
          << kind;
    }
  }
}

TEST(BymDump, RecordRefusesAWrongViewAndReportsAnUnwritableRecord) {
  const std::string file = DefaultProjectFile("record.bym");
  const QString out = QString::fromStdString(test::ScratchFolder() + "/out.txt");
  EXPECT_EQ(Dump({QString::fromStdString(file), "--record", "5", out}).exitCode, 2);
  EXPECT_EQ(Dump({QString::fromStdString(file), "--record", "0", out}).exitCode, 2);
  EXPECT_EQ(Dump({QString::fromStdString(file), "--record", "1"}).exitCode, 2);
  EXPECT_EQ(Dump({QString::fromStdString(file), "--record", "1", out, "--save", out}).exitCode, 2);
  const DumpRun nowhere =
      Dump({QString::fromStdString(file), "--record", "1", QString::fromStdString(test::ScratchFolder() + "/no/such/folder/out.txt")});
  EXPECT_EQ(nowhere.exitCode, 4);
  EXPECT_FALSE(std::filesystem::exists(test::ScratchFolder() + "/no"));
}

// The lines of the output, each split at its tabs.
std::vector<std::vector<std::string>> GridLines(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
      cells.push_back(line.substr(start, tab - start));
      start = tab + 1;
    }
    cells.push_back(line.substr(start));
    rows.push_back(cells);
  }
  return rows;
}

// --report prints the report window's grid of the file as the one open project: the header row,
// then one line per grid row, in the project's own units and with building columns shown.
TEST(BymDump, ReportPrintsTheCellsOfEachReport) {
  using Row = std::vector<std::string>;
  // Row 2 deleted.
  const QString file = QString::fromStdString(DefaultProjectFile("report.bym", Item('R', 0) + Item('R', -1)));

  const DumpRun stats = Dump({file, "--report", "STATS"});
  ASSERT_EQ(stats.exitCode, 0) << stats.err;
  const auto statsRows = GridLines(stats.out);
  ASSERT_EQ(statsRows.size(), 45u);
  EXPECT_EQ(statsRows[0], (Row{"PROJECT VALUE" + std::string(30, ' '), "PROJECT 1" + std::string(20, ' ')}));
  EXPECT_EQ(statsRows[1], (Row{"Metric or Imperial", "Imperial"}));
  EXPECT_EQ(statsRows[6], (Row{"", ""}));
  EXPECT_EQ(statsRows[13], (Row{"Total rows of racking", "11"}));
  EXPECT_EQ(statsRows[15], (Row{"Total load positions", "1,804"}));
  EXPECT_EQ(statsRows[16], (Row{"Load positions lost to columns", "40"}));
  EXPECT_EQ(statsRows[44], (Row{"Rail Guidance Lag Bolts", " 0"}));

  const DumpRun coord = Dump({file, "--report", "COORD"});
  ASSERT_EQ(coord.exitCode, 0) << coord.err;
  const auto coordRows = GridLines(coord.out);
  ASSERT_EQ(coordRows.size(), 26u);
  EXPECT_EQ(coordRows[0][0], "COORD NO.");
  EXPECT_EQ(coordRows[4], (Row{" 4", "Rack Row 2", "11' 10\"", "", "11' 10\""}));
  EXPECT_EQ(coordRows[25], (Row{" 25", "1/2 Flue 7", "90' 2\"", "4\"", "90' 6\""}));

  const DumpRun bom = Dump({file, "--report", "BOM"});
  ASSERT_EQ(bom.exitCode, 0) << bom.err;
  const auto bomRows = GridLines(bom.out);
  ASSERT_EQ(bomRows.size(), 9u);
  EXPECT_EQ(bomRows[1], (Row{"Total end frames", "3' 6\"", "3.5\"", "20'", "176"}));
  EXPECT_EQ(bomRows[8], (Row{"Row spacers", "8\"", "", "", "240"}));  // row 2, deleted, ties no flue
}

// The fields of CSV lines as LibreOffice writes them (comma, double quotes).
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t k = 0; k < csv.size(); ++k) {
    const char c = csv[k];
    if (quoted) {
      if (c == '"' && k + 1 < csv.size() && csv[k + 1] == '"') rows.back().back() += csv[++k];
      else if (c == '"') quoted = false;
      else rows.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

// --pdf and --sheet write each report's grid as grid printing and the spreadsheet export do:
// qpdf finds the PDF sound and pdftotext finds the header on every page and every cell; the
// sheet, read by LibreOffice, holds exactly the report's cells.
TEST(BymDump, ReportWritesItsGridAsPdfAndAsASpreadsheet) {
  BYM_END_TO_END_TEST();  // LibreOffice reads what was written
  const QString file = QString::fromStdString(DefaultProjectFile("grids.bym", Item('R', 0) + Item('R', -1)));
  const std::string folder = test::MakeTempFolder("grids");
  // A reader shows a run of blanks as one.
  const auto simplified = [](const std::string& t) { return QString::fromStdString(t).simplified().toStdString(); };
  std::vector<std::string> sheets;
  std::vector<std::vector<std::vector<std::string>>> expected;
  for (const char* kind : {"STATS", "COORD", "BOM"}) {
    SCOPED_TRACE(kind);
    const DumpRun cells = Dump({file, "--report", kind});
    ASSERT_EQ(cells.exitCode, 0) << cells.err;
    const auto rows = GridLines(cells.out);
    const QString pdf = QString::fromStdString(folder + "/" + kind + ".pdf");
    const DumpRun printed = Dump({file, "--report", kind, "--pdf", pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const test::ToolRun check = test::RunTool({"qpdf", "--check", pdf.toStdString()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const std::string all = test::RunTool({"pdftotext", "-raw", pdf.toStdString(), "-"}).out;
    int pages = 0;
    size_t pageStart = 0;
    for (size_t ff = all.find('\f'); ff != std::string::npos; pageStart = ff + 1, ff = all.find('\f', pageStart)) {
      const std::string page = all.substr(pageStart, ff - pageStart);
      ++pages;
      EXPECT_NE(page.find("Baymora"), std::string::npos) << page;
      EXPECT_NE(page.find("Printed on "), std::string::npos);
      EXPECT_NE(simplified(page).find(simplified(rows[0][0])), std::string::npos);
    }
    EXPECT_GE(pages, 1);
    const std::string allSimplified = simplified(all);
    for (const auto& row : rows)
      for (const std::string& cell : row)
        if (!simplified(cell).empty()) { EXPECT_NE(allSimplified.find(simplified(cell)), std::string::npos) << cell; }

    const std::string sheet = folder + "/" + kind + ".fods";
    const DumpRun exported = Dump({file, "--report", kind, "--sheet", QString::fromStdString(sheet)});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    sheets.push_back(sheet);
    expected.push_back(rows);
  }
  const QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
  std::vector<std::string> arguments = {soffice.toStdString(), "-env:UserInstallation=file://" + folder + "/profile",
                                        "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                                        "--outdir", folder};
  arguments.insert(arguments.end(), sheets.begin(), sheets.end());
  test::RunTool(arguments);
  for (size_t k = 0; k < sheets.size(); ++k) {
    const std::string csv = test::ReadFile(sheets[k].substr(0, sheets[k].size() - 5) + ".csv");
    EXPECT_EQ(CsvRows(csv), expected[k]) << csv;
  }
}

TEST(BymDump, ReportOutputsNeedAReportAndAName) {
  const QString file = QString::fromStdString(DefaultProjectFile("outputs.bym"));
  const QString out = QString::fromStdString(test::ScratchFolder() + "/out.pdf");
  EXPECT_EQ(Dump({file, "--pdf", out}).exitCode, 2);
  EXPECT_EQ(Dump({file, "--report", "BOM", "--pdf", out, "--sheet", out}).exitCode, 2);
  EXPECT_EQ(Dump({file, "--report", "BOM", "--sheet", ""}).exitCode, 2);
  const DumpRun missing = Dump({file, "--report", "BOM", "--pdf", QString::fromStdString(test::ScratchFolder() + "/no/such/out.pdf")});
  EXPECT_EQ(missing.exitCode, 4);
  EXPECT_NE(missing.err.find("not written"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(out.toStdString()));
}

TEST(BymDump, ReportRefusesAnUnknownReport) {
  const QString file = QString::fromStdString(DefaultProjectFile("refused.bym"));
  const QString out = QString::fromStdString(test::ScratchFolder() + "/out.bym");
  EXPECT_EQ(Dump({file, "--report", "stats"}).exitCode, 2);
  EXPECT_EQ(Dump({file, "--report"}).exitCode, 2);
  EXPECT_EQ(Dump({file, "--report", "BOM", "--save", out}).exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(out.toStdString()));
}

// The default project named "Hall | A", rail guided (the plan's guidance curves are quarter
// rings), with a new project's fonts as the main window gives them.
std::string ExportedProjectFile(const std::string& projectName = "Hall | A", const std::string& userName = {},
                                const std::string& name = "export.bym",
                                const std::function<void(ProjectRecord&)>& change = {}) {
  ProjectRecord record;
  ApplyBuiltInDefaultFields(record);
  ApplyBuiltInDefaultParams(record);
  record.ProjectName = projectName;
  record.UserName = userName;
  record.GuidanceType = 1;
  record.TitleFontSize = 8;
  record.DimensionFontSize = 8;
  if (change) change(record);
  const PackedProjectRecord packed = PackRecord(record);
  const std::string file = test::ScratchFolder() + "/" + name;
  test::WriteFile(file, std::string(packed.begin(), packed.end()));
  return file;
}

// Each view of the default project (60.96 by 30.48 m, 200 by 100 ft) exported as a DXF drawing:
// ezdxf reads it without a fault, finds every recorded shape as its entities, all on the layer
// "RACKING", and the plan's area outline 200 by 100 ft where the record put it.
TEST(BymDump, ExportWritesTheDxfDrawingOfEachView) {
  const std::string file = ExportedProjectFile();
  for (int view = 1; view <= 4; ++view) {
    SCOPED_TRACE(view);
    const std::string out = test::ScratchFolder() + "/view " + std::to_string(view) + ".dxf";
    const std::string recordFile = test::ScratchFolder() + "/record" + std::to_string(view) + ".txt";
    const DumpRun exported = Dump({QString::fromStdString(file), "--export", QString::number(view), QString::fromStdString(out)});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.err.find("DXF file was saved to:"), std::string::npos);
    ASSERT_EQ(Dump({QString::fromStdString(file), "--record", QString::number(view), QString::fromStdString(recordFile)}).exitCode, 0);

    // What the record's lines become: a box a closed polyline, a polygon four lines, a rounded
    // box four sides and four quarter arcs, a ring two arcs.
    const std::vector<ExportRecordLine> lines = ExportRecordReader::ReadAll(recordFile);
    std::map<std::string, int> expected;
    for (const ExportRecordLine& line : lines) {
      const std::string& kind = line.Kind();
      if (kind == "R") expected["POLYLINE"] += 1;
      if (kind == "P") expected["LINE"] += 4;
      if (kind == "L") expected["LINE"] += 1;
      if (kind == "RR") expected["LINE"] += 4, expected["ARC"] += 4;
      if (kind == "A") expected["ARC"] += 2;
      if (kind == "T") expected["TEXT"] += 1;
    }
    const test::DxfReading dxf = test::ReadDxf(out);
    ASSERT_TRUE(dxf.ok) << dxf.error;
    EXPECT_TRUE(dxf.AuditErrors().isEmpty()) << QJsonDocument(dxf.AuditErrors()).toJson().toStdString();
    EXPECT_TRUE(dxf.AuditFixes().isEmpty()) << QJsonDocument(dxf.AuditFixes()).toJson().toStdString();
    EXPECT_EQ(dxf.Counts(), expected);
    EXPECT_TRUE(dxf.HasLayer("RACKING"));
    dxf.ExpectExtentsAreTheEntitiesBox();
    const QJsonArray entities = dxf.Entities();
    bool nameFound = false;
    for (const QJsonValue& e : entities) {
      if (e["type"].toString() == "LINE") { EXPECT_NE(e["start"], e["end"]) << "a line of no length"; }
      EXPECT_EQ(e["layer"].toString(), "RACKING");
      for (const QJsonValue& layer : e["vertex_layers"].toArray()) EXPECT_EQ(layer.toString(), "RACKING");
      if (e["text"].toString() == QString::fromUtf8("Hall \xC2\xA6 A")) nameFound = true;
    }
    EXPECT_TRUE(nameFound) << "the project name in the title block";

    if (view == 1) {
      // Feet, up from the bottom of the picture: d = scale / 3.2808399 picture units per foot.
      ASSERT_EQ(lines[2].Kind(), "R");
      const double d = lines[0].Number(2) / 3.2808399, height = lines[1].Number(3);
      const QJsonArray outline = entities[0]["points"].toArray();
      EXPECT_NEAR(test::Coord(outline[0], 0), lines[2].Number(2) / d, 1e-4);
      EXPECT_NEAR(test::Coord(outline[0], 1), (height - lines[2].Number(3)) / d, 1e-4);
      EXPECT_NEAR(test::Coord(outline[2], 0) - test::Coord(outline[0], 0), 200, 0.01);
      EXPECT_NEAR(test::Coord(outline[0], 1) - test::Coord(outline[2], 1), 100, 0.01);
    }
  }
}

// The title block of a recorded drawing: its rounded box (the last one) and the line between
// its two columns (the last line), in the record's twips.
struct TitleBlockCells {
  double left = 0, top = 0, right = 0, bottom = 0;
  double mid = 0, bandTop = 0, bandBottom = 0;  // the middle band, where the columns are
  size_t firstText = 0;                          // its first text line
};
TitleBlockCells TitleBlockOf(const std::vector<ExportRecordLine>& lines) {
  size_t box = lines.size(), divider = lines.size();
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].Kind() == "RR") box = k;
    if (lines[k].Kind() == "L") divider = k;
  }
  if (box == lines.size() || divider == lines.size()) {
    ADD_FAILURE() << "no title block in the record";
    return {};
  }
  const ExportRecordLine& b = lines[box];
  const ExportRecordLine& d = lines[divider];
  return {b.Number(2), b.Number(3), b.Number(4), b.Number(5), d.Number(2), std::min(d.Number(3), d.Number(5)),
          std::max(d.Number(3), d.Number(5)), box + 1};
}

// The words of the title block on the page of a drawing exported at its own size (20 twips to
// the point, 18 points from the page's edges), as pdftotext finds them: each inside the box, and
// in the middle band those of the left column left of the line between the columns. Gives how
// many words there were.
int ExpectTitleBlockWordsInsideTheirCells(const QString& pdf, const std::vector<ExportRecordLine>& lines) {
  auto points = [](double twips) { return 18 + twips / 20; };
  const TitleBlockCells cells = TitleBlockOf(lines);
  const double left = points(cells.left), top = points(cells.top), right = points(cells.right);
  const double bottom = points(cells.bottom), mid = points(cells.mid);
  int inBlock = 0;
  for (const test::PdfWord& w : test::PdfWords(pdf.toStdString())) {
    // A word of the block, also one that would start left of it.
    if (w.xMax < left + 1 || w.xMin > right || w.yMin < top || w.yMin > bottom) continue;
    ++inBlock;
    EXPECT_GE(w.xMin, left - 0.5) << w.text;
    EXPECT_LE(w.xMax, right + 0.5) << w.text;
    EXPECT_LE(w.yMax, bottom + 0.5) << w.text;
    const double middle = (w.yMin + w.yMax) / 2;
    if (w.xMin < mid && middle > points(cells.bandTop) && middle < points(cells.bandBottom)) {
      EXPECT_LE(w.xMax, mid + 0.5) << w.text << " runs into the next cell";
    }
  }
  return inBlock;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The same views as PDF documents: qpdf finds no fault and pdftotext the title block's texts.
// The page shows the drawing at its own size (20 twips to the point, 18 points from the page's
// edges), so the plan's outline measures what its title block's scale says; the title block's
// texts lie inside its cells; every quarter ring of the guidance and every rounded corner is an
// arc; the outline over the grid of the elevations is left unfilled, so the grid shows.
TEST(BymDump, ExportWritesThePdfDocumentOfEachView) {
  const std::string file = ExportedProjectFile();
  for (int view = 1; view <= 4; ++view) {
    SCOPED_TRACE(view);
    const QString out = QString::fromStdString(test::ScratchFolder() + "/view " + std::to_string(view) + ".pdf");
    const DumpRun exported = Dump({QString::fromStdString(file), "--export", QString::number(view), out});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.err.find("PDF file was saved to:"), std::string::npos) << exported.err;
    const DumpRun check = test::RunTool({"qpdf", "--check", out.toStdString()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const std::string text = test::RunTool({"pdftotext", out.toStdString(), "-"}).out;
    for (const char* expected : {"Hall | A", "My Company Name Here", "Scale:"}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    const std::string recordFile = test::ScratchFolder() + "/pdfrecord" + std::to_string(view) + ".txt";
    ASSERT_EQ(Dump({QString::fromStdString(file), "--record", QString::number(view), QString::fromStdString(recordFile)}).exitCode, 0);
    const std::vector<ExportRecordLine> lines = ExportRecordReader::ReadAll(recordFile);
    const std::string pdf = test::ReadFile(out.toStdString());

    if (view == 1) {
      // 200 ft at the scale the page states, "(1 : N)": 200 x 12 x 72 / N points.
      std::smatch stated;
      ASSERT_TRUE(std::regex_search(text, stated, std::regex(R"(\(1 : (\d+)\))"))) << text;
      std::smatch outline;
      ASSERT_TRUE(std::regex_search(pdf, outline, std::regex(R"(([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) re)")));
      const double expected = 200.0 * 12 * 72 / std::stod(stated[1]);
      EXPECT_NEAR(std::stod(outline[3]), expected, expected * 0.005);
    }

    // The title block's texts lie inside its cells.
    EXPECT_GT(ExpectTitleBlockWordsInsideTheirCells(out, lines), 15);
    int rings = 0, rounded = 0, transparent = 0;
    for (const ExportRecordLine& line : lines) {
      if (line.Kind() == "RR") ++rounded;
      if (line.Kind() == "A") ++rings;
      if (line.Kind() == "R" && line.FieldCount() == 7) ++transparent;
    }
    EXPECT_EQ(Occurrences(pdf, "%DEBUT_ARC/%"), static_cast<size_t>(4 * rounded + rings));
    if (view == 1) { EXPECT_GT(rings, 0) << "the rail guidance's curves"; }
    EXPECT_EQ(Occurrences(pdf, " re s\r\n"), static_cast<size_t>(transparent));
    if (view == 2 || view == 3) { EXPECT_GT(transparent, 0) << "the outline over the grid"; }
  }
}

// The plan of a strip 1,524 by 12 m (5,000 ft, the widest area the editor takes): on bym-dump's
// picture its pallets lie less than a pixel apart, and its exports hold each of them all the
// same. As a DXF drawing ezdxf reads it without a fault and finds every recorded shape, among them
// a closed polyline 40 by 48 in (3.333 by 4 ft) for each pallet the layout counts on a level; as a
// PDF document qpdf finds no fault, and it has an unfilled rectangle for each one the record has.
TEST(BymDump, TheExportsOfTheWidestAreaHoldEachPalletAndAreSound) {
  const std::string file = ExportedProjectFile("Wide", {}, "wide.bym", [](ProjectRecord& r) {
    r.Params[ParamIndex::AreaWidth] = 1524;
    r.Params[ParamIndex::AreaDepth] = 12;
  });
  const std::string recordFile = test::ScratchFolder() + "/wide.txt";
  ASSERT_EQ(Dump({QString::fromStdString(file), "--record", "1", QString::fromStdString(recordFile)}).exitCode, 0);
  const std::vector<ExportRecordLine> lines = ExportRecordReader::ReadAll(recordFile);
  // Pallets on a beam of 144 in stand 46 in apart (40 in and a gap of 6): at the drawing's scale
  // (picture units per metre) less than a pixel, 15 twips.
  ASSERT_LT(lines[0].Number(2) * 46 * 0.0254, 15);
  const DumpRun layout = Dump({QString::fromStdString(file)});
  ASSERT_EQ(layout.exitCode, 0) << layout.err;
  std::map<std::string, std::string> results = Lines(layout.out);
  const auto result = [&](int index) { return std::stod(results["R" + std::to_string(index)]); };
  using namespace ResultIndex;
  double pallets = (result(RackRows) - result(DeletedRows)) * result(LoadsPerRow) / result(LoadsHigh);
  EXPECT_GT(pallets, 4000);

  const std::string dxfFile = test::ScratchFolder() + "/wide.dxf";
  const DumpRun dxfExport = Dump({QString::fromStdString(file), "--export", "1", QString::fromStdString(dxfFile)});
  ASSERT_EQ(dxfExport.exitCode, 0) << dxfExport.err;
  const test::DxfReading dxf = test::ReadDxf(dxfFile);
  ASSERT_TRUE(dxf.ok) << dxf.error;
  EXPECT_TRUE(dxf.AuditErrors().isEmpty()) << QJsonDocument(dxf.AuditErrors()).toJson().toStdString();
  EXPECT_TRUE(dxf.AuditFixes().isEmpty()) << QJsonDocument(dxf.AuditFixes()).toJson().toStdString();
  int boxes = 0, outlines = 0;
  for (const ExportRecordLine& line : lines) boxes += line.Kind() == "R";
  for (const QJsonValue& e : dxf.Entities()) {
    if (e["type"].toString() != "POLYLINE") continue;
    ++outlines;
    const QJsonArray points = e["points"].toArray();
    double left = 1e9, right = -1e9, low = 1e9, high = -1e9;
    for (const QJsonValue& p : points) {
      left = std::min(left, test::Coord(p, 0)), right = std::max(right, test::Coord(p, 0));
      low = std::min(low, test::Coord(p, 1)), high = std::max(high, test::Coord(p, 1));
    }
    pallets -= e["closed"].toBool() && std::fabs(right - left - 40.0 / 12) < 0.01 && std::fabs(high - low - 4) < 0.01;
  }
  EXPECT_EQ(outlines, boxes);
  EXPECT_EQ(pallets, 0) << "pallets the DXF drawing lacks";

  const QString pdfFile = QString::fromStdString(test::ScratchFolder() + "/wide.pdf");
  const DumpRun pdfExport = Dump({QString::fromStdString(file), "--export", "1", pdfFile});
  ASSERT_EQ(pdfExport.exitCode, 0) << pdfExport.err;
  const DumpRun check = test::RunTool({"qpdf", "--check", pdfFile.toStdString()});
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  int transparent = 0;
  for (const ExportRecordLine& line : lines) transparent += line.Kind() == "R" && line.FieldCount() == 7;
  EXPECT_EQ(Occurrences(test::ReadFile(pdfFile.toStdString()), " re s\r\n"), static_cast<size_t>(transparent));
}

// The longest texts of the title block: a project name of 50 characters and a user of 30 (the
// record's fields), a file name of 255 bytes and a company name longer than any size of the font
// takes. Exported as a PDF document, each word of them stands inside its cell as pdftotext finds
// it; exported as a DXF drawing, each text starts inside its cell, at the smaller size its record
// line carries, and ends inside it where ezdxf takes a text to end (a text height per character).
TEST(BymDump, TheLongestTitleBlockTextsStayInsideTheirCells) {
  const std::string projectName = "WWWWWWWWWW Distribution Centre Expansion Phase 2 X";
  const std::string userName(30, 'W');
  ASSERT_EQ(projectName.size(), 50u);
  plat::SaveSetting("Settings", "Company Name", "Quorvel Materials Handling " + std::string(400, 'W'));
  const std::string file = ExportedProjectFile(projectName, userName, std::string(251, 'W') + ".bym");
  const std::string recordFile = test::ScratchFolder() + "/record.txt";
  ASSERT_EQ(Dump({QString::fromStdString(file), "--record", "1", QString::fromStdString(recordFile)}).exitCode, 0);
  const std::vector<ExportRecordLine> lines = ExportRecordReader::ReadAll(recordFile);
  const TitleBlockCells cells = TitleBlockOf(lines);

  const QString pdf = QString::fromStdString(test::ScratchFolder() + "/longest.pdf");
  ASSERT_EQ(Dump({QString::fromStdString(file), "--export", "1", pdf}).exitCode, 0);
  EXPECT_GT(ExpectTitleBlockWordsInsideTheirCells(pdf, lines), 30);
  const std::string text = test::RunTool({"pdftotext", "-raw", pdf.toStdString(), "-"}).out;
  for (const std::string& shown : {projectName, "Drawn By: " + userName, std::string("Quorvel Materials Handling W")}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }

  // The DXF drawing is in feet, y upwards: d twips to the foot, the picture h twips high.
  const std::string dxfFile = test::ScratchFolder() + "/longest.dxf";
  ASSERT_EQ(Dump({QString::fromStdString(file), "--export", "1", QString::fromStdString(dxfFile)}).exitCode, 0);
  const test::DxfReading dxf = test::ReadDxf(dxfFile);
  ASSERT_TRUE(dxf.ok) << dxf.error;
  const double d = lines.at(0).Number(2) / 3.2808399, h = lines.at(1).Number(3);
  std::vector<QJsonValue> texts;
  for (const QJsonValue& e : dxf.Entities())
    if (e["type"].toString() == "TEXT") texts.push_back(e);
  std::vector<const ExportRecordLine*> recorded;
  for (size_t k = cells.firstText; k < lines.size(); ++k)
    if (lines[k].Kind() == "T") recorded.push_back(&lines[k]);
  ASSERT_EQ(recorded.size(), 11u);
  ASSERT_GE(texts.size(), recorded.size());
  const size_t first = texts.size() - recorded.size();  // the title block is drawn last
  for (size_t k = 0; k < recorded.size(); ++k) {
    const QJsonValue& t = texts[first + k];
    const std::string shown = t["text"].toString().toStdString();
    SCOPED_TRACE(shown.substr(0, 30));
    EXPECT_EQ(shown, recorded[k]->Field(6));
    const double height = t["height"].toDouble(), x = t["insert"][0].toDouble(), y = t["insert"][1].toDouble();
    EXPECT_NEAR(height, recorded[k]->Number(5) / d / 2, 1e-3) << "the size the record carries";
    const bool leftColumn = k == 3 || k == 5 || k == 7, rightColumn = k == 4 || k == 6 || k == 8;
    const double cellLeft = (rightColumn ? cells.mid : cells.left) / d;
    const double cellRight = (leftColumn ? cells.mid : cells.right) / d;
    EXPECT_GE(x, cellLeft);
    EXPECT_LE(x, cellRight);
    EXPECT_LE(y, (h - cells.top) / d);
    EXPECT_GE(y, (h - cells.bottom) / d);
    const bool longest = k == 0 || k == 2 || k == 4 || k == 9;
    if (longest) {
      EXPECT_LE(x + height * static_cast<double>(shown.size()), cellRight);
    }
  }
}

// Exports of two projects running at the same time give the files that each gives alone: each
// export records its drawing in a record of its own.
TEST(BymDump, ExportsRunningAtOnceGiveTheFilesTheyGiveAlone) {
  const QString files[2] = {QString::fromStdString(ExportedProjectFile()),
                            QString::fromStdString(DefaultProjectFile("other.bym"))};
  const std::string folder = test::ScratchFolder();
  std::string alone[2];
  for (int p = 0; p < 2; ++p) {
    const std::string out = folder + "/alone" + std::to_string(p) + ".dxf";
    ASSERT_EQ(Dump({files[p], "--export", "1", QString::fromStdString(out)}).exitCode, 0);
    alone[p] = test::ReadFile(out);
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int round = 0; round < 3; ++round) {
    QProcess runs[2];
    std::string outs[2];
    for (int p = 0; p < 2; ++p) {
      outs[p] = folder + "/together" + std::to_string(p) + ".dxf";
      runs[p].start(QString::fromUtf8(BYM_DUMP_PROGRAM), {files[p], "--export", "1", QString::fromStdString(outs[p])});
    }
    for (int p = 0; p < 2; ++p) {
      ASSERT_TRUE(runs[p].waitForFinished(test::kProgramWaitMs));
      EXPECT_EQ(runs[p].exitCode(), 0) << runs[p].readAllStandardError().toStdString();
      EXPECT_TRUE(test::ReadFile(outs[p]) == alone[p]) << "round " << round << ", project " << p;
    }
  }
}

TEST(BymDump, ExportFailureIsReportedWithItsReason) {
  const std::string file = DefaultProjectFile("export.bym");
  const DumpRun nowhere =
      Dump({QString::fromStdString(file), "--export", "1", QString::fromStdString(test::ScratchFolder() + "/no/such/folder/out.dxf")});
  EXPECT_EQ(nowhere.exitCode, 4);
  EXPECT_NE(nowhere.err.find("Path not found"), std::string::npos) << nowhere.err;
  EXPECT_EQ(nowhere.err.find("saved"), std::string::npos) << nowhere.err;
  EXPECT_FALSE(std::filesystem::exists(test::ScratchFolder() + "/no"));
  EXPECT_EQ(Dump({QString::fromStdString(file), "--export", "1", QString::fromStdString(test::ScratchFolder() + "/no/out.pdf")}).exitCode, 4);
  EXPECT_EQ(Dump({QString::fromStdString(file), "--export", "1", QString::fromStdString(test::ScratchFolder() + "/out.txt")}).exitCode, 2);
}

// An export that cannot write its file, as a user meets it: the tool says why, in the same words
// for both formats, and leaves the file there before as it was, no temporary file beside it and
// no record of its own in the temporary folder. Past a file size limit the system would end the
// tool (SIGXFSZ) in mid-write; the tool lets the write fail instead.
TEST(BymDump, AnExportThatCannotWriteItsFileSaysWhyAndLeavesNothingBehind) {
  const QString project = QString::fromStdString(DefaultProjectFile("limited.bym"));
  rlimit current{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &current), 0);
  // The plan's record (about 65 000 bytes) fits, its drawing file does not (116 000 bytes as a
  // PDF, 300 000 as a DXF).
  const rlimit limited{90000, current.rlim_max};
  struct Condition {
    const char* what;
    bool readOnlyDisk;
    std::function<void()> inChild;
    const char* cause;
    // The DXF drawing's body fills its temporary file before the drawing file is written.
    bool dxfBodyFirst = false;
  };
  const Condition conditions[] = {
      // The superuser gives up writing where permissions forbid it, for good: the tool starts without it.
      {"a read-only disk", true, [] { ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0); },
       "Permission denied: \"%F\" may not be written (error 70)"},
      // The signal at its default, as in a shell, whatever this process does with it.
      {"past a file size limit", false,
       [limited] {
         ::setrlimit(RLIMIT_FSIZE, &limited);
         struct sigaction plain {};
         plain.sa_handler = SIG_DFL;
         ::sigaction(SIGXFSZ, &plain, nullptr);
       },
       "Disk full (error 61)", true},
  };
  const std::string temporary = test::ScratchFolder() + "/tmp/baymora-" + std::to_string(::getuid());
  for (const Condition& c : conditions) {
    for (const char* extension : {".dxf", ".pdf"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + extension);
      const std::string folder = test::MakeTempFolder("limited");
      const std::string out = folder + "/plan" + extension;
      test::WriteFile(out, "the drawing saved before");
      DumpRun run;
      const auto dump = [&] { run = Dump({project, "--export", "1", QString::fromStdString(out)}, c.inChild); };
      if (c.readOnlyDisk) {
        test::WithReadOnlyDisk(folder, dump);
      } else {
        dump();
      }
      EXPECT_EQ(run.exitCode, 4) << run.err;
      std::string cause = c.dxfBodyFirst && std::string(extension) == ".dxf"
                              ? "the drawing's temporary file in " + temporary + " could not be written: " + c.cause
                              : std::string(c.cause);
      if (const size_t at = cause.find("%F"); at != std::string::npos) cause.replace(at, 2, out);
      EXPECT_NE(run.err.find("bym-dump: cannot export to " + out + ": " + cause), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("saved"), std::string::npos) << run.err;
      EXPECT_EQ(test::ReadFile(out), "the drawing saved before");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
      for (const auto& entry : std::filesystem::directory_iterator(temporary))
        EXPECT_FALSE(entry.path().filename().string().starts_with("EXPORT-")) << entry.path();
    }
  }
}

// The tool with each temporary folder a user's environment may name: what needs no temporary
// file runs as always; an export records its drawing there, and with a folder that cannot be
// used it says which folder and why and ends with its status for a file not written, never in a
// crash. A folder that can be made is made, and the export goes through; one taken first is left
// as it is, and the tool's new folder goes at its end. The session's runtime folder takes nothing.
TEST(BymDump, EachTemporaryFolderLetsTheToolRunOrSaysWhy) {
  const QString project = QString::fromStdString(DefaultProjectFile("temporary folders.bym"));
  for (const test::TemporaryFolderCase& c : test::TemporaryFolderCases(test::MakeTempFolder("cases"))) {
    SCOPED_TRACE(c.name);
    const std::string out = test::MakeTempFolder("out") + "/plan.pdf";
    const std::string takenBefore = test::FolderState(c.taken);
    DumpRun layout, exported;
    test::WithTemporaryFolderOf(c, [&] {
      layout = Dump({project});
      exported = Dump({project, "--export", "1", QString::fromStdString(out)});
    });
    EXPECT_EQ(layout.exitCode, 0) << layout.err;
    if (c.refusal.empty()) {
      EXPECT_EQ(exported.exitCode, 0) << exported.err;
      EXPECT_EQ(test::ReadFile(out).rfind("%PDF-", 0), 0u);
      if (c.taken.empty()) EXPECT_TRUE(std::filesystem::exists(c.folder + "/EXPORT.TMP"));
      EXPECT_TRUE(test::NewFoldersOf(c).empty());
      EXPECT_EQ(test::FolderState(c.taken), takenBefore);
      if (!c.runtime.empty()) EXPECT_TRUE(std::filesystem::is_empty(c.runtime));
    } else {
      EXPECT_EQ(exported.exitCode, 4) << exported.err;
      EXPECT_NE(exported.err.find("bym-dump: the export record: " + c.refusal + "\n"), std::string::npos) << exported.err;
      EXPECT_FALSE(std::filesystem::exists(out));
    }
  }
}

// A temporary folder that fills up while the drawing is recorded is told as itself, not as the
// disk of the file exported to; the record of the last export stays as it was, and nothing of
// the new one is left beside it.
TEST(BymDump, ATemporaryFolderThatFillsUpIsNamedAndTheLastRecordStays) {
  const QString project = QString::fromStdString(DefaultProjectFile("filling.bym"));
  rlimit current{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &current), 0);
  // The plan's record (about 65 000 bytes) does not fit.
  const rlimit limited{40000, current.rlim_max};
  const std::string temporary = test::ScratchFolder() + "/tmp/baymora-" + std::to_string(::getuid());
  std::filesystem::create_directories(temporary);
  ::chmod(temporary.c_str(), 0700);
  test::WriteFile(temporary + "/EXPORT.TMP", "the record of the export before");
  for (const char* extension : {".pdf", ".dxf"}) {
    SCOPED_TRACE(extension);
    const std::string out = test::MakeTempFolder("filling") + "/big" + extension;
    const DumpRun run = Dump({project, "--export", "1", QString::fromStdString(out)}, [limited] {
      ::setrlimit(RLIMIT_FSIZE, &limited);
      struct sigaction plain {};
      plain.sa_handler = SIG_DFL;
      ::sigaction(SIGXFSZ, &plain, nullptr);
    });
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_NE(run.err.find("bym-dump: cannot export to " + out + ": the export record in " + temporary +
                           " could not be written: Disk full (error 61)\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(test::ReadFile(temporary + "/EXPORT.TMP"), "the record of the export before");
    for (const auto& entry : std::filesystem::directory_iterator(temporary))
      EXPECT_FALSE(entry.path().filename().string().starts_with("EXPORT-")) << entry.path();
  }
}

// TMPDIR on a read-only disk that holds the tool's folder already: the export says which folder
// and why, as the other refusals of the temporary folder do.
TEST(BymDump, AReadOnlyTemporaryFolderIsNamedWithItsCause) {
  const QString project = QString::fromStdString(DefaultProjectFile("read-only temporary.bym"));
  const std::string base = test::MakeTempFolder("read-only");
  const std::string folder = base + "/baymora-" + std::to_string(::getuid());
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string out = test::MakeTempFolder("out") + "/plan.pdf";
  const test::TemporaryFolderCase c{"read-only", base, "", "", ""};
  DumpRun layout, exported;
  ::chmod(folder.c_str(), 0500);
  ::chmod(base.c_str(), 0555);
  test::WithTemporaryFolderOf(c, [&] {
    // The superuser gives up writing where permissions forbid it, for good: the tool starts without it.
    const auto heeding = [] { ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0); };
    layout = Dump({project}, heeding);
    exported = Dump({project, "--export", "1", QString::fromStdString(out)}, heeding);
  });
  ::chmod(base.c_str(), 0700);
  ::chmod(folder.c_str(), 0700);
  EXPECT_EQ(layout.exitCode, 0) << layout.err;
  EXPECT_EQ(exported.exitCode, 4) << exported.err;
  EXPECT_NE(exported.err.find("bym-dump: the export record: Path/File access error: the temporary folder " + folder +
                              " may not be written (Permission denied), and no new one could be made in " + base +
                              " (Permission denied)\n"),
            std::string::npos)
      << exported.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace bym
