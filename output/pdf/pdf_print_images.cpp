// JPEG images: the file is embedded as it is (the reader decodes it); only its frame header is
// read, for the size and the colour space, and a file that is not a whole JPEG is refused.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "output/pdf/pdf_print.h"
#include "output/pdf/pdfformat.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/checkedint.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/filereading.h"

namespace bym {

namespace {

constexpr const char* kImageNameTitle = "Image File - ZOR-PDF Print 1.0";
constexpr const char* kImageFileTitle = "File Image - ZOR-PDF Print 1.0";

void RefuseImage(const std::string& prompt, const char* title) {
  plat::MsgBox(prompt, plat::vbCritical | plat::vbOKOnly, title);
}

void RefuseDamaged() { RefuseImage("Invalid JPEG marker\r\nCannot add iamge to PDF file.", kImageFileTitle); }

// The bytes of a file read whole, with positions counted from 1 as the markers are described;
// reading outside them gives nothing.
class JpegBytes {
public:
  explicit JpegBytes(const std::string& data) : data_(data) {}
  size_t size() const { return data_.size(); }
  bool has(size_t position) const { return position >= 1 && position <= data_.size(); }
  int byte(size_t position) const { return static_cast<unsigned char>(data_[position - 1]); }
  // Bytes p and p + 1 as a big-endian word.
  int PDFReadWord(size_t p) const { return byte(p) * 256 + byte(p + 1); }

private:
  const std::string& data_;
};

}  // namespace

bool PDF_Print::ImageNameAccepted(const std::string& name, bool lowerCaseFirst) const {
  std::string n = name;
  if (lowerCaseFirst)
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  if (n.find('.') == std::string::npos) {
    RefuseImage("File " + n + " does not have an extension\r\nInvalid filename specified.", kImageNameTitle);
    return false;
  }
  if (!n.ends_with("jpg") && !n.ends_with("jpeg")) {
    RefuseImage("Image format not supported.\r\nOnly JPEG images are supported.\r\nImpossible to include image in PDF file.",
                kImageNameTitle);
    return false;
  }
  return true;
}

bool PDF_Print::PDFParseJpeg(const std::string& path) {
  if (static_cast<int>(Images.size()) < ImageCount + 1) Images.resize(ImageCount + 1);
  ImageRecord& record = Images[ImageCount];
  // Every parse starts afresh: nothing of an earlier file may stand for this one.
  record = ImageRecord{};

  std::string data;
  try {
    data = plat::ReadWholeFile(path);
  } catch (const plat::RuntimeError&) {
    data.clear();
  }
  if (data.size() < 250) {
    RefuseImage("File Image is non JPEG\r\nCannot add image to PDF file.", kImageFileTitle);
    return false;
  }
  const JpegBytes bytes(data);
  const size_t size = bytes.size();
  if (bytes.byte(1) != 0xFF || bytes.byte(2) != 0xD8 || bytes.byte(size - 1) != 0xFF || bytes.byte(size) != 0xD9) {
    RefuseDamaged();
    return false;
  }

  // The marker walk: every field is read only when it lies inside the file; a segment that
  // would reach past the end ends the walk.
  int components = 0;
  size_t p = 3;
  while (p < size - 1) {
    if (bytes.byte(p) == 0xFF && bytes.byte(p + 1) == 0xFF) {
      while (bytes.has(p + 1) && bytes.byte(p + 1) == 0xFF) ++p;  // fill bytes
      if (!bytes.has(p + 3)) break;
      p += bytes.PDFReadWord(p + 2) + 2;
      continue;
    }
    if (!bytes.has(p + 3)) break;
    const int marker = bytes.PDFReadWord(p);
    const int length = bytes.PDFReadWord(p + 2);
    if (marker == 0xFFE0) {
      if (!bytes.has(p + 11)) break;
      const int unit = bytes.byte(p + 11);
      if (unit > 2) {
        RefuseImage("Invalid image resolution" + std::to_string(unit) +
                        "Valid resolution is: 0, 1, 2.\r\nCannot add image to PDF file.",
                    kImageFileTitle);
        return false;
      }
      static const char* const kUnits[] = {"Dots", "Dots/inch (DPI)", "Dots/cm"};
      record.DensityUnit = kUnits[unit];
    } else if (marker >= 0xFFC0 && marker <= 0xFFC7 && marker != 0xFFC4) {
      if (!bytes.has(p + 9)) break;
      record.PixelWidth = bytes.PDFReadWord(p + 7);
      record.PixelHeight = bytes.PDFReadWord(p + 5);
      components = bytes.byte(p + 9);
      static const char* const kSpaces[] = {"", "DeviceGray", "", "DeviceRGB", "DeviceCMYK"};
      record.ColorSpace = components <= 4 ? kSpaces[components] : "";
    }
    p += length + 2;
  }

  // Without a frame header, or with a colour space a PDF cannot name, there is no image to show.
  if (record.PixelWidth <= 0 || record.PixelHeight <= 0 || record.ColorSpace.empty()) {
    RefuseDamaged();
    return false;
  }
  record.BitsPerComponent = 8;
  record.Filter = "DCTDecode";
  record.FileSize = static_cast<int32_t>(size);
  record.Data = std::move(data);
  return true;
}

double PDF_Print::PDFImageWidth(const std::string& pFileName) {
  if (!ImageNameAccepted(pFileName, false) || !PDFParseJpeg(pFileName)) return 0;
  return Images[ImageCount].PixelWidth;
}

double PDF_Print::PDFImageHeight(const std::string& pFileName) {
  if (!ImageNameAccepted(pFileName, false) || !PDFParseJpeg(pFileName)) return 0;
  return Images[ImageCount].PixelHeight;
}

void PDF_Print::PDFImage(const std::string& pFileName, double x, double y, double w, double h,
                         const std::string& URLLink) {
  // The extension is compared in any case; the file is opened by the name as given, since
  // file names here tell capitals apart.
  if (!ImageNameAccepted(pFileName, true) || !PDFParseJpeg(pFileName)) return;
  const ImageRecord& record = Images[ImageCount];
  const double k = ScaleFactor;
  if (w == 0 && h == 0) {
    w = record.PixelWidth / k;
    h = record.PixelHeight / k;
  }
  if (w == 0) w = record.PixelWidth * h / record.PixelHeight;
  if (h == 0) h = record.PixelHeight * w / record.PixelWidth;

  ContentMark mark(*this);
  std::string line;
  AppendPdfNumber(line, w * k, 2);
  line += " 0 0 ";
  AppendPdfNumber(line, h * k, 2);
  line += ' ';
  AppendPdfNumber(line, x * k, 2);
  line += ' ';
  AppendPdfNumber(line, CurrentPageHeight() - (y + h) * k, 2);
  ImageCount = plat::CheckedNarrow<int16_t>(ImageCount + 1LL);
  AppendLine("q");
  AppendLine(line + " cm /ImgJPEG" + std::to_string(ImageCount) + " Do Q");

  ImageLinkWidth = w;
  ImageLinkHeight = h;
  PDFAttachLink(plat::Utf8ToAnsi(URLLink), "IMAGE", x, y);
  CurrentX = x + w;
  CurrentY = y + h;
}

void PDF_Print::PDFPutImage(int index) {
  const ImageRecord& record = Images[index - 1];
  const int16_t number = NextObject();
  ObjectBuffer = std::to_string(number) + " 0 obj\r\n";
  ImageObjectBuffer = "<</Type /XObject\r\n/Subtype /Image\r\n/Filter [/DCTDecode ]\r\n/Width " +
                      std::to_string(record.PixelWidth) + "\r\n/Height " + std::to_string(record.PixelHeight) +
                      "\r\n/ColorSpace /" + record.ColorSpace + "\r\n/BitsPerComponent " +
                      std::to_string(record.BitsPerComponent) + "\r\n/Length " + std::to_string(record.Data.size()) +
                      "\r\n/Name /ImgJPEG" + std::to_string(index) + ">>\r\nstream\r\n";
  ImageObjectBuffer += record.Data;
  ImageObjectBuffer += "\r\nendstream\r\nendobj\r\n";
  ObjectBuffer += ImageObjectBuffer;
  ImageObjectBuffer.clear();
  WriteObject();
}

}  // namespace bym
