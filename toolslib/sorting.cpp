// Sorting: a caller's array of texts in memory, with a parallel array of tags carried along, and
// the fixed-length records of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/safearray.h"
#include "toolslib/libsupport.h"
#include "toolslib/middlepivotsort.h"
#include "toolslib/recordsort.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

constexpr const char* kSortCaption = "ZORYLTTOOLS01.DLL";

// Keys compare byte by byte as unsigned values; a key that is the beginning of the other sorts
// first.
int CompareBytes(std::string_view a, std::string_view b, bool foldCase) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (foldCase) {
      if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
      if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The part of a text that is its key, by the caller's columns (counted from 1).
struct KeyColumns {
  bool whole = true;
  size_t start = 0, length = 0;
  std::string_view Of(std::string_view text) const {
    if (whole) return text;
    if (start >= text.size()) return {};
    return text.substr(start, length);
  }
};

// Nothing is sorted for columns that cannot form a range.
bool ColumnsFormARange(int first, int last, KeyColumns& columns) {
  if (last < 0) return false;
  if (last > 0 && (first < 0 || last < first - 1)) return false;
  if (first == 0 || last == 0) return true;
  columns.whole = false;
  columns.start = static_cast<size_t>(first - 1);
  columns.length = static_cast<size_t>(last - first + 1);
  return true;
}

bool IsVector(const plat::SAFEARRAY* array, uint32_t elementSize) {
  return array && array->cDims == 1 && array->cbElements == elementSize &&
         (array->pvData || array->rgsabound[0].cElements == 0);
}

void SortString(plat::SAFEARRAY** textsArgument, int first, int last, plat::SAFEARRAY** tagsArgument, bool ascending,
                bool ignoreCase) {
  plat::SAFEARRAY* texts = textsArgument ? *textsArgument : nullptr;
  plat::SAFEARRAY* tags = tagsArgument ? *tagsArgument : nullptr;
  // Anything but two one-dimensional arrays of the right element types would be read as
  // something it is not.
  if (!IsVector(texts, sizeof(plat::BSTR)) || !IsVector(tags, sizeof(int32_t))) {
    Message("SortString error - the texts and the tags must be one-dimensional arrays", kSortCaption);
    return;
  }
  const plat::SafeArrayBound a = texts->rgsabound[0], b = tags->rgsabound[0];
  if (a.lLbound != b.lLbound) {
    Message("SortString error - Lower Boudaries are not equal", kSortCaption);
    return;
  }
  if (a.cElements != b.cElements) {
    Message("SortString error - Upper Boundaries are not equal", kSortCaption);
    return;
  }
  KeyColumns columns;
  if (!ColumnsFormARange(first, last, columns)) return;
  auto* text = static_cast<plat::BSTR*>(texts->pvData);
  auto* tag = static_cast<int32_t*>(tags->pvData);
  const auto keyAt = [&](int64_t k) { return columns.Of(plat::BStrView(text[k])); };
  MiddlePivotSort(
      0, static_cast<int64_t>(a.cElements) - 1, ascending, [&](int64_t k) { return std::string(keyAt(k)); },
      [&](int64_t k, const std::string& pivot) { return CompareBytes(keyAt(k), pivot, ignoreCase); },
      [&](int64_t i, int64_t j) {
        std::swap(text[i], text[j]);
        std::swap(tag[i], tag[j]);
      });
}

void QuikSort(const std::string& fileName, int32_t recordLength, bool ascending, int32_t count) {
  const auto report = [&](const std::string& what) {
    Message("QuikSort error - " + what + " - " + fileName, kSortCaption);
  };
  if (recordLength <= 0) {
    report("the record length must be 1 or more");
    return;
  }
  try {
    // Opened for writing too, though only its copy is written: a file the user may not change
    // is refused here rather than replaced.
    plat::CheckRegularFile(fileName);
    const Descriptor source(::open(fileName.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (source.get() < 0) plat::Raise(plat::FileErrorNumber(errno));
    struct stat st {};
    if (::fstat(source.get(), &st) != 0) plat::Raise(plat::FileErrorNumber(errno));
    if (!S_ISREG(st.st_mode)) plat::Raise(plat::errPathFileAccess);
    // A count beyond the whole records of the file would read and write past its end.
    const int64_t records = std::min<int64_t>(count, st.st_size / recordLength);
    if (records <= 1) return;
    // The sorted records go into a copy beside the file, followed by what stands behind them,
    // and the copy then takes the file's place: a failure at any point leaves the file as it was,
    // and the file never changes its size.
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    plat::ReplaceFileWith(fileName, [&](int fd) {
      recordsort::SortRecords(source.get(), fd, records, recordLength, ascending, recordsort::kMemoryBound,
                              folder.empty() ? "." : folder);
      recordsort::CopyRange(source.get(), fd, records * recordLength, st.st_size);
    });
  } catch (const plat::RuntimeError& e) {
    report(e.description());
  }
}

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

void SORTSTRING(plat::SAFEARRAY** texts, const int16_t* firstColumn, const int16_t* lastColumn, plat::SAFEARRAY** tags,
                const int16_t* ascending, const int16_t* ignoreCase) {
  Guarded([&] {
    SortString(texts, Value(firstColumn), Value(lastColumn), tags, Value(ascending) != 0, Value(ignoreCase) != 0);
  });
}

void QUIKSORT(plat::BSTR* fileName, const int32_t* recordLength, const int16_t* ascending, const int32_t* count) {
  Guarded([&] { QuikSort(std::string(Text(fileName)), Value(recordLength), Value(ascending) != 0, Value(count)); });
}

}  // extern "C"
