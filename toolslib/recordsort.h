#pragma once
// Sorting the fixed-length records at the start of one file into another: in memory when they fit
// a bound, otherwise in sorted runs of that size that are then merged, so a file larger than
// memory sorts too, and every record is read and written a few times, never once per comparison.
// Records compare as unsigned bytes over their whole length, so records that compare equal are
// the same bytes and the order among them changes nothing in the file; the sort is free to be one
// whose worst case is n log n.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <string>
#include <vector>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/runtimeerror.h"

namespace zortools::recordsort {

// Records sorted in memory at once: the file's bytes and an index of four bytes per record.
inline constexpr size_t kMemoryBound = 64u << 20;

inline void ReadAt(int fd, char* into, size_t size, int64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, into + done, size - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) plat::Raise(plat::FileErrorNumber(errno));
    if (got == 0) plat::Raise(plat::errInputPastEnd);
    done += static_cast<size_t>(got);
  }
}

inline void WriteAt(int fd, const char* from, size_t size, int64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t put = ::pwrite(fd, from + done, size - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) plat::Raise(plat::FileErrorNumber(errno));
    done += static_cast<size_t>(put);
  }
}

// Copies the bytes from `offset` to `end` of one file to the same place in the other.
inline void CopyRange(int from, int to, int64_t offset, int64_t end) {
  std::vector<char> buffer(1u << 16);
  while (offset < end) {
    const size_t size = static_cast<size_t>(std::min<int64_t>(end - offset, static_cast<int64_t>(buffer.size())));
    ReadAt(from, buffer.data(), size, offset);
    WriteAt(to, buffer.data(), size, offset);
    offset += static_cast<int64_t>(size);
  }
}

// Whether record a sorts before record b.
class Before {
public:
  Before(size_t length, bool ascending) : length_(length), ascending_(ascending) {}
  bool operator()(const char* a, const char* b) const {
    const int c = std::memcmp(a, b, length_);
    return ascending_ ? c < 0 : c > 0;
  }

private:
  size_t length_;
  bool ascending_;
};

// Writes the `count` records held in `records` to `fd` from `offset` on, in sorted order.
inline void WriteSorted(const std::vector<char>& records, size_t count, size_t length, const Before& before, int fd,
                        int64_t offset) {
  std::vector<uint32_t> order(count);
  for (size_t k = 0; k < count; ++k) order[k] = static_cast<uint32_t>(k);
  const char* base = records.data();
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return before(base + size_t{a} * length, base + size_t{b} * length); });
  std::vector<char> out;
  out.reserve(std::min<size_t>(count * length, 1u << 20));
  for (const uint32_t k : order) {
    out.insert(out.end(), base + size_t{k} * length, base + (size_t{k} + 1) * length);
    if (out.size() >= (1u << 20)) {
      WriteAt(fd, out.data(), out.size(), offset);
      offset += static_cast<int64_t>(out.size());
      out.clear();
    }
  }
  WriteAt(fd, out.data(), out.size(), offset);
}

// An unnamed file in `folder` for the sorted runs: it is gone when it is closed, also when the
// program is killed.
class ScratchFile {
public:
  explicit ScratchFile(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      // A file system without unnamed files: a named one, unlinked at once.
      std::string name = folder + "/.quiksort-XXXXXX";
      fd_ = ::mkostemp(name.data(), O_CLOEXEC);
      if (fd_ >= 0) ::unlink(name.c_str());
    }
    if (fd_ < 0) plat::Raise(plat::FileErrorNumber(errno));
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() { ::close(fd_); }
  int get() const { return fd_; }

private:
  int fd_ = -1;
};

// One sorted run of the scratch file, read a buffer at a time.
struct Run {
  int64_t next = 0;  // offset of the next record not yet in the buffer
  int64_t end = 0;
  std::vector<char> buffer;
  size_t at = 0, held = 0;  // the current record's offset in the buffer; the bytes held

  // False when the run is used up.
  bool Fill(int fd) {
    at = 0;
    held = static_cast<size_t>(std::min<int64_t>(end - next, static_cast<int64_t>(buffer.size())));
    if (held == 0) return false;
    ReadAt(fd, buffer.data(), held, next);
    next += static_cast<int64_t>(held);
    return true;
  }
  const char* Current() const { return buffer.data() + at; }
};

// Sorts records 0 to count - 1 of `source` (each `length` bytes) into the same places of `target`.
// Within `memoryBound` bytes they are sorted in memory; beyond it in runs of that size, kept in an
// unnamed file in `scratchFolder` and merged. Raises a run-time error when a file cannot be read
// or written.
inline void SortRecords(int source, int target, int64_t count, int64_t length, bool ascending, size_t memoryBound,
                        const std::string& scratchFolder) {
  if (count <= 0 || length <= 0) return;
  const auto len = static_cast<size_t>(length);
  const Before before(len, ascending);
  // Records per run, with their index; at least one, and few enough to number in 32 bits.
  const auto perRun = static_cast<int64_t>(std::clamp<size_t>(memoryBound / (len + sizeof(uint32_t)), 1, UINT32_MAX));
  std::vector<char> records;
  if (count <= perRun) {
    records.resize(static_cast<size_t>(count) * len);
    ReadAt(source, records.data(), records.size(), 0);
    WriteSorted(records, static_cast<size_t>(count), len, before, target, 0);
    return;
  }

  const ScratchFile scratch(scratchFolder);
  std::vector<Run> runs;
  for (int64_t first = 0; first < count; first += perRun) {
    const int64_t n = std::min(perRun, count - first);
    records.resize(static_cast<size_t>(n) * len);
    ReadAt(source, records.data(), records.size(), first * length);
    WriteSorted(records, static_cast<size_t>(n), len, before, scratch.get(), first * length);
    Run run;
    run.next = first * length;
    run.end = (first + n) * length;
    runs.push_back(std::move(run));
  }
  std::vector<char>().swap(records);

  // The bound is shared by the runs' buffers and the output's, each a whole number of records.
  const size_t share = std::max<size_t>(len, memoryBound / (runs.size() + 1) / len * len);
  std::vector<size_t> heap;  // runs by their current record, the first to go at the top
  const auto later = [&](size_t a, size_t b) { return before(runs[b].Current(), runs[a].Current()); };
  for (size_t r = 0; r < runs.size(); ++r) {
    runs[r].buffer.resize(share);
    if (runs[r].Fill(scratch.get())) heap.push_back(r);
  }
  std::make_heap(heap.begin(), heap.end(), later);
  std::vector<char> out;
  out.reserve(share);
  int64_t written = 0;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    Run& run = runs[heap.back()];
    out.insert(out.end(), run.Current(), run.Current() + len);
    if (out.size() + len > share) {
      WriteAt(target, out.data(), out.size(), written);
      written += static_cast<int64_t>(out.size());
      out.clear();
    }
    run.at += len;
    if (run.at < run.held || run.Fill(scratch.get())) {
      std::push_heap(heap.begin(), heap.end(), later);
    } else {
      heap.pop_back();
    }
  }
  WriteAt(target, out.data(), out.size(), written);
}

}  // namespace zortools::recordsort
