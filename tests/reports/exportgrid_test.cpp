// Spreadsheet export: the sheet file read back by LibreOffice itself (converted to CSV, and the
// sheet's name from the converted document), the question about the selection, Calc started
// on a new document, and the messages when Calc is missing or fails.
#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/spreadsheet.h"
#include "reports/exportgrid.h"
#include "reports/frmmessages_common.h"
#include "tests/reports/gridtesting.h"

namespace bym::test {
namespace {

// A LibreOffice program folder on the front of the PATH: "soffice" (running `script`), the office
// program beside it, and with `windows` a window-system plug-in as the desktop packages have.
class FakeLibreOffice {
public:
  FakeLibreOffice(bool windows, const std::string& script) : path_(qgetenv("PATH")) {
    const std::string folder = MakeTempFolder(windows ? "desktop office" : "headless office");
    WriteFile(folder + "/soffice", "#!/bin/sh\n" + script + "\n");
    std::filesystem::permissions(folder + "/soffice", std::filesystem::perms::owner_all);
    WriteFile(folder + "/soffice.bin", "");
    if (windows) WriteFile(folder + "/libvclplug_genlo.so", "");
    qputenv("PATH", QByteArray::fromStdString(folder) + ":" + path_);
  }
  ~FakeLibreOffice() { qputenv("PATH", path_); }

private:
  QByteArray path_;
};

class ExportGridTest : public GridTest {
protected:
  // The desktop LibreOffice, which shows sheets: the one installed, when it has no window-system
  // plug-in (the tests' headless one), behind a program folder that has one.
  void SetUp() override {
    GridTest::SetUp();
    const std::string installed = plat::CalcProgram();
    if (!installed.empty() && !plat::CalcShowsWindows(installed))
      desktop_.emplace(true, "exec '" + installed + "' \"$@\"");
  }
  void TearDown() override {
    desktop_.reset();
    GridTest::TearDown();
  }
  std::optional<FakeLibreOffice> desktop_;

