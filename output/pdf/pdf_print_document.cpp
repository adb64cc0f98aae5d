// Document assembly: the target file, the objects in their fixed order with their byte
// offsets, the cross-reference table and trailer, and what happens once the file is written.
#include <filesystem>

#include "output/pdf/pdf_print.h"
#include "output/pdf/pdfformat.h"
#include "platform/runtime/checkedint.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/process.h"

namespace bym {

namespace {

std::string PDFPadOffset(int32_t offset) {
  std::string text = std::to_string(offset);
  if (text.size() < 10) text.insert(0, 10 - text.size(), '0');
  return text;
}

}  // namespace

// ---- the target ----

void PDF_Print::PDFFileName(const std::string& str_FileName) {
  FileName = str_FileName;
  OutputOpen = false;
  OutputFailure.reset();
  Output.reset();
  OutputBuffer.clear();
  ContentOpen = false;
  if (str_FileName.empty()) return;
  // Without fonts there is no document to write, and the target is never touched.
  if (!Initialized) {
    OutputFailure = plat::RuntimeError(plat::errFileNotFound,
                                       "The Adobe font files (*.afm) were not found in the folder " + FontFolder);
    return;
  }
  const size_t slash = str_FileName.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : str_FileName.substr(0, slash + 1);
  OutputPath = folder + str_FileName.substr(folder.size());
  try {
    // Made as the document will be made at its begin, and dropped at once, which leaves the
    // target and its folder as they were: a refusal is the one the write would meet.
    { const plat::FileReplacement trial(OutputPath); }
    OutputOpen = true;
  } catch (const plat::RuntimeError& error) {
    // A target that may not be written is reported at once; any other failure when the
    // document begins, with what made it fail. A development run reports every failure here.
    if (Program.DeveloperMode || error.number() == plat::errPermissionDenied) throw;
    OutputFailure = error;
  }
}

std::string PDF_Print::PDFGetFileName() const { return FileName; }

// ---- writing ----

void PDF_Print::AppendLine(std::string_view text) {
  PageContent.append(text);
  PageContent.append("\r\n");
}

int16_t PDF_Print::NextObject() {
  ObjectCount = plat::CheckedNarrow<int16_t>(ObjectCount + 1LL);
  return ObjectCount;
}

void PDF_Print::PDFRecordOffset() {
  // The offset is that of the line opening the object, after any comment lines before it.
  size_t skip = 0;
  while (skip < ObjectBuffer.size() && ObjectBuffer[skip] == '%') skip = ObjectBuffer.find('\n', skip) + 1;
  if (static_cast<int>(ObjectOffsets.size()) < OffsetSlot) ObjectOffsets.resize(OffsetSlot);
  ObjectOffsets[OffsetSlot - 1] = plat::CheckedNarrow<int32_t>(static_cast<long long>(ByteOffset) + skip);
  ++OffsetSlot;
}

// The file is written as it is made, through a buffer of about this size: a document of any size
// takes the same memory.
constexpr size_t kOutputBufferSize = 1 << 16;
// The open page's content is handed on in pieces of about this size, between two drawing members.
constexpr size_t kContentPieceSize = 1 << 16;

void PDF_Print::Emit(std::string_view bytes) {
  ByteOffset = plat::CheckedNarrow<int32_t>(static_cast<long long>(ByteOffset) + bytes.size());
  if (OutputBuffer.size() + bytes.size() > kOutputBufferSize) {
    FlushOutput();
    if (bytes.size() >= kOutputBufferSize) {
      WriteOut(bytes);
      return;
    }
  }
  OutputBuffer.append(bytes);
}

void PDF_Print::FlushOutput() {
  if (OutputBuffer.empty()) return;
  WriteOut(OutputBuffer);
  OutputBuffer.clear();
}

plat::FileReplacement& PDF_Print::OutputFile() {
  if (!Output) {
    if (OutputFailure) throw *OutputFailure;
    plat::Raise(plat::errObjectNotSet);
  }
  return *Output;
}

void PDF_Print::WriteOut(std::string_view bytes) {
  plat::FileReplacement& file = OutputFile();
  try {
    file.Write(bytes);
  } catch (const plat::RuntimeError& error) {
    // A document missing bytes can never be finished, even once the disk has room again: its
    // temporary file goes now, and every later write raises this failure again.
    OutputFailure = error;
    Output.reset();
    throw;
  }
}

void PDF_Print::WriteLine(std::string_view text) {
  Emit(text);
  Emit("\r\n");
}

void PDF_Print::WriteObject() {
  PDFRecordOffset();
  WriteLine(ObjectBuffer);
  ObjectBuffer.clear();
}

// The head of the page's content object goes out at once; the content follows it in pieces.
void PDF_Print::OpenContentObject() {
  PDFRecordOffset();
  Emit(ObjectBuffer);
  ObjectBuffer.clear();
  ContentOpen = true;
  ContentLength = 0;
}

void PDF_Print::FlushContent() {
  if (!ContentOpen || PageContent.size() < kContentPieceSize) return;
  Emit(PageContent);
  ContentLength += PageContent.size();
  PageContent.clear();
}

// The open content object, closed with the rest of the page's content and `tail` ("endstream"
// ...); returns the length of its stream.
size_t PDF_Print::CloseContentObject(std::string_view tail) {
  Emit(PageContent);
  const size_t length = ContentLength + PageContent.size();
  PageContent.clear();
  Emit(tail);
  Emit("\r\n");
  ContentOpen = false;
  ContentLength = 0;
  return length;
}

void PDF_Print::PDFBeginDoc() {
  if (!OutputOpen) {
    if (OutputFailure) throw *OutputFailure;
    plat::Raise(plat::errObjectNotSet);
  }
  ImageCount = ObjectCount = PageObjectCursor = FontCount = 0;
  ByteOffset = 0;
  PageNumber = 1;
  OffsetSlot = 1;
  ObjectOffsets.assign(1, 0);
  PageContentObjects.assign(1, 0);
  PageHeights.assign(1, 0);
  PageWidths.assign(1, 0);
  PageHasLinks.assign(1, false);
  PageLinkCounts.assign(1, 0);
  LinkTable.assign(1, {});
  FontObjects.assign(1, 0);
  Images.clear();
  Bookmarks.clear();
  ObjectBuffer.clear();
  ImageObjectBuffer.clear();
  ContentOpen = false;
  OutputBuffer.clear();
  // A document that fails or is dropped half-way leaves the target as it was. A file that cannot
  // be made is raised again by whatever would write to it, until a new begin makes it.
  Output.reset();
  try {
    Output = std::make_unique<plat::FileReplacement>(OutputPath);
  } catch (const plat::RuntimeError& error) {
    OutputFailure = error;
    throw;
  }
  OutputFailure.reset();

  PDFPutHeader();
  PDFPutInfo();
  PDFBeginContentStream();
}

void PDF_Print::PDFPutHeader() {
  ObjectCount = 0;
  WriteLine("%PDF-1.3");
}

void PDF_Print::PDFPutInfo() {
  const int16_t number = NextObject();
  const std::string date = plat::FormatDate(plat::Now(), "yyyymmddhhnnss");
  ObjectBuffer = std::to_string(number) + " 0 obj\r\n<<\r\n/Producer " + PdfTextString(InfoProducer) +
                 "\r\n/Author " + PdfTextString(InfoAuthor) + "\r\n/CreationDate (D:" + date + ")\r\n/Creator " +
                 PdfTextString(InfoCreator) + "\r\n/Keywords " + PdfTextString(InfoKeywords) + "\r\n/Subject " +
                 PdfTextString(InfoSubject) + "\r\n/Title " + PdfTextString(InfoTitle) + "\r\n/ModDate ()\r\n>>\r\nendobj\r\n";
  WriteObject();
}

void PDF_Print::PDFBeginContentStream() {
  const int16_t number = NextObject();
  ObjectBuffer = std::to_string(number) + " 0 obj\r\n<< /Length " + std::to_string(number + 1) + " 0 R\r\n >>\r\n";
  StreamHeadLength = static_cast<int32_t>(ObjectBuffer.size());
  ObjectBuffer += "stream\r\n";
  PageContent.clear();
  OpenContentObject();
}

// ---- pages ----

void PDF_Print::PDFEndPage() {
  PageSizeSlot = plat::CheckedNarrow<int16_t>(PageSizeSlot + 1LL);
  if (static_cast<int>(SlotWidths.size()) < PageSizeSlot) {
    SlotWidths.push_back(SlotWidths.back());
    SlotHeights.push_back(SlotHeights.back());
    SlotOrientations.push_back(SlotOrientations.back());
  }
}

void PDF_Print::PDFNewPage() {
  if (!OutputOpen) plat::Raise(plat::errObjectNotSet);
  // Each page carries the watermark once, drawn over its content as the page closes.
  if (WatermarkOn) PDFDrawWatermark();
  CurrentX = LeftMargin;
  CurrentY = TopMargin;
  LinkCount = 0;
  PageNumber = plat::CheckedNarrow<int16_t>(PageNumber + 1LL);

  const size_t length = CloseContentObject("endstream\r\nendobj\r\n%FIN_OBJ/%\r\n");

  const int16_t lengthObject = NextObject();
  ObjectBuffer = "%DEBUT_OBJ/%\r\n" + std::to_string(lengthObject) + " 0 obj\r\n" + std::to_string(length) +
                 "\r\nendobj\r\n%FIN_OBJ/%\r\n";
  WriteObject();

  const int16_t content = NextObject();
  ObjectBuffer = std::to_string(content) + " 0 obj\r\n<< /Length " + std::to_string(content + 1) + " 0 R\r\n >>\r\n";
  StreamHeadLength = static_cast<int32_t>(ObjectBuffer.size());
  ObjectBuffer += "stream\r\n";
  OpenContentObject();
  PageContent = "%DEBUT_OBJ/%\r\n";
}

int16_t PDF_Print::PDFPageNumber() const { return PageNumber; }
int16_t PDF_Print::PDFNbPage() const { return static_cast<int16_t>(PageContentObjects.size()); }

// ---- the end of the document ----

void PDF_Print::PDFEndContentStream() {
  const size_t length = CloseContentObject("endstream\r\nendobj\r\n");
  const int16_t lengthObject = NextObject();
  ObjectBuffer = std::to_string(lengthObject) + " 0 obj\r\n" + std::to_string(length) + "\r\nendobj\r\n";
  WriteObject();
}

void PDF_Print::PDFPutPages() {
  PagesObject = NextObject();
  ObjectBuffer = "%DEBUT_OBJ/%\r\n" + std::to_string(PagesObject) + " 0 obj\r\n<< /Type /Pages\r\n/Kids [\r\n";
  PageContentObjects.resize(PageNumber);
  PageWidths.resize(PageNumber);
  PageHeights.resize(PageNumber);
  PageHasLinks.resize(PageNumber, false);
  PageLinkCounts.resize(PageNumber, 0);
  LinkTable.resize(PageNumber);
  for (int page = 1; page <= PageNumber; ++page) {
    ObjectBuffer += std::to_string(PagesObject + 1 + ImageCount + page) + " 0 R\r\n";
    PageContentObjects[page - 1] = static_cast<int16_t>(2 * page);
    // Page i has the size of slot i; a page begun without PDFEndPage keeps the last size set.
    PageSizeCursor = static_cast<int16_t>(std::min<size_t>(page, SlotWidths.size()));
    PageWidths[page - 1] = SlotWidths[PageSizeCursor - 1];
    PageHeights[page - 1] = SlotHeights[PageSizeCursor - 1];
  }
  ObjectBuffer += "]\r\n/Count " + std::to_string(PageNumber) + "\r\n>>\r\nendobj\r\n";
  WriteObject();
}

void PDF_Print::PDFPutResources() {
  ResourcesObject = NextObject();
  ObjectBuffer = std::to_string(ResourcesObject) + " 0 obj\r\n<< /ProcSet [ /PDF /Text /ImageC]\r\n/XObject << \r\n";
  for (int image = 1; image <= ImageCount; ++image)
    ObjectBuffer += "/ImgJPEG" + std::to_string(image) + " " + std::to_string(ResourcesObject + image) + " 0 R\r\n";
  ObjectBuffer += ">>\r\n/Font << \r\n";
  for (int font = 1; font <= FontCount; ++font)
    ObjectBuffer += "/F" + std::to_string(font) + " " + std::to_string(FontObjects[font - 1]) + " 0 R \r\n";
  ObjectBuffer += ">>\r\n>>\r\nendobj\r\n";
  WriteObject();
}

std::string PDF_Print::AnnotationLine(int page) const {
  std::string line = "/Annots [";
  for (int link = 1; link <= PageLinkCounts[page - 1]; ++link) {
    const LinkRecord& r = LinkTable[page - 1][link - 1];
    line += "<</Type /Annot /Subtype /Link /Rect [" + PdfPlainNumber(r.X) + " " + PdfPlainNumber(r.Y) + " " +
            PdfPlainNumber(r.X + r.Width) + " " + PdfPlainNumber(r.Y - r.Height) + "] /Border [0 0 0] ";
    // A link without a target is a plain area: no action.
    line += r.Target.empty() ? ">>" : "/A <</S /URI /URI (" + PdfLiteral(r.Target) + ")>>>>";
    line += "\r\n";
  }
  return line + "]";
}

void PDF_Print::PDFPutPage(int page) {
  const int16_t number = NextObject();
  PageObjects.resize(std::max<size_t>(PageObjects.size(), page));
  PageObjects[page - 1] = number;
  ObjectBuffer = std::to_string(number) + " 0 obj\r\n<< /Type /Page\r\n/Parent " + std::to_string(PagesObject) +
                 " 0 R\r\n/MediaBox [ 0 0 " + PdfPlainNumber(PageWidths[page - 1]) + " " +
                 PdfPlainNumber(PageHeights[page - 1]) + "]\r\n/Resources " + std::to_string(ResourcesObject) +
                 " 0 R\r\n";
  if (PageHasLinks[page - 1]) ObjectBuffer += AnnotationLine(page) + "\r\n";
  ObjectBuffer += "/Contents " + std::to_string(PageContentObjects[page - 1]) + " 0 R\r\n>>\r\nendobj\r\n%FIN_OBJ/%\r\n";
  WriteObject();
  ++PageObjectCursor;
}

void PDF_Print::PDFPutCatalog() {
  CatalogObject = NextObject();
  ObjectBuffer = std::to_string(CatalogObject) + " 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages " +
                 std::to_string(PagesObject) + " 0 R\r\n";
  AppendCatalogOptions();
  ObjectBuffer += ">>\r\nendobj\r\n";
  WriteObject();
}

void PDF_Print::PDFPutXref() {
  const int objects = ObjectCount;
  NextObject();
  ObjectBuffer = "xref\r\n0 " + std::to_string(objects + 1) + "\r\n0000000000 65535 f\r\n";
  const int32_t xrefOffset = ByteOffset;
  PDFRecordOffset();
  for (int object = 1; object <= objects; ++object)
    ObjectBuffer += PDFPadOffset(ObjectOffsets[object - 1]) + " 00000 n\r\n";
  ObjectBuffer += "trailer\r\n<< /Size " + std::to_string(objects + 1) + "\r\n/Root " + std::to_string(CatalogObject) +
                  " 0 R\r\n/Info 1 0 R\r\n>>\r\nstartxref\r\n" + std::to_string(xrefOffset) + "\r\n";
  WriteLine(ObjectBuffer);
}

void PDF_Print::PDFEndDoc() {
  if (!OutputOpen) {
    if (OutputFailure) throw *OutputFailure;
    plat::Raise(plat::errObjectNotSet);
  }
  OutputFile();  // begun, and nothing lost
  if (WatermarkOn) PDFDrawWatermark();
  PDFEndContentStream();
  PDFPutFonts();
  PDFPutPages();
  PDFPutResources();
  for (int image = 1; image <= ImageCount; ++image) PDFPutImage(image);
  for (int page = 1; page <= PageNumber; ++page) PDFPutPage(page);
  PDFPutBookmarks();
  PDFPutCatalog();
  PDFPutXref();
  WriteLine("%%EOF");

  // The new file takes the old one's place only now that it is complete.
  FlushOutput();
  OutputFile().Commit();
  Output.reset();
  OutputOpen = false;
  Images.clear();
  ShowDocument();
}

// ---- after the file is written ----

void PDF_Print::PDFFindReader() { ReaderPath = plat::FindProgram("xdg-open"); }

void PDF_Print::ShowDocument() {
  if (ConfirmOn) plat::MsgBox("PDF file generated.", plat::vbOKOnly, "Generated PDF file - ZOR-PDF Print 1.0");
  if (!ViewOn) return;
  if (ReaderPath.empty()) PDFFindReader();
  std::error_code error;
  const std::string shown = std::filesystem::absolute(OutputPath, error).string();
  if (!ReaderPath.empty() && plat::StartDetached({ReaderPath, error ? OutputPath : shown})) return;
  plat::MsgBox("The PDF viewer program (xdg-open) is not installed on this PC.", plat::vbOKOnly);
}

}  // namespace bym
