// Sorting through the binding: texts with their tags in memory, and the records of a file, which
// is replaced by its sorted copy and never grows, shrinks or half-changes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/toolsbinding.h"
#include "tests/support/testsupport.h"
#include "tests/toolslib/boxesduring.h"
#include "toolslib/recordsort.h"

namespace bym {
namespace {

using test::BoxesDuring;
using Texts = std::vector<std::string>;
using Tags = std::vector<int32_t>;

// The title every box from SORTSTRING and QUIKSORT carries.
constexpr const char* kSortCaption = "ZORYLTTOOLS01.DLL";

TEST(ToolsSortString, OrdersByTheKeyAndCarriesTheTags) {
  struct Case {
    const char* name;
    Texts texts;
    int16_t first, last, ascending, ignoreCase;
    Texts expected;
  };
  // Columns count from 1, so columns 2 to 3 of "x20" are "20"; a text shorter than the first
  // column has the empty key, which sorts first; folding maps to capitals, so a and B become A and
  // B, below _ at 5F, giving a, B, _ where small letters would put _ first.
  const Case cases[] = {
      {"bytes as they are", {"b", "A", "a"}, 0, 0, -1, 0, {"A", "a", "b"}},
      {"descending", {"b", "A", "a"}, 0, 0, 0, 0, {"b", "a", "A"}},
      {"columns 2 to 3", {"x20", "y10", "z15"}, 2, 3, 1, 0, {"y10", "z15", "x20"}},
      {"a prefix first", {"ABC", "AB", "B"}, 0, 0, 1, 0, {"AB", "ABC", "B"}},
      {"a prefix last when descending", {"AB", "ABC", "B"}, 0, 0, 0, 0, {"B", "ABC", "AB"}},
      {"bytes above 127 after ASCII", {"\xE9", "z", "\x01"}, 0, 0, 1, 0, {"\x01", "z", "\xE9"}},
      {"only a to z fold", {"_", "a", "B"}, 0, 0, 1, 1, {"a", "B", "_"}},
      {"column past the end of a text", {"abc", "b", "abd"}, 3, 3, 1, 0, {"b", "abc", "abd"}},
      {"one column, the last", {"q1", "p3", "r2"}, 2, 0, 1, 0, {"p3", "q1", "r2"}},  // either column 0: whole text
      {"an empty text", {"b", "", "a"}, 0, 0, 1, 0, {"", "a", "b"}},
      {"nothing to sort", {}, 0, 0, 1, 0, {}},
      // columns that cannot form a range sort nothing
      {"negative last column", {"b", "a"}, 1, -1, 1, 0, {"b", "a"}},
      {"negative first column", {"b", "a"}, -1, 2, 1, 0, {"b", "a"}},
      {"last before first - 1", {"b", "a"}, 5, 3, 1, 0, {"b", "a"}},
  };
  for (const Case& c : cases) {
    Texts texts = c.texts;
    Tags tags;
    // Tags start at 100 in the original order, so each tag minus 100 is the original index of the
    // text it belongs to.
    for (size_t k = 0; k < texts.size(); ++k) tags.push_back(static_cast<int32_t>(100 + k));
    // Arguments are texts, their lower bound, first and last key column, tags, their lower bound,
    // ascending and ignore case; -1 and 1 both ascend, 0 descends.
    SORTSTRING(texts, 1, c.first, c.last, tags, 1, c.ascending, c.ignoreCase);
    EXPECT_EQ(texts, c.expected) << c.name;
    // Each tag stays with its text.
    for (size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(c.texts[static_cast<size_t>(tags[k] - 100)], texts[k]) << c.name;
  }
}

TEST(ToolsSortString, EqualKeysAndManyTexts) {
  // Ignoring case, "A" and "a" are equal: both before "b", in either order.
  Texts texts{"b", "A", "a"};
  Tags tags{1, 2, 3};
  // Both arrays start at 0 here; b must end last and carry its tag 1 with it, while the order of A
  // and a is not checked.
  SORTSTRING(texts, 0, 0, 0, tags, 0, 1, 1);
  EXPECT_EQ(texts[2], "b");
  EXPECT_EQ(tags[2], 1);
  // First column = last column + 1: every key is empty, nothing is lost.
  texts = {"c", "a", "b"};
  tags = {1, 2, 3};
  // First column 4 and last column 3 give every text an empty key, so the order is unspecified;
  // sorting a copy only checks that the same texts remain.
  SORTSTRING(texts, 0, 4, 3, tags, 0, 1, 0);
  std::vector<std::string> sorted = texts;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (Texts{"a", "b", "c"}));

  // Many texts, sorted as the standard library sorts distinct keys; bounds below 0 work.
  std::mt19937 random(7);
  Texts many;
  Tags manyTags;
  for (int k = 0; k < 3000; ++k) {
    // The index after # makes every key distinct, so std::sort with greater gives the one right
    // descending order.
    many.push_back(std::to_string(random()) + "#" + std::to_string(k));
    manyTags.push_back(k);
  }
  const Texts original = many;
  Texts expected = many;
  std::sort(expected.begin(), expected.end(), std::greater<>());
  // Lower bounds of -5 on both arrays are equal, so the sort runs; 0 asks for descending.
  SORTSTRING(many, -5, 0, 0, manyTags, -5, 0, 0);
  EXPECT_EQ(many, expected);
  // ASSERT stops at the first tag that has lost its text instead of reporting up to 3000 failures.
  for (size_t k = 0; k < many.size(); ++k) ASSERT_EQ(original[static_cast<size_t>(manyTags[k])], many[k]);
  // Already in order, and in reverse order: no trouble either way.
  SORTSTRING(many, 0, 0, 0, manyTags, 0, 0, 0);
  EXPECT_EQ(many, expected);
  SORTSTRING(many, 0, 0, 0, manyTags, 0, 1, 0);
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(many, expected);
}

TEST(ToolsSortString, ArraysOfOtherBoundsAreRefused) {
  struct Case {
    int32_t textsLower, tagsLower;
    size_t tagCount;
    const char* message;
  };
  // The first case differs in lower bounds, the second in counts; the third has equal lower bounds
  // of 1 but 3 texts against 4 tags, so only the upper bounds differ; each shows one box and
  // leaves both arrays as they were.
  const Case cases[] = {
      {0, 1, 3, "SortString error - Lower Boudaries are not equal"},
      {0, 0, 2, "SortString error - Upper Boundaries are not equal"},
      {1, 1, 4, "SortString error - Upper Boundaries are not equal"},
  };
  for (const Case& c : cases) {
    Texts texts{"c", "b", "a"};
    Tags tags(c.tagCount, 9);
    const auto boxes = BoxesDuring([&] { SORTSTRING(texts, c.textsLower, 0, 0, tags, c.tagsLower, 1, 0); }, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, c.message);
    EXPECT_EQ(boxes[0].title, kSortCaption);
    EXPECT_EQ(texts, (Texts{"c", "b", "a"}));
    EXPECT_EQ(tags, Tags(c.tagCount, 9));
  }
}

class ToolsQuikSort : public ::testing::Test {
protected:
  // Each test gets a new temporary folder, which the directory counts below rely on.
  void SetUp() override { folder = test::MakeTempFolder("quiksort"); }
  std::string File(const std::string& bytes, const std::string& name = "records.dat") {
    const std::string path = folder + "/" + name;
    test::WriteFile(path, bytes);
    return path;
  }
  std::string folder;
};

TEST_F(ToolsQuikSort, SortsTheRecordsOfTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t length, count;
    int16_t ascending;
    std::string expected;
  };
  // QUIKSORT takes path, record length, ascending and count; a count of 3 sorts only DD CC BB into
  // BB CC DD and leaves AA behind, a count past the end sorts every whole record, and bytes after
  // the last whole record stay in place.
  const Case cases[] = {
      {"ascending", "CCCCAAAABBBB", 4, 3, -1, "AAAABBBBCCCC"},
      {"descending", "CCCCAAAABBBB", 4, 3, 0, "CCCCBBBBAAAA"},
      {"count 0", "CCCCAAAA", 4, 0, 1, "CCCCAAAA"},
      {"count 1", "CCCCAAAA", 4, 1, 1, "CCCCAAAA"},
      {"a negative count", "CCCCAAAA", 4, -3, 1, "CCCCAAAA"},
      {"the first records only", "DDCCBBAA", 2, 3, 1, "BBCCDDAA"},
      {"a count beyond the file", "DDCCBBAA", 2, 100, 1, "AABBCCDD"},
      {"a partial record at the end stays", "DDCCBBA", 2, 4, 1, "BBCCDDA"},
      {"bytes above 127 after ASCII", std::string("\xFF\x01zz\x00\x00", 6), 2, 3, 1, std::string("\x00\x00zz\xFF\x01", 6)},
      {"a record longer than the file", "ABC", 4, 1, 1, "ABC"},
  };
  for (const Case& c : cases) {
    const std::string path = File(c.bytes);
    // None of these is an error, so no box may appear, also not for a record longer than the file.
    EXPECT_TRUE(BoxesDuring([&] { QUIKSORT(path, c.length, c.ascending, c.count); }, 0).empty()) << c.name;
    EXPECT_EQ(test::ReadFile(path), c.expected) << c.name;
  }
}

TEST_F(ToolsQuikSort, AFileOfManyRecordsKeepsItsPermissionsAndLeavesNoTemporaryFile) {
  std::mt19937 random(11);
  std::vector<std::string> records;
  for (int k = 0; k < 2000; ++k) {
    std::string r(12, ' ');
    // Random bytes over the full range put many bytes above 127 into the records, testing the
    // unsigned order the reference sort below uses.
    for (char& ch : r) ch = static_cast<char>(random() & 0xFF);
    records.push_back(r);
  }
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  const std::string path = File(bytes);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  QUIKSORT(path, 12, 1, 2000);
  std::sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
  std::string expected;
  for (const std::string& r : records) expected += r;
  EXPECT_EQ(test::ReadFile(path), expected);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The sorted file kept its mode 0640, and the folder holds only that file, so no temporary copy
  // remains.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

  // Records that are all equal stay all equal.
  const std::string same = File(std::string(400, 'q'), "same.dat");
  QUIKSORT(same, 4, 1, 100);
  EXPECT_EQ(test::ReadFile(same), std::string(400, 'q'));
}

// Files too large for memory are sorted in runs that are then merged: with a bound of a few
// records the same happens to small files, and gives what one sort in memory gives.
TEST_F(ToolsQuikSort, RecordsSortedInRunsAndMergedAreSortedWhole) {
  struct Case {
    size_t length;
    int64_t count;
    size_t bound;  // bytes of memory
    bool ascending;
  };
  const Case cases[] = {
      {1, 5000, 1, true},       // a run per record
      {1, 5000, 100, false},    // 20 records to a run
      {3, 1001, 64, true},      // runs of 9, the last one shorter
      {7, 999, 7 * 50, false},  // runs of 31
      {12, 300, 1u << 20, true},  // all at once
      {5, 1, 1, true},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    // Few different bytes, so that many records are equal.
    std::string bytes(c.length * static_cast<size_t>(c.count) + 3, ' ');
    for (char& b : bytes) b = static_cast<char>("a\xE9Z\x01"[random() % 4]);
    const std::string source = File(bytes, "source.dat");
    const std::string target = folder + "/target.dat";
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(target.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    // The last argument is the folder in which the runs are kept while they are merged.
    zortools::recordsort::SortRecords(in, out, c.count, static_cast<int64_t>(c.length), c.ascending, c.bound, folder);
    ::close(in);
    ::close(out);

    std::vector<std::string> records;
    for (int64_t k = 0; k < c.count; ++k) records.push_back(bytes.substr(static_cast<size_t>(k) * c.length, c.length));
    const auto unsignedLess = [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      });
    };
    std::sort(records.begin(), records.end(), unsignedLess);
    // Descending is checked as the reverse of the ascending reference; equal records are identical
    // bytes, so their order among themselves cannot show.
    if (!c.ascending) std::reverse(records.begin(), records.end());
    std::string expected;
    for (const std::string& r : records) expected += r;
    EXPECT_EQ(test::ReadFile(target), expected) << c.length << " x " << c.count << " in " << c.bound;
    // The runs' file leaves nothing behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
  }
}