  // What LibreOffice reads in sheet files (one conversion for them all): their cells as CSV
  // (comma, double quotes, UTF-8).
  std::vector<std::string> AsCsv(const std::vector<std::string>& files) {
    return Converted(files, "csv:Text - txt - csv (StarCalc):44,34,76", ".csv");
  }
  // The sheets' names as LibreOffice reads them, from the documents converted to .ods.
  std::vector<std::string> SheetNames(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    for (const std::string& ods : Converted(files, "ods", ".ods")) {
      const std::string content =
          Tool({"/usr/bin/python3", "-c",
                "import sys,zipfile;print(zipfile.ZipFile(sys.argv[1]).read('content.xml').decode())", ods})
              .second;
      const std::string key = "<table:table table:name=\"";
      const size_t at = content.find(key);
      names.push_back(at == std::string::npos ? "(none)"
                                              : content.substr(at + key.size(), content.find('"', at + key.size()) - at - key.size()));
    }
    return names;
  }
  // The converted files' paths (for .ods) or contents (for .csv), in the order given.
  std::vector<std::string> Converted(const std::vector<std::string>& files, const std::string& filter,
                                     const std::string& extension) {
    const std::string folder = MakeTempFolder("converted");
    std::vector<std::string> arguments = {plat::CalcProgram(), "-env:UserInstallation=file://" + folder + "/profile",
                                          "--headless", "--convert-to", filter, "--outdir", folder};
    std::vector<std::string> out;
    for (size_t k = 0; k < files.size(); ++k) {
      // Each under a name of its own: the sheets Calc was started on may share theirs.
      const std::string copy = folder + "/in" + std::to_string(k) + ".fods";
      std::filesystem::copy_file(files[k], copy);
      arguments.push_back(copy);
    }
    EXPECT_EQ(Tool(arguments).first, 0);
    for (size_t k = 0; k < files.size(); ++k) {
      const std::string result = folder + "/in" + std::to_string(k) + extension;
      out.push_back(extension == ".csv" ? ReadFile(result) : result);
    }
    return out;
  }
  // The sheet file that Calc was started on.
  std::string StartedFile() {
    if (processes.calls().size() != 1) return {};
    const std::vector<std::string>& args = processes.calls()[0].arguments;
    EXPECT_FALSE(processes.calls()[0].detached) << "watched while it starts";
    EXPECT_EQ(args.size(), 4U);
    if (args.size() != 4) return {};
    EXPECT_EQ(args[0], plat::CalcProgram());
    EXPECT_EQ(args[1], "--calc");
    EXPECT_EQ(args[2], "-n");  // a new, untitled document from the file
    return args[3];
  }
};

TEST_F(ExportGridTest, LibreOfficeReadsExactlyTheCellsAsText) {
  BYM_END_TO_END_TEST();  // LibreOffice reads what was written
  if (plat::CalcProgram().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  plat::FlexGrid& g = Grid(5);
  g.SetTextMatrix(1, 1, "=1+1");
  g.SetTextMatrix(2, 0, "  two  blanks, \"quoted\" & <b>é€</b>");
  g.SetRowHeight(3, 0);
  g.SetTextMatrix(4, 2, "007");
  const std::string path = MakeTempFolder("sheet") + "/grid.fods";
  WriteGridSpreadsheet(g, "A title that is longer than thirty characters", path);
  const std::string plain = MakeTempFolder("plain") + "/grid.fods";
  WriteGridSpreadsheet(Grid(1), "", plain);
  EXPECT_EQ(AsCsv({path})[0],
            "NAME,COUNT,WEIGHT\n"
            "Item 1,=1+1,10\n"
            "\"  two  blanks, \"\"quoted\"\" & <b>é€</b>\",2,20\n"
            ",,\n"
            "Item 4,4,007\n"
            "Item 5,5,50\n");
  // An empty title keeps Calc's own sheet name.
  EXPECT_EQ(SheetNames({path, plain}), (std::vector<std::string>{"A title that is longer than th", "Sheet1"}));
}

// The sheet's lengths are a file format's: written with a point under a locale whose decimal
// separator is a comma (German), where a comma would make LibreOffice drop every column width.
TEST_F(ExportGridTest, ColumnWidthsReadTheSameUnderADecimalComma) {
  BYM_END_TO_END_TEST();  // LibreOffice reads what was written
  if (plat::CalcProgram().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  plat::FlexGrid& g = Grid(2);
  g.SetTextMatrix(1, 0, "A name long enough to widen its column well beyond the default");
  const std::string point = MakeTempFolder("point") + "/grid.fods";
  WriteGridSpreadsheet(g, "", point);
  plat::SetNumberSeparators(",", ".");
  const std::string comma = MakeTempFolder("comma") + "/grid.fods";
  WriteGridSpreadsheet(g, "", comma);
  plat::SetNumberSeparators("", "");
  EXPECT_EQ(ReadFile(comma), ReadFile(point));
  // The widths LibreOffice keeps, in inches: the first column's far wider than the 0.889 in that
  // it gives a column whose width it cannot read.
  for (const std::string& ods : Converted({point, comma}, "ods", ".ods")) {
    const std::string widths =
        Tool({"/usr/bin/python3", "-c",
              "import re,sys,zipfile\n"
              "x=zipfile.ZipFile(sys.argv[1]).read('content.xml').decode()\n"
              "w={n:float(v)/(2.54 if u=='cm' else 1) for n,v,u in re.findall(r'<style:style style:name=\"([^\"]+)\" "
              "style:family=\"table-column\"><style:table-column-properties[^>]*style:column-width=\"([0-9.]+)(in|cm)\"',x)}\n"
              "print(' '.join('%.2f' % w[n] for n in re.findall(r'<table:table-column table:style-name=\"([^\"]+)\"',x)))",
              ods})
            .second;
    SCOPED_TRACE(widths);
    EXPECT_GT(plat::Val(widths), 3.0);
  }
}

TEST_F(ExportGridTest, TheQuestionChoosesTheRowsAndCalcOpensANewDocument) {
  BYM_END_TO_END_TEST();  // LibreOffice reads what was written
  struct Case {
    int answer;  // 0: no question
    int rows;
    int32_t row, rowSel;
    std::string expected;
  };
  const Case cases[] = {
      {plat::vbYes, 4, 3, 2, "NAME,COUNT,WEIGHT\nItem 1,1,10\nItem 2,2,20\nItem 3,3,30\nItem 4,4,40\n"},
      {plat::vbNo, 4, 3, 2, "NAME,COUNT,WEIGHT\nItem 2,2,20\nItem 3,3,30\n"},
      {plat::vbNo, 4, 2, 3, "NAME,COUNT,WEIGHT\nItem 2,2,20\nItem 3,3,30\n"},
      {0, 1, 1, 1, "NAME,COUNT,WEIGHT\nItem 1,1,10\n"},
  };
  std::vector<std::string> started, expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    processes = plat::ScriptedProcesses{};
    plat::FlexGrid& g = Grid(c.rows);
    g.SetRow(c.row);
    g.SetRowSel(c.rowSel);
    if (c.answer) dialogs_.ExpectMessageBox(c.answer, "Export the entire grid (No=just the selected row(s))");
    ExportGridToExcel(g, "", false);
    EXPECT_EQ(dialogs_.pending(), 0U);
    const std::string file = StartedFile();
    ASSERT_FALSE(file.empty());
    started.push_back(file);
    expected.push_back(c.expected);
  }
  if (!plat::CalcProgram().empty()) { EXPECT_EQ(AsCsv(started), expected); }
  ASSERT_FALSE(dialogs_.messageBoxes().empty());
  EXPECT_EQ(dialogs_.messageBoxes()[0].title, "Export Selection");
  EXPECT_EQ(dialogs_.messageBoxes()[0].style, plat::vbYesNoCancel);

  processes = plat::ScriptedProcesses{};
  dialogs_.ExpectMessageBox(plat::vbCancel);
  ExportGridToExcel(Grid(4), "", false);
  EXPECT_TRUE(processes.calls().empty());
}

TEST_F(ExportGridTest, MessagesWhenCalcIsMissingOrDoesNotStart) {
  if (plat::CalcProgram().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  processes.failWith = "cannot start";
  dialogs_.ExpectMessageBox(plat::vbOK, "OPEN OFFICE");
  ExportGridToExcel(Grid(1), "", true);
  ASSERT_EQ(dialogs_.messageBoxes().size(), 1U);
  EXPECT_EQ(dialogs_.messageBoxes()[0].prompt,
            "An error occurred while creating the OPEN OFFICE WorkSheet.\rThe error number is  429\r"
            "The error description is ActiveX component can't create object\r");
  EXPECT_EQ(dialogs_.messageBoxes()[0].title, "EXPORT WORKSHEET ERROR");
  EXPECT_EQ(dialogs_.messageBoxes()[0].style, plat::vbOKOnly | plat::vbExclamation);
  EXPECT_EQ(LoadedProgressBox(), nullptr);

  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", MakeTempFolder("nothing").c_str());
  dialogs_.Clear();
  dialogs_.ExpectMessageBox(plat::vbOK, "requires either Excel or Open Office");
  ExportGridToExcel(Grid(1), "", false);
  qputenv("PATH", path);
  ASSERT_EQ(dialogs_.messageBoxes().size(), 1U);
  EXPECT_EQ(dialogs_.messageBoxes()[0].prompt,
            "An error occurred while creating the WorkSheet.\rThis function requires either Excel or Open Office\r"
            "installed on the PC\r");
}

// A LibreOffice that cannot show a window (the headless packages) is no Calc: the message that
// asks for one, and nothing started. A Calc that ends at once with a failure has shown nothing:
// the message with the reason. One that ends well has handed the sheet to a Calc already
// running, and one still running shows it: no message.
TEST_F(ExportGridTest, ACalcThatShowsNoSheetIsReported) {
  {
    FakeLibreOffice headless(false, "exit 1");
    dialogs_.ExpectMessageBox(plat::vbOK, "This function requires either Excel or Open Office\rinstalled on the PC\r");
    ExportGridToExcel(Grid(1), "", false);
    EXPECT_TRUE(processes.calls().empty());
  }
  FakeLibreOffice desktop(true, "exit 1");
  struct Case {
    bool finishes;
    int exitCode;
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {true, 1, "An error occurred while creating the OPEN OFFICE WorkSheet.\rThe error number is  429\r"
                "The error description is LibreOffice Calc ended without showing the sheet (exit status 1)\r"},
      {true, 0, ""},
      {false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dialogs_.Clear();
    processes = plat::ScriptedProcesses{};
    processes.finishes = c.finishes;
    processes.exitCode = c.exitCode;
    if (*c.message) dialogs_.ExpectMessageBox(plat::vbOK, "OPEN OFFICE");
    ExportGridToExcel(Grid(1), "", false);
    EXPECT_EQ(processes.calls().size(), 1U);
    ASSERT_EQ(dialogs_.messageBoxes().size(), *c.message ? 1U : 0U);
    if (*c.message) { EXPECT_EQ(dialogs_.messageBoxes()[0].prompt, c.message); }
  }
}

// A sheet file is written in place of an old one only once it is complete: a disk that fills up
// leaves the old file as it was.
TEST(SpreadsheetRules, AFullDiskLeavesTheOldFile) {
  const std::string path = MakeTempFolder("sheets") + "/report.fods";
  WriteFile(path, "the sheet saved before");
  plat::CalcDocument sheet{plat::CalcDocument::Detached{}};
  for (int r = 0; r < 2000; ++r) sheet.SetString(0, r, "row " + std::to_string(r));
  int error = 0;
  WithFileSizeLimit(4000, [&] {
    try {
      sheet.Save(path);
    } catch (const plat::RuntimeError& e) {
      error = e.number();
    }
  });
  EXPECT_EQ(error, plat::errDiskFull);
  EXPECT_EQ(ReadFile(path), "the sheet saved before");
  sheet.Save(path);
  EXPECT_EQ(ReadFile(path), sheet.FlatXml());
}

TEST(SpreadsheetRules, RowCounterAndSheetName) {
  EXPECT_EQ(RowCounterText(11, 40), "Loading Row  11 of 40");
  EXPECT_EQ(SheetNameOf(std::string(30, 'x')), std::string(30, 'x'));
  EXPECT_EQ(SheetNameOf(std::string(29, 'x') + "éé"), std::string(29, 'x') + "é");
  plat::CalcDocument sheet{plat::CalcDocument::Detached{}};
  sheet.SetSheetName("a/b:c[d]");
  sheet.SetString(1, 1, "x\x01y");
  const std::string xml = sheet.FlatXml();
  EXPECT_NE(xml.find("table:name=\"a_b_c_d_\""), std::string::npos);
  EXPECT_NE(xml.find("<text:p>x?y</text:p>"), std::string::npos);
}

}  // namespace
}  // namespace bym::test
