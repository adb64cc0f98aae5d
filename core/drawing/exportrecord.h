#pragma once
// The export record: while a view is redrawn for an export, the drawing's scale and size and
// then one line per drawn shape go into a text file of that export's own, which the export
// replay reads back into a DXF or PDF drawing and which then stays as "EXPORT.TMP". A line is
// its kind and its fields joined by TAB, ending in CR LF. A number field is the number as the
// program writes numbers (a blank or "-", "." as the decimal point whatever the locale, exponent
// form for very large or small magnitudes) followed by one blank, so every number field has a
// blank on each side.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bym {

// A text's line ("T") holds the height of its font's line, and the replays draw the text at the
// size that line stands for. The views write in Arial or a font of its metrics (Helvetica, which
// a PDF replay writes in, among them), whose line is 1.117 of the font's size.
inline constexpr double kTextLinePerSize = (1854.0 + 434.0) / 2048;

class ExportRecordLine {
public:
  explicit ExportRecordLine(std::string_view kind);

  // Number fields. A value that is not finite raises run-time error 6, as its conversion to a
  // device position would: the record only ever holds numbers it can read back.
  ExportRecordLine& Single(float value);
  ExportRecordLine& Double(double value);
  ExportRecordLine& Long(int32_t value);
  ExportRecordLine& Integer(int16_t value);
  // A text field. TAB, CR and LF become blanks, so a text cannot split its line or add one.
  ExportRecordLine& Text(std::string_view text);

  // The number fields' check alone, for a shape drawn while no record is written: a value that
  // is not finite raises run-time error 6 whether or not its line is made.
  static void CheckFinite(std::initializer_list<double> values);

  // The fields joined by TAB, without the line end.
  std::string ToString() const { return text_; }
  std::string_view Text() const { return text_; }

  // Reading: the fields of a line (without its line end), numbered from 1 as the record's
  // readers count them; field 1 is the kind. The line is kept whole and its fields are found
  // in it when they are asked for.
  static ExportRecordLine Parse(std::string_view line);
  const std::string& Kind() const { return kind_; }
  size_t FieldCount() const;
  // "" for a field the line does not have.
  std::string Field(size_t number) const { return std::string(FieldView(number)); }
  std::string_view FieldView(size_t number) const;
  // The field read as a number: leading blanks skipped, "." as the decimal point, exponents
  // honoured; 0 for an empty field or a missing one.
  double Number(size_t number) const;

private:
  friend class ExportRecordReader;
  ExportRecordLine() = default;
  // Takes `line` as its text, keeping the memory it has.
  void Assign(std::string_view line);
  std::string kind_;
  std::string text_;
};

// The record file being written.
class ExportRecordFile {
public:
  static constexpr const char* kFileName = "EXPORT.TMP";
  // "EXPORT.TMP" in the user's private temporary folder: the record of the last export.
  static std::string DefaultPath();

  // Creates the file anew and empty, readable and writable by this user only and never through
  // a link. A failure raises the matching run-time error (75 "Path/File access error", 76 "Path
  // not found", ...).
  static std::unique_ptr<ExportRecordFile> Open(const std::string& path = DefaultPath());
  // A record of one export's own: a new file in the user's private temporary folder under a
  // name no other export uses, so that exports running at the same time (two programs, or the
  // program and a tool) never write into or read from each other's record. When the object
  // ends, the file becomes "EXPORT.TMP" there, the record of the last export, replacing the one
  // before, unless a write failed. Failures raise as Open's do.
  static std::unique_ptr<ExportRecordFile> OpenOwn();
  ~ExportRecordFile();
  ExportRecordFile(const ExportRecordFile&) = delete;
  ExportRecordFile& operator=(const ExportRecordFile&) = delete;

  // Appends one line and its CR LF. A write that fails (a full disk) ends the writing there:
  // the lines after it are not written, and Close reports the failure, once, however many
  // shapes the drawing still draws.
  void AppendLine(const ExportRecordLine& line);
  // Ends the writing (the file stays). Raises the failure of a write before it, or of the
  // closing itself: run-time error 61 "Disk full" or 57 "Device I/O error", described as the
  // record's ("the export record in /tmp/baymora-0 could not be written: Disk full"). A record
  // of its own that failed so is removed when the object ends, and the last export's record
  // stays. Nothing when it is closed already.
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Closes the file and deletes it.
  void Remove();

private:
  ExportRecordFile(std::string path, std::FILE* file, bool own);
  std::string path_;
  std::FILE* file_;
  bool own_;
  int failure_ = 0;  // the run-time error of the first failed write, 0 for none
  bool broken_ = false;  // a failure was raised: the file does not hold the whole drawing
};

// Reads a record file line by line, through a buffer of its own.
class ExportRecordReader {
public:
  // A missing file raises run-time error 53 "File not found".
  explicit ExportRecordReader(const std::string& path);
  ~ExportRecordReader();
  ExportRecordReader(const ExportRecordReader&) = delete;
  ExportRecordReader& operator=(const ExportRecordReader&) = delete;

  // The next line; false at the end of the file. An empty line reads as a line of kind "".
  // A line read into the same object again reuses its memory. A failure to read raises run-time
  // error 57 "Device I/O error".
  bool ReadLine(ExportRecordLine& line);

  // Every line of a file.
  static std::vector<ExportRecordLine> ReadAll(const std::string& path);

private:
  // Reads more of the file behind what is left unread; false at its end.
  bool Fill();
  int fd_ = -1;
  std::vector<char> buffer_;
  size_t begin_ = 0;  // the unread part of the buffer
  size_t end_ = 0;
  bool atEnd_ = false;
  bool skipLineFeed_ = false;  // the last line ended with a CR at the end of the buffer
};

}  // namespace bym
