// The PDF writer against Qt's own PDF output on the same drawing: 100,000 lines and 10,000
// texts (every tenth one turned) on one page of 1060 by 810 points, each written to a file by a
// fresh process of its own and timed by that process (its start and the making of the drawing
// left out). One iteration is one pair; the counter "QPdfWriter/PDF_Print" is how many times
// longer Qt's writer takes (above 1: PDF_Print is faster), to be read as the median over
// repetitions (--benchmark_repetitions=7).
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/benchsupport.h"
#include "output/pdf/pdf_print.h"

namespace {

constexpr int kLines = 100000;
constexpr int kTexts = 10000;
constexpr double kPageWidth = 1060;
constexpr double kPageHeight = 810;

struct Line {
  double x1, y1, x2, y2;
};
struct Text {
  double x, y, angle;
  std::string text;
};

// The same drawing every run: positions from a fixed linear congruential sequence.
struct Drawing {
  std::vector<Line> lines;
  std::vector<Text> texts;
};

const Drawing& TheDrawing() {
  static const Drawing drawing = [] {
    Drawing d;
    uint32_t seed = 12345;
    auto next = [&seed](double range) {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / double(1u << 24) * range;
    };
    for (int i = 0; i < kLines; ++i) d.lines.push_back({next(kPageWidth), next(kPageHeight), next(kPageWidth), next(kPageHeight)});
    for (int i = 0; i < kTexts; ++i)
      d.texts.push_back({next(kPageWidth - 60), 10 + next(kPageHeight - 20), i % 10 == 0 ? 90.0 : 0.0,
                         "Row " + std::to_string(i) + " 2.400"});
    return d;
  }();
  return drawing;
}

// As the export replay drives it: a landscape page in points, a colour, font and turn per text.
void WithPdfPrint(const Drawing& d, const std::string& path) {
  bym::PDF_Print pdf;
  pdf.PDFFileName(path);
  pdf.PDFBeginDoc();
  pdf.PDFSetLayoutMode(3);
  pdf.PDFFormatPage(3);
  pdf.PDFSetUnit(0);
  pdf.PDFOrientation(0);
  pdf.PDFPageWidth(kPageWidth);
  pdf.PDFPageHeight(kPageHeight);
  for (const Line& l : d.lines) pdf.PDFDrawLine(l.x1, l.y1, l.x2, l.y2);
  for (const Text& t : d.texts) {
    pdf.PDFSetTextColor(0);
    pdf.PDFSetFont(0, 10, 0);
    pdf.PDFSetRotation(t.angle);
    pdf.PDFTextOut(t.text, t.x, t.y);
  }
  pdf.PDFEndPage();
  pdf.PDFEndDoc();
}

void WithQPdfWriter(const Drawing& d, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageSize(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(72);
  QPainter painter(&writer);
  painter.setPen(QPen(Qt::black, 0.567));
  for (const Line& l : d.lines) painter.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2));
  painter.setFont(QFont("Helvetica", 10));
  for (const Text& t : d.texts) {
    const QString text = QString::fromStdString(t.text);
    if (t.angle == 0) {
      painter.drawText(QPointF(t.x, t.y), text);
      continue;
    }
    painter.save();
    painter.translate(t.x, t.y);
    painter.rotate(-t.angle);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
  }
  painter.end();
}

std::string Folder() {
  static const std::string folder = bench::MakeScratchFolder("pdf");
  return folder;
}

void PdfDrawing(benchmark::State& state) {
  bench::EnsureApplication();
  const std::string ours = Folder() + "/pdf_print.pdf";
  const std::string qts = Folder() + "/qpdfwriter.pdf";
  double oursTotal = 0, qtTotal = 0;
  for (auto _ : state) {
    const std::optional<double> writer = bench::FreshProcessSeconds("pdf_print", ours);
    const std::optional<double> qt = bench::FreshProcessSeconds("qpdfwriter", qts);
    if (!writer || !qt) {
      state.SkipWithError("a writer's run failed");
      break;
    }
    state.SetIterationTime(*writer);
    oursTotal += *writer;
    qtTotal += *qt;
  }
  if (oursTotal > 0) {
    const double n = static_cast<double>(state.iterations());
    state.counters["PDF_Print_s"] = oursTotal / n;
    state.counters["QPdfWriter_s"] = qtTotal / n;
    state.counters["QPdfWriter/PDF_Print"] = qtTotal / oursTotal;
  }
  std::filesystem::remove(ours);
  std::filesystem::remove(qts);
}
BENCHMARK(PdfDrawing)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one-run") {
    const std::string writer = argv[2], path = argv[3];
    bench::EnsureApplication();
    const Drawing& d = TheDrawing();
    return bench::ReportOneRun([&] { writer == "qpdfwriter" ? WithQPdfWriter(d, path) : WithPdfPrint(d, path); });
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