TEST_F(ToolsQuikSort, FailuresAreReportedAndChangeNothing) {
  struct Case {
    const char* name;
    std::string path;
    int32_t length;
    std::string message;
  };
  const std::string missing = folder + "/missing.dat";
  const std::string good = File("BBAA", "good.dat");
  const std::string aFolder = folder + "/sub";
  std::filesystem::create_directory(aFolder);
  // Each failure shows one box whose text names the problem and the path, under the sort caption.
  const Case cases[] = {
      {"a file that does not exist", missing, 2, "QuikSort error - File not found - " + missing},
      {"a folder", aFolder, 2, "QuikSort error - Path/File access error - " + aFolder},
      {"record length 0", good, 0, "QuikSort error - the record length must be 1 or more - " + good},
      {"a negative record length", good, -2, "QuikSort error - the record length must be 1 or more - " + good},
  };
  for (const Case& c : cases) {
    const auto boxes = BoxesDuring([&] { QUIKSORT(c.path, c.length, 1, 2); }, 1);
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].prompt, c.message) << c.name;
    EXPECT_EQ(boxes[0].title, kSortCaption) << c.name;
  }
  // Failing on a missing file does not create it, and the refused record lengths leave good.dat as
  // it was.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(test::ReadFile(good), "BBAA");

  // The superuser may write a file of mode 0444, so this check runs only for other users.
  if (geteuid() != 0) {
    // A file the user may read but not write.
    ASSERT_EQ(chmod(good.c_str(), 0444), 0);
    const auto boxes = BoxesDuring([&] { QUIKSORT(good, 2, 1, 2); }, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "QuikSort error - Permission denied - " + good);
    EXPECT_EQ(test::ReadFile(good), "BBAA");
  }
}

}  // namespace
}  // namespace bym
