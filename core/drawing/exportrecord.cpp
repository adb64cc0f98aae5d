#include "core/drawing/exportrecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/filestore.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {
namespace {

// The run-time error of a failure to create or write the record: a missing file here is a
// missing folder on the way to it.
int FileError(int error) {
  const int number = plat::FileErrorNumber(error);
  return number == plat::errFileNotFound ? plat::errPathNotFound : number;
}

[[noreturn]] void RaiseFileError(int error) { plat::Raise(FileError(error)); }

std::FILE* OpenStream(int fd) {
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    close(fd);
    RaiseFileError(error);
  }
  return file;
}

std::string NumberField(std::string text) { return text + " "; }

void RequireFinite(double value) {
  if (!std::isfinite(value)) plat::Raise(plat::errOverflow);
}

}  // namespace

// ---- lines ----------------------------------------------------------------------------------

ExportRecordLine::ExportRecordLine(std::string_view kind) { fields_.emplace_back(kind); }

ExportRecordLine& ExportRecordLine::Single(float value) {
  RequireFinite(value);
  fields_.push_back(NumberField(plat::Str(value)));
  return *this;
}

ExportRecordLine& ExportRecordLine::Double(double value) {
  RequireFinite(value);
  fields_.push_back(NumberField(plat::Str(value)));
  return *this;
}

void ExportRecordLine::CheckFinite(std::initializer_list<double> values) {
  for (double value : values) RequireFinite(value);
}

ExportRecordLine& ExportRecordLine::Long(int32_t value) {
  fields_.push_back(NumberField(plat::Str(static_cast<long long>(value))));
  return *this;
}

ExportRecordLine& ExportRecordLine::Integer(int16_t value) {
  fields_.push_back(NumberField(plat::Str(static_cast<long long>(value))));
  return *this;
}

ExportRecordLine& ExportRecordLine::Text(std::string_view text) {
  std::string clean(text);
  for (char& c : clean) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  fields_.push_back(std::move(clean));
  return *this;
}

std::string ExportRecordLine::ToString() const {
  std::string out;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) out += '\t';
    out += fields_[i];
  }
  return out;
}

ExportRecordLine ExportRecordLine::Parse(std::string_view line) {
  ExportRecordLine parsed;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    parsed.fields_.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return parsed;
}

std::string ExportRecordLine::Field(size_t number) const {
  if (number < 1 || number > fields_.size()) return {};
  return fields_[number - 1];
}

double ExportRecordLine::Number(size_t number) const { return plat::Val(Field(number)); }

// ---- file -----------------------------------------------------------------------------------

std::string ExportRecordFile::DefaultPath() { return plat::JoinPath(plat::UserTempFolder(), kFileName); }

ExportRecordFile::ExportRecordFile(std::string path, std::FILE* file, bool own)
    : path_(std::move(path)), file_(file), own_(own) {}

std::unique_ptr<ExportRecordFile> ExportRecordFile::Open(const std::string& path) {
  // A fresh file every time: whatever lay there before (an old record, a link) is not written
  // through.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) RaiseFileError(errno);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) RaiseFileError(errno);
  return std::unique_ptr<ExportRecordFile>(new ExportRecordFile(path, OpenStream(fd), false));
}

std::unique_ptr<ExportRecordFile> ExportRecordFile::OpenOwn() {
  // mkstemps makes the name unique and the file new (never through a link) and private.
  std::string name = plat::JoinPath(plat::UserTempFolder(), "EXPORT-XXXXXX.TMP");
  const int fd = mkostemps(name.data(), 4, O_CLOEXEC);
  if (fd < 0) RaiseFileError(errno);
  return std::unique_ptr<ExportRecordFile>(new ExportRecordFile(name, OpenStream(fd), true));
}

ExportRecordFile::~ExportRecordFile() {
  if (file_) std::fclose(file_);
  if (own_ && std::rename(path_.c_str(), DefaultPath().c_str()) != 0) unlink(path_.c_str());
}

void ExportRecordFile::AppendLine(const ExportRecordLine& line) {
  if (!file_) plat::Raise(plat::errBadFileNameOrNumber);
  if (failure_ != 0) return;
  const std::string text = line.ToString() + "\r\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failure_ = FileError(errno == 0 ? EIO : errno);
}

void ExportRecordFile::Close() {
  if (!file_) return;
  std::FILE* file = file_;
  file_ = nullptr;
  const int closing = std::fclose(file) != 0 ? FileError(errno) : 0;
  const int failure = failure_ != 0 ? failure_ : closing;
  failure_ = 0;
  if (failure != 0) plat::Raise(failure);
}

void ExportRecordFile::Remove() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  own_ = false;
  if (unlink(path_.c_str()) != 0 && errno != ENOENT) RaiseFileError(errno);
}

// ---- reader ---------------------------------------------------------------------------------

ExportRecordReader::ExportRecordReader(const std::string& path) {
  plat::CheckRegularFile(path);  // a pipe of that name is refused, not waited on
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) {
    if (errno == ENOENT) plat::Raise(plat::errFileNotFound);
    RaiseFileError(errno);
  }
}

ExportRecordReader::~ExportRecordReader() {
  if (file_) std::fclose(file_);
}

bool ExportRecordReader::ReadLine(ExportRecordLine& line) {
  std::string text;
  int c = std::fgetc(file_);
  if (c == EOF) return false;
  // A line ends at CR LF, CR or LF.
  while (c != EOF && c != '\r' && c != '\n') {
    text.push_back(static_cast<char>(c));
    c = std::fgetc(file_);
  }
  if (c == '\r') {
    const int next = std::fgetc(file_);
    if (next != '\n' && next != EOF) std::ungetc(next, file_);
  }
  line = ExportRecordLine::Parse(text);
  return true;
}

std::vector<ExportRecordLine> ExportRecordReader::ReadAll(const std::string& path) {
  ExportRecordReader reader(path);
  std::vector<ExportRecordLine> lines;
  ExportRecordLine line("");
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

}  // namespace bym
