/*
 * Tests the export record, a text file of tab-separated lines in which the first field names the
 * kind of line and the fields after it hold numbers or text. ExportRecordLine builds a line with
 * Single, Double, Long, Integer and Text, and Parse reads one back, with fields counted from 1.
 * ExportRecordFile writes the lines, each ended with CR LF, into a file with mode 0600. Open
 * writes to a given path or to DefaultPath, and OpenOwn writes a file of the record's own which,
 * once the object ends, becomes EXPORT.TMP. Write failures are held back and raised when the
 * record is closed. ExportRecordReader accepts any line ending.
 */
#include "core/drawing/exportrecord.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

TEST(ExportRecordLine, NumberFieldsHaveABlankOnEachSide) {
  struct Case {
    ExportRecordLine line;
    std::string expected;
  };
  // Traced: 0.5 gives " .5 " with no leading zero. -3 gives "-3 ", the sign taking the leading
  // blank's place. 1e7F gives " 1E+07 ". 1/3 as a Single keeps seven digits, ".3333333". Double
  // keeps "56692.913328". A text field gets no blanks.
  const Case cases[] = {
      {ExportRecordLine("L").Single(0.5F).Single(-3).Single(0).Single(1440), "L\t .5 \t-3 \t 0 \t 1440 "},
      {ExportRecordLine("SF").Double(56692.913328), "SF\t 56692.913328 "},
      {ExportRecordLine("WH").Single(12345.67F).Single(1e7F), "WH\t 12345.67 \t 1E+07 "},
      {ExportRecordLine("R").Single(1.0F / 3).Long(16777215).Long(-1), "R\t .3333333 \t 16777215 \t-1 "},
      {ExportRecordLine("A").Integer(4).Single(-0.000012F), "A\t 4 \t-1.2E-05 "},
      {ExportRecordLine("T").Text("Hall A"), "T\tHall A"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line.ToString(), c.expected);
}

TEST(ExportRecordLine, TabsAndLineEndsInATextBecomeBlanks) {
  // Each tab, CR or LF becomes one blank, so the final CR LF leaves two blanks at the end.
  EXPECT_EQ(ExportRecordLine("T").Text("a\tb\rc\nd\r\n").ToString(), "T\ta b c d  ");
  const ExportRecordLine back = ExportRecordLine::Parse(ExportRecordLine("T").Single(1).Text("x\ty").ToString());
  // The kind is field 1, so the fields are "T", "1" and "x y", and the tab inside the text no
  // longer splits it.
  EXPECT_EQ(back.FieldCount(), 3u);
  EXPECT_EQ(back.Field(3), "x y");
}

TEST(ExportRecordLine, NumbersReadBackTheSameWhateverTheLocaleSeparator) {
  // The fields are set while the decimal separator is a comma and the thousands separator a
  // period. The expected text still has a period and no grouping.
  plat::SetNumberSeparators(",", ".");
  const ExportRecordLine line = ExportRecordLine("P").Single(1234.5F).Double(0.125).Single(3e-7F).Single(2.5e9F);
  plat::SetNumberSeparators("", "");
  EXPECT_EQ(line.ToString(), "P\t 1234.5 \t .125 \t 3E-07 \t 2.5E+09 ");
  const ExportRecordLine back = ExportRecordLine::Parse(line.ToString());
  EXPECT_EQ(back.Kind(), "P");
  EXPECT_EQ(back.Number(2), 1234.5);
  EXPECT_EQ(back.Number(3), 0.125);
  EXPECT_FLOAT_EQ(static_cast<float>(back.Number(4)), 3e-7F);
  EXPECT_FLOAT_EQ(static_cast<float>(back.Number(5)), 2.5e9F);
  // Asking for a field past the last one reads 0, and field 0 is empty because fields start at 1.
  EXPECT_EQ(back.Number(9), 0) << "a missing field reads 0";
  EXPECT_EQ(back.Field(0), "");
}

TEST(ExportRecordLine, ANumberThatIsNotFiniteIsRefused) {
  // Both infinity and NaN make Double raise errOverflow.
  for (double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
    try {
      ExportRecordLine("L").Double(bad);
      FAIL();
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.number(), plat::errOverflow);
    }
  }
}

