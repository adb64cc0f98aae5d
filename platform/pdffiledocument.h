#pragma once
// A PDF file that Qt's printer writes. Qt writes a document straight into its file and says
// nothing of a write that failed, so a full disk left half a document where a good file was.
// Here Qt writes the document into memory; once it has ended, it is checked whole and written
// to its file as every file of the program is (ReplaceFile in platform/runtime/filereplacement.h): in
// place of the old file only when all of it was written, with the mode an exported file gets,
// through a link to the file the link names, and never onto anything but a regular file its
// user may write.
#include <functional>
#include <string>

class QPrinter;

namespace plat {

class PdfFileDocument {
public:
  // Points `printer` (writing PDF) at a new document in memory, for its next painter. Raises
  // what making a file raises.
  explicit PdfFileDocument(QPrinter& printer);
  ~PdfFileDocument();
  PdfFileDocument(const PdfFileDocument&) = delete;
  PdfFileDocument& operator=(const PdfFileDocument&) = delete;

  // Once the printer's painter has ended: writes the document as the whole of `path`. Raises 61
  // "Disk full" for a document Qt could not write whole (its memory counts against the file size
  // limit), and what writing the file raises (70 "Permission denied", 61, 75, 76); then `path` is
  // as it was and nothing is left beside it. May be called again, once the cause is mended.
  void Save(const std::string& path) const;

private:
  int fd_ = -1;
};

// Prints onto `printer` by `print`, which paints one whole document. When the printer writes a
// PDF file, the document is written as a PdfFileDocument to the printer's file, and a failure
// raises as its Save does; the printer keeps its file name.
void PrintWhole(QPrinter& printer, const std::function<void()>& print);

}  // namespace plat
