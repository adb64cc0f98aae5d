#include "core/drawing/exportrecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/filereading.h"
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

void RequireFinite(double value) {
  if (!std::isfinite(value)) plat::Raise(plat::errOverflow);
}

}  // namespace

// ---- lines ----------------------------------------------------------------------------------

ExportRecordLine::ExportRecordLine(std::string_view kind) : kind_(kind), text_(kind) {}

ExportRecordLine& ExportRecordLine::Single(float value) {
  RequireFinite(value);
  text_ += '\t';
  plat::AppendStr(text_, value);
  text_ += ' ';
  return *this;
}

ExportRecordLine& ExportRecordLine::Double(double value) {
  RequireFinite(value);
  text_ += '\t';
  plat::AppendStr(text_, value);
  text_ += ' ';
  return *this;
}

void ExportRecordLine::CheckFinite(std::initializer_list<double> values) {
  for (double value : values) RequireFinite(value);
}

ExportRecordLine& ExportRecordLine::Long(int32_t value) {
  text_ += '\t';
  text_ += plat::Str(static_cast<long long>(value));
  text_ += ' ';
  return *this;
}

ExportRecordLine& ExportRecordLine::Integer(int16_t value) {
  text_ += '\t';
  text_ += plat::Str(static_cast<long long>(value));
  text_ += ' ';
  return *this;
}

ExportRecordLine& ExportRecordLine::Text(std::string_view text) {
  text_ += '\t';
  const size_t start = text_.size();
  text_ += text;
  for (size_t i = start; i < text_.size(); ++i) {
    if (text_[i] == '\t' || text_[i] == '\r' || text_[i] == '\n') text_[i] = ' ';
  }
  return *this;
}

void ExportRecordLine::Assign(std::string_view line) {
  text_.assign(line);
  kind_.assign(line.substr(0, line.find('\t')));
}

ExportRecordLine ExportRecordLine::Parse(std::string_view line) {
  ExportRecordLine parsed;
  parsed.Assign(line);
  return parsed;
}

size_t ExportRecordLine::FieldCount() const {
  return 1 + static_cast<size_t>(std::count(text_.begin(), text_.end(), '\t'));
}

std::string_view ExportRecordLine::FieldView(size_t number) const {
  if (number < 1) return {};
  const std::string_view text = text_;
  size_t start = 0;
  for (size_t field = 1; field < number; ++field) {
    const size_t tab = text.find('\t', start);
    if (tab == std::string_view::npos) return {};
    start = tab + 1;
  }
  return text.substr(start, text.find('\t', start) - start);
}

double ExportRecordLine::Number(size_t number) const { return plat::Val(FieldView(number)); }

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
  if (file_ && std::fclose(file_) != 0) failure_ = FileError(errno);
  if (!own_) return;
  // Only a whole record takes the place of the last export's record; one cut short by a full
  // disk goes, and gives its room back.
  const std::string last = (std::filesystem::path(path_).parent_path() / kFileName).string();
  if (failure_ != 0 || broken_ || std::rename(path_.c_str(), last.c_str()) != 0) unlink(path_.c_str());
}

void ExportRecordFile::AppendLine(const ExportRecordLine& line) {
  if (!file_) plat::Raise(plat::errBadFileNameOrNumber);
  if (failure_ != 0) return;
  const std::string_view text = line.Text();
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fwrite("\r\n", 1, 2, file_) != 2)
    failure_ = FileError(errno == 0 ? EIO : errno);
}

void ExportRecordFile::Close() {
  if (!file_) return;
  std::FILE* file = file_;
  file_ = nullptr;
  const int closing = std::fclose(file) != 0 ? FileError(errno) : 0;
  const int failure = failure_ != 0 ? failure_ : closing;
  failure_ = 0;
  if (failure == 0) return;
  broken_ = true;
  // The record lies in a folder of its own (the temporary folder), not where the export's file
  // goes: a full disk there is told as that folder's.
  plat::Raise(failure, "the export record in " + std::filesystem::path(path_).parent_path().string() +
                           " could not be written: " + plat::ErrorDescription(failure));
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

namespace {
constexpr size_t kReadSize = 1 << 16;
}  // namespace

ExportRecordReader::ExportRecordReader(const std::string& path) {
  plat::CheckRegularFile(path);  // a pipe of that name is refused, not waited on
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    if (errno == ENOENT) plat::Raise(plat::errFileNotFound);
    RaiseFileError(errno);
  }
  buffer_.resize(kReadSize);
}

ExportRecordReader::~ExportRecordReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool ExportRecordReader::Fill() {
  if (atEnd_) return false;
  // What is left unread moves to the front; a line longer than the buffer makes it grow.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) plat::Raise(plat::errDeviceIO);
    if (got == 0) {
      atEnd_ = true;
      return false;
    }
    end_ += static_cast<size_t>(got);
    return true;
  }
}

bool ExportRecordReader::ReadLine(ExportRecordLine& line) {
  // A line ends at CR LF, CR or LF.
  if (skipLineFeed_) {
    if (begin_ == end_) Fill();
    if (begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
    skipLineFeed_ = false;
  }
  size_t scanned = begin_;
  for (;;) {
    const char* const data = buffer_.data();
    // The first LF, then a CR before it.
    const char* stop = static_cast<const char*>(std::memchr(data + scanned, '\n', end_ - scanned));
    const char* last = stop ? stop : data + end_;
    if (const void* cr = std::memchr(data + scanned, '\r', static_cast<size_t>(last - (data + scanned)))) {
      stop = static_cast<const char*>(cr);
    }
    if (stop) {
      const size_t at = static_cast<size_t>(stop - data);
      line.Assign(std::string_view(data + begin_, at - begin_));
      begin_ = at + 1;
      if (*stop == '\r') {
        if (begin_ < end_) {
          if (data[begin_] == '\n') ++begin_;
        } else {
          skipLineFeed_ = true;
        }
      }
      return true;
    }
    const size_t unread = end_ - begin_;
    if (!Fill()) break;
    scanned = begin_ + unread;
  }
  if (begin_ == end_) return false;
  // The last line, without a line end.
  line.Assign(std::string_view(buffer_.data() + begin_, end_ - begin_));
  begin_ = end_;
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
