#pragma once
// What the tests of grid printing and the spreadsheet export share: a small report grid of
// known columns, the installed printers of the print windows' tests, a scripted launcher, and
// the independent readers of the files written.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/controls/flexgrid.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/process.h"
#include "tests/output/outputtesting.h"
#include "tests/support/testsupport.h"

namespace bym::test {

// Runs a checking tool with an argument list: its exit code and its standard output.
inline std::pair<int, std::string> Tool(const std::vector<std::string>& arguments) {
  QProcess process;
  QStringList rest;
  for (size_t k = 1; k < arguments.size(); ++k) rest << QString::fromStdString(arguments[k]);
  process.start(QString::fromStdString(arguments[0]), rest);
  if (!process.waitForFinished(kProgramWaitMs)) return {-1, {}};
  return {process.exitCode(), process.readAllStandardOutput().toStdString()};
}

// The pages of a PDF as pdftotext reads them, in reading order.
inline std::vector<std::string> PdfPages(const std::string& path) {
  const std::string text = Tool({"pdftotext", "-layout", path, "-"}).second;
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
    pages.push_back(text.substr(start, ff - start));
    start = ff + 1;
  }
  return pages;
}

class GridTest : public PrintWindowTest {
protected:
  void SetUp() override {
    PrintWindowTest::SetUp();
    plat::SetProcessBackend(&processes);
    plat::SetNowOverride(plat::DateSerial(2024, 3, 15) + plat::TimeSerial(14, 30, 5));
  }
  void TearDown() override {
    plat::SetNowOverride(-1);
    plat::SetProcessBackend(nullptr);
    grid.reset();
    PrintWindowTest::TearDown();
  }

  // Three columns (name left, count centred, weight right) and `rows` data rows "Item k",
  // k, k * 10.
  plat::FlexGrid& Grid(int rows) {
    grid = std::make_unique<plat::FlexGrid>();
    grid->SetFormatString("<NAME|^COUNT|>WEIGHT");
    grid->SetColWidth(0, 3000);
    grid->SetColWidth(1, 1500);
    grid->SetColWidth(2, 1500);
    grid->SetRows(1);
    for (int k = 1; k <= rows; ++k)
      grid->AddItem("Item " + std::to_string(k) + "\t" + std::to_string(k) + "\t" + std::to_string(k * 10));
    if (rows > 0) grid->SetRow(1);
    return *grid;
  }

  std::unique_ptr<plat::FlexGrid> grid;
  plat::ScriptedProcesses processes;
};

}  // namespace bym::test
