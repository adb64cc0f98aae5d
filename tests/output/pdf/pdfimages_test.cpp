// JPEG images: placed from their frame header, embedded as they are, damaged files refused.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "output/pdf/pdf_print.h"
#include "platform/runtime/boxes.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::Count;
using test::Dialogs;

// Writes a solid image with a vertical stripe every 8 columns into a new temporary folder and
// returns its path. The format argument lets a caller ask for a grey image.
std::string MakeJpeg(const std::string& name, int width, int height, QImage::Format format = QImage::Format_RGB32) {
  QImage image(width, height, format);
  image.fill(QColor(200, 60, 40));
  for (int x = 0; x < width; x += 8)
    for (int y = 0; y < height; ++y) image.setPixelColor(x, y, QColor(20, 20, 200));
  const std::string path = test::MakeTempFolder("jpeg") + "/" + name;
  // A failed save is recorded as a test failure, but the path is still returned.
  EXPECT_TRUE(image.save(QString::fromStdString(path), "JPG"));
  return path;
}

TEST(PdfImages, TheSizeComesFromTheFrameHeader) {
  const std::string jpeg = MakeJpeg("photo.jpg", 640, 480);
  PDF_Print pdf(test::FixedFonts());
  // Width and height are read from the frame header inside the file, not from its name or size.
  EXPECT_EQ(pdf.PDFImageWidth(jpeg), 640);
  EXPECT_EQ(pdf.PDFImageHeight(jpeg), 480);
}

TEST(PdfImages, PlacedOnePixelPerPointOrScaledWithItsAspect) {
  const std::string jpeg = MakeJpeg("photo.jpg", 640, 480);
  std::string path;
  const std::string pdf = test::OnePage(
      [&](PDF_Print& p) {
        // Given only a position, the image is placed at one point per pixel, and the current
        // position moves to its far corner: 10 + 640 = 650 and 10 + 480 = 490.
        p.PDFImage(jpeg, 10, 10);
        EXPECT_EQ(p.PDFGetX(), 650);
        EXPECT_EQ(p.PDFGetY(), 490);
        // Only the width is given, so the height follows the aspect: 480 × 320 / 640 = 240.
        p.PDFImage(jpeg, 10, 500, 320);
        // Only the height is given, so the width follows the aspect: 640 × 120 / 480 = 160.
        p.PDFImage(jpeg, 10, 800, 0, 120);
      },
      test::FixedFonts(), &path);
  // Page y runs downward in the calls and upward in the file. On the 1060-point page, an image at
  // y 10 with height 480 has its lower edge at 1060 - 10 - 480 = 570; likewise 1060 - 500 - 240 =
  // 320 and 1060 - 800 - 120 = 140. Each placement gets its own image name even when the file is
  // the same.
  EXPECT_EQ(test::PageContent(pdf, 1), test::Lines({"q", "640.00 0 0 480.00 10.00 570.00 cm /ImgJPEG1 Do Q", "q",
                                                    "320.00 0 0 240.00 10.00 320.00 cm /ImgJPEG2 Do Q", "q",
                                                    "160.00 0 0 120.00 10.00 140.00 cm /ImgJPEG3 Do Q"}));
  // Two fonts: the resources are object 7, the images 8 to 10, each the whole file.
  const std::string image = test::ObjectText(pdf, 8);
  // The length equals the JPEG file's size because the bytes go into the stream unchanged under
  // DCTDecode.
  EXPECT_EQ(image.substr(0, image.find("stream\r\n")),
            test::Lines({"8 0 obj", "<</Type /XObject", "/Subtype /Image", "/Filter [/DCTDecode ]", "/Width 640",
                         "/Height 480", "/ColorSpace /DeviceRGB", "/BitsPerComponent 8",
                         "/Length " + std::to_string(test::ReadFile(jpeg).size()), "/Name /ImgJPEG1>>"}));
  EXPECT_NE(image.find("stream\r\n" + test::ReadFile(jpeg) + "\r\nendstream"), std::string::npos);
  // All three image objects are named in the page resources by their object numbers.
  EXPECT_NE(pdf.find("/XObject << \r\n/ImgJPEG1 8 0 R\r\n/ImgJPEG2 9 0 R\r\n/ImgJPEG3 10 0 R\r\n>>"), std::string::npos);

  const test::ToolRun check = test::RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  const test::ToolRun list = test::RunTool({"pdfimages", "-list", path});
  // pdfimages must list all three images as 640 by 480, RGB, three components of 8 bits, stored as
  // JPEG.
  EXPECT_EQ(Count(list.output, "640   480  rgb     3   8  jpeg"), 3) << list.output;
}

TEST(PdfImages, AGreyImageIsDeviceGray) {
  const std::string jpeg = MakeJpeg("grey.jpeg", 64, 48, QImage::Format_Grayscale8);
  const std::string pdf = test::OnePage([&](PDF_Print& p) { p.PDFImage(jpeg, 10, 10, 64, 48); });
  // A Grayscale8 source gives DeviceGray where the RGB source gave DeviceRGB, so the colour space
  // follows the image.
  EXPECT_NE(pdf.find("/ColorSpace /DeviceGray\r\n/BitsPerComponent 8\r\n"), std::string::npos);
}

