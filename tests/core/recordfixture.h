#pragma once
// Tests that look at the export record: each runs with a record file open in its own folder and
// reads the lines back when it is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "tests/support/testsupport.h"

namespace bym::test {

class RecordingTest : public ::testing::Test {
protected:
  void SetUp() override { DrawRecordFile = ExportRecordFile::Open(ScratchFolder() + "/EXPORT.TMP"); }
  void TearDown() override { DrawRecordFile.reset(); }

  // The lines written so far (without their CR LF); reopens nothing, so call it once, last.
  std::vector<std::string> RecordedLines() {
    DrawRecordFile->Close();
    const std::string text = ReadFile(DrawRecordFile->Path());
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
  }
};

}  // namespace bym::test
