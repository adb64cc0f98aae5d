#pragma once
// The words of a PDF document as an independent reader finds them: poppler's pdftotext -bbox,
// each word with its box in points from the top-left corner of its page.
#include <QProcess>
#include <QString>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"

namespace bym::test {

struct PdfWord {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};

// Nothing when pdftotext cannot read the file.
inline std::vector<PdfWord> PdfWords(const std::string& pdf) {
  QProcess reader;
  reader.start("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  if (!reader.waitForFinished(kProgramWaitMs)) return {};
  const std::string out = reader.readAllStandardOutput().toStdString();
  static const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  for (std::sregex_iterator it(out.begin(), out.end(), word), end; it != end; ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
  return words;
}

}  // namespace bym::test