TEST(PdfImages, ALinkedImage) {
  const std::string jpeg = MakeJpeg("photo.jpg", 64, 48);
  const std::string pdf = test::OnePage([&](PDF_Print& p) { p.PDFImage(jpeg, 10, 10, 64, 48, "https://example.com"); });
  // The link rectangle covers the image: x runs from 10 to 10 + 64 = 74, and y from 1060 - 10 =
  // 1050 down to 1050 - 48 = 1002.
  EXPECT_NE(pdf.find("/Rect [10 1050 74 1002] /Border [0 0 0] /A <</S /URI /URI (https://example.com)>>>>"),
            std::string::npos);
}

// One refused input: a label for failures, a maker for the file's path that runs only when its
// case runs, the message expected in the box, and the box title.
struct Refusal {
  const char* name;
  std::function<std::string()> file;
  const char* prompt;
  const char* title;
};

TEST(PdfImages, FilesThatAreNotWholeJpegsAreRefused) {
  // A real JPEG is read once here, and several cases cut it or patch its bytes.
  const std::string good = test::ReadFile(MakeJpeg("photo.jpg", 64, 48));
  auto write = [](const std::string& name, const std::string& bytes) {
    const std::string path = test::MakeTempFolder("bad") + "/" + name;
    test::WriteFile(path, bytes);
    return path;
  };
  const Refusal cases[] = {
      {"a short file", [&] { return write("x.jpg", std::string(200, 'x')); }, "File Image is non JPEG\r\nCannot add image to PDF file.",
       "File Image - ZOR-PDF Print 1.0"},
      {"a missing file", [&] { return test::ScratchFolder() + "/none.jpg"; }, "File Image is non JPEG", "File Image - ZOR-PDF Print 1.0"},
      {"a truncated download", [&] { return write("cut.jpg", good.substr(0, good.size() - 40)); },
       "Invalid JPEG marker\r\nCannot add iamge to PDF file.", "File Image - ZOR-PDF Print 1.0"},
      {"a resolution unit of 3",
       [&] {
         std::string bytes = good;
         bytes[13] = 3;  // the JFIF header's density unit
         return write("dpi.jpg", bytes);
       },
       "Invalid image resolution3Valid resolution is: 0, 1, 2.\r\nCannot add image to PDF file.", "File Image - ZOR-PDF Print 1.0"},
      {"no frame header",
       [&] {
         // Bytes that hold a segment and the end mark but no frame header before the end.
         std::string bytes = "\xff\xd8\xff\xfe" + std::string("\x01\x02", 2) + std::string(258, 'a') + "\xff\xd9";
         return write("empty.jpg", bytes);
       },
       "Invalid JPEG marker", "File Image - ZOR-PDF Print 1.0"},
      {"a frame header without a size",
       [&] {
         // The first 20 bytes of the good file, then a frame header marker whose following bytes
         // give no usable size.
         std::string bytes = good.substr(0, 20) + "\xff\xc0\xff\xff";
         bytes += std::string(300, '\0') + "\xff\xd9";
         return write("nosize.jpg", bytes);
       },
       "Invalid JPEG marker", "File Image - ZOR-PDF Print 1.0"},
      {"a frame header cut off by the end",
       [&] {
         // A frame header marker placed so close to the end that its fields run past the file.
         std::string bytes = good.substr(0, 20) + std::string(230, '\0') + "\xff\xc0\x00\x11\x08";
         bytes += "\xff\xd9";
         return write("cutheader.jpg", bytes);
       },
       "Invalid JPEG marker", "File Image - ZOR-PDF Print 1.0"},
      {"no extension", [&] { return std::string("photo"); }, "File photo does not have an extension\r\nInvalid filename specified.",
       "Image File - ZOR-PDF Print 1.0"},
      {"another format", [&] { return std::string("photo.png"); },
       "Image format not supported.\r\nOnly JPEG images are supported.\r\nImpossible to include image in PDF file.",
       "Image File - ZOR-PDF Print 1.0"},
  };
  for (const Refusal& c : cases) {
    // The file is made inside the loop, so each case writes its own bytes.
    const std::string file = c.file();
    const std::string content = test::PageContent(test::OnePage([&](PDF_Print& p) {
                                                    // PDFImage and PDFImageWidth both show the same box,
                                                    // so the expected prompt is registered before each
                                                    // call.
                                                    Dialogs().ExpectMessageBox(plat::vbOK, c.prompt);
                                                    p.PDFImage(file, 10, 10);
                                                    Dialogs().ExpectMessageBox(plat::vbOK, c.prompt);
                                                    // A refused file measures 0 instead of throwing.
                                                    EXPECT_EQ(p.PDFImageWidth(file), 0) << c.name;
                                                  }),
                                                  1);
    // Nothing is drawn for a refused file, so the page content stays empty.
    EXPECT_EQ(content, "") << c.name;
    EXPECT_EQ(Dialogs().messageBoxes().back().title, c.title) << c.name;
  }
}

TEST(PdfImages, CapitalExtensionsArePlacedButNotMeasured) {
  const std::string jpeg = MakeJpeg("PHOTO.JPG", 64, 48);
  const std::string content = test::PageContent(test::OnePage([&](PDF_Print& p) {
                                                  // The upper-case .JPG file is placed, yet the width
                                                  // query rejects the same name as an unsupported
                                                  // format and returns 0.
                                                  p.PDFImage(jpeg, 10, 10);
                                                  Dialogs().ExpectMessageBox(plat::vbOK, "Image format not supported.");
                                                  EXPECT_EQ(p.PDFImageWidth(jpeg), 0);
                                                }),
                                                1);
  EXPECT_NE(content.find("/ImgJPEG1 Do Q"), std::string::npos);
}

}  // namespace
}  // namespace bym