TEST(ExportRecordFile, LivesInThePrivateTemporaryFolderAndIsPrivate) {
  const std::string path = ExportRecordFile::DefaultPath();
  EXPECT_EQ(path, plat::JoinPath(plat::UserTempFolder(), "EXPORT.TMP"));
  auto file = ExportRecordFile::Open();
  file->AppendLine(ExportRecordLine("SF").Double(100));
  file->AppendLine(ExportRecordLine("WH").Single(4000).Single(3000));
  file->Close();
  EXPECT_FALSE(file->IsOpen());
  file->Close();  // a second close does nothing
  // The first Close wrote both lines, each ended with CR LF; the second Close changed nothing.
  EXPECT_EQ(test::ReadFile(path), "SF\t 100 \r\nWH\t 4000 \t 3000 \r\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // Only the owner may read and write the record.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  file->Remove();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ExportRecordFile, EachOpeningStartsAnewAndNeverWritesThroughALink) {
  const std::string folder = test::MakeTempFolder("record");
  const std::string path = folder + "/EXPORT.TMP";
  const std::string victim = folder + "/victim.txt";
  test::WriteFile(victim, "keep me");
  // EXPORT.TMP starts as a symlink to another file. Open puts a file of its own in the link's
  // place, so the victim keeps its text.
  ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
  auto file = ExportRecordFile::Open(path);
  file->AppendLine(ExportRecordLine("L").Single(1).Single(2).Single(3).Single(4));
  file.reset();  // ending the object closes the file and keeps it
  EXPECT_EQ(test::ReadFile(victim), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(test::ReadFile(path), "L\t 1 \t 2 \t 3 \t 4 \r\n");
  // Opening the same path again empties the record, even when nothing is appended.
  ExportRecordFile::Open(path)->Close();
  EXPECT_EQ(test::ReadFile(path), "");
}

// Two exports at once each write a record of their own; whichever ends last leaves its record
// as EXPORT.TMP.
TEST(ExportRecordFile, EachExportHasARecordOfItsOwn) {
  auto first = ExportRecordFile::OpenOwn();
  auto second = ExportRecordFile::OpenOwn();
  EXPECT_NE(first->Path(), second->Path());
  EXPECT_EQ(std::filesystem::path(first->Path()).parent_path(), plat::UserTempFolder());
  first->AppendLine(ExportRecordLine("SF").Double(100));
  second->AppendLine(ExportRecordLine("SF").Double(200));
  first->Close();
  second->Close();
  EXPECT_EQ(test::ReadFile(first->Path()), "SF\t 100 \r\n");
  EXPECT_EQ(test::ReadFile(second->Path()), "SF\t 200 \r\n");
  struct stat st {};
  ASSERT_EQ(stat(first->Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string firstPath = first->Path(), secondPath = second->Path();
  // The second record ends first and the first ends last, so the first one's text is left as
  // EXPORT.TMP and neither own file remains.
  second.reset();
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(firstPath));
  EXPECT_FALSE(std::filesystem::exists(secondPath));
  EXPECT_EQ(test::ReadFile(ExportRecordFile::DefaultPath()), "SF\t 100 \r\n");
}

// A disk that fills up ends the writing at the failed line; the failure is raised once, when
// the recording is closed, however many lines come after it.
TEST(ExportRecordFile, AFullDiskIsToldOnceWhenTheRecordingCloses) {
  auto file = ExportRecordFile::Open(test::ScratchFolder() + "/full.tmp");
  int raised = 0, error = 0;
  // Each line is close to 20 bytes, so a limit of 1000 bytes stops the writing after about fifty
  // lines. No AppendLine throws, Close raises errDiskFull once, and a second Close is quiet.
  test::WithFileSizeLimit(1000, [&] {
    for (int k = 0; k < 2000; ++k) {
      try {
        file->AppendLine(ExportRecordLine("L").Single(1).Single(2).Single(3).Single(float(k)));
      } catch (const plat::RuntimeError&) {
        ++raised;
      }
    }
    try {
      file->Close();
    } catch (const plat::RuntimeError& e) {
      error = e.number();
    }
  });
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(error, plat::errDiskFull);
  EXPECT_NO_THROW(file->Close());
}

// A record of its own that the temporary folder cannot take is told as that folder's, with the
// error number of a full disk, and goes: the record of the last export stays as it was, and no
// part of the new one is left beside it.
TEST(ExportRecordFile, ARecordCutShortLeavesTheLastRecordAndNamesItsFolder) {
  const std::string folder = plat::UserTempFolder();
  test::WriteFile(folder + "/EXPORT.TMP", "the record of the export before");
  auto file = ExportRecordFile::OpenOwn();
  const std::string path = file->Path();
  int number = 0;
  std::string description;
  test::WithFileSizeLimit(1000, [&] {
    for (int k = 0; k < 200; ++k) file->AppendLine(ExportRecordLine("L").Single(1).Single(2).Single(3).Single(float(k)));
    try {
      file->Close();
    } catch (const plat::RuntimeError& e) {
      number = e.number();
      description = e.description();
    }
  });
  EXPECT_EQ(number, plat::errDiskFull);
  // The description names the temporary folder and the reason.
  EXPECT_EQ(description, "the export record in " + folder + " could not be written: Disk full");
  file.reset();
  // The earlier EXPORT.TMP is untouched and the cut-short own file is removed.
  EXPECT_EQ(test::ReadFile(folder + "/EXPORT.TMP"), "the record of the export before");
  EXPECT_FALSE(std::filesystem::exists(path));
  // A whole record takes the last one's place.
  file = ExportRecordFile::OpenOwn();
  file->AppendLine(ExportRecordLine("SF").Double(100));
  file->Close();
  file.reset();
  // An own record that closes without error replaces EXPORT.TMP when its object ends.
  EXPECT_EQ(test::ReadFile(folder + "/EXPORT.TMP"), "SF\t 100 \r\n");
}

TEST(ExportRecordFile, AMissingFolderIsAClearError) {
  try {
    // Opening in a folder that does not exist raises errPathNotFound, and reading a missing file
    // raises errFileNotFound.
    ExportRecordFile::Open(test::ScratchFolder() + "/no/such/folder/EXPORT.TMP");
    FAIL();
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errPathNotFound);
  }
  try {
    ExportRecordReader reader(test::ScratchFolder() + "/none.tmp");
    FAIL();
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errFileNotFound);
  }
}

TEST(ExportRecordReader, ReadsLinesEndedAnyWay) {
  const std::string path = test::ScratchFolder() + "/mixed.tmp";
  // Traced: "\n\r\n" ends the second line with LF and then an empty line with CR LF, and the last
  // line is read without any ending, giving four lines.
  test::WriteFile(path, "SF\t 100 \r\nL\t 1 \t 2 \t 3 \t 4 \n\r\nT\t 1 \t 2 \t 0 \t 240 \tlast");
  const auto lines = ExportRecordReader::ReadAll(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Kind(), "SF");
  EXPECT_EQ(lines[0].Number(2), 100);
  EXPECT_EQ(lines[1].Number(5), 4);
  EXPECT_EQ(lines[2].Kind(), "") << "an empty line";
  EXPECT_EQ(lines[3].Field(6), "last");
}

TEST(ExportRecordReader, LinesAcrossTheReadsOfTheFile) {
  // The file is read in pieces of 64 KiB: a CR LF split between two of them, a line longer than
  // a piece, and thousands of lines ended every way.
  std::vector<std::string> expected = {"T\t" + std::string(65533, 'x'), "T\t" + std::string(150000, 'y')};
  // The first line is 65535 characters, so its CR LF sits at offsets 65535 and 65536, across the
  // first 64 KiB boundary. The second line, of 150002 characters, is longer than one piece.
  std::string content = expected[0] + "\r\n" + expected[1] + "\n";
  // Line endings cycle through CR LF, LF and CR.
  const char* const ends[] = {"\r\n", "\n", "\r"};
  for (int k = 0; k < 20000; ++k) {
    expected.push_back("L\t " + std::to_string(k) + " \t 2 ");
    content += expected.back() + ends[k % 3];
  }
  expected.push_back("T\tlast");
  content += expected.back();
  ASSERT_EQ(content.compare(65535, 2, "\r\n"), 0);
  const std::string path = test::ScratchFolder() + "/pieces.tmp";
  test::WriteFile(path, content);
  const auto lines = ExportRecordReader::ReadAll(path);
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t k = 0; k < lines.size(); ++k) ASSERT_EQ(lines[k].ToString(), expected[k]) << "line " << k;
  EXPECT_EQ(lines[2].Number(2), 0);
  EXPECT_EQ(lines.back().Field(2), "last");
}

}  // namespace
}  // namespace bym
