#include "platform/pdffiledocument.h"

#include <QPrinter>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

[[noreturn]] void RaiseFileError(int systemError) { Raise(FileErrorNumber(systemError)); }

// Reads `length` bytes at `offset`, fewer only at the end of the file.
std::string ReadAt(int fd, off_t offset, size_t length) {
  std::string bytes(length, '\0');
  size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd, bytes.data() + got, length - got, offset + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// Whether the PDF document of `size` bytes in `fd` was written to its end: its last line is
// "%%EOF", after "startxref" and the offset of its cross-reference table, and that table is
// there. A document that lost bytes on the way lacks its end, or has its table elsewhere.
bool IsWholePdf(int fd, off_t size) {
  constexpr size_t kTail = 1024;
  const off_t tailStart = std::max<off_t>(0, size - static_cast<off_t>(kTail));
  std::string tail = ReadAt(fd, tailStart, static_cast<size_t>(size - tailStart));
  while (!tail.empty() && IsBlank(tail.back())) tail.pop_back();
  if (!tail.ends_with("%%EOF")) return false;
  const size_t keyword = tail.rfind("startxref");
  if (keyword == std::string::npos) return false;
  size_t at = keyword + std::strlen("startxref");
  while (at < tail.size() && IsBlank(tail[at])) ++at;
  off_t offset = 0;
  size_t digits = 0;
  for (; at < tail.size() && tail[at] >= '0' && tail[at] <= '9' && digits < 18; ++at, ++digits)
    offset = offset * 10 + (tail[at] - '0');
  if (digits == 0) return false;
  while (at < tail.size() && IsBlank(tail[at])) ++at;
  if (at != tail.size() - std::strlen("%%EOF")) return false;
  return offset < size && ReadAt(fd, offset, 4) == "xref";
}

}  // namespace

PdfFileDocument::PdfFileDocument(QPrinter& printer) {
  fd_ = ::memfd_create("baymora-print", MFD_CLOEXEC);
  if (fd_ < 0) RaiseFileError(errno);
  // Qt's PDF engine keeps a failed write for all its later documents, which come out empty: each
  // document gets an engine of its own. A printer makes itself a new one, with its settings, when
  // its PDF version changes.
  const QPrinter::PdfVersion version = printer.pdfVersion();
  printer.setPdfVersion(version == QPrinter::PdfVersion_1_4 ? QPrinter::PdfVersion_1_6 : QPrinter::PdfVersion_1_4);
  printer.setPdfVersion(version);
  // Qt opens the file by its name: the system's name of our descriptor opens the same file.
  printer.setOutputFileName(QString::fromStdString("/proc/self/fd/" + std::to_string(fd_)));
}

PdfFileDocument::~PdfFileDocument() {
  if (fd_ >= 0) ::close(fd_);
}

void PdfFileDocument::Save(const std::string& path) const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) RaiseFileError(errno);
  if (!IsWholePdf(fd_, st.st_size)) Raise(errDiskFull);
  ReplaceFileWith(path, [&](int out) {
    constexpr size_t kPiece = 1 << 16;
    for (off_t offset = 0; offset < st.st_size;) {
      const std::string piece = ReadAt(fd_, offset, static_cast<size_t>(std::min<off_t>(kPiece, st.st_size - offset)));
      if (piece.empty()) Raise(errDeviceIO);
      WriteAll(out, piece);
      offset += static_cast<off_t>(piece.size());
    }
  });
}

void PrintWhole(QPrinter& printer, const std::function<void()>& print) {
  const QString path = printer.outputFileName();
  if (printer.outputFormat() != QPrinter::PdfFormat || path.isEmpty()) {
    print();
    return;
  }
  struct KeepName {
    QPrinter& printer;
    const QString& path;
    ~KeepName() { printer.setOutputFileName(path); }
  };
  const KeepName keep{printer, path};
  const PdfFileDocument document(printer);
  print();
  document.Save(path.toStdString());
}

}  // namespace plat
