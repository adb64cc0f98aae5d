// The tools library as the program uses it: loaded by name from beside the program through the
// binding, every function checked on its cases, its messages answered by the scripted dialogs.
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "core/toolsbinding.h"
#include "platform/dialogs.h"
#include "platform/windowhandle.h"
#include "platform/runtime/localeformat.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/sound.h"
#include "tests/support/testsupport.h"
#include "tests/toolslib/boxesduring.h"

namespace bym {
namespace {

using namespace std::string_literals;

using test::BoxesDuring;
using test::kLibraryCaption;

// ---- text fields ---------------------------------------------------------------------------

TEST(ToolsTextFields, Zorparse) {
  // Fields count from 1. A negative number counts from the end after one delimiter is appended, so
  // "a,b,c" becomes "a,b,c," and -1 is the empty last field while -2 is "c". Only the low 16 bits
  // of the number count, read as a signed 16-bit value. So 0x10002 is 2, 0x1FFFE is 0xFFFE, which
  // is -2 and gives "c", and 0x10000 is 0, which gives "".
  struct Case {
    std::string text;
    int32_t field;
    std::string delimiter, expected;
  };
  // With an empty delimiter the text is read as comma-separated values. Quotes group commas,
  // blanks around a field are skipped, and text after a closing quote is dropped, as "\"q\"x"
  // giving "q" shows.
  const std::string csv = " \"a,b\" , c";
  const Case cases[] = {
      {"a,b,c", 1, ",", "a"},
      {"a,b,c", 2, ",", "b"},
      {"a,b,c", 3, ",", "c"},
      {"a,b,c", 4, ",", ""},
      {"a,b,c", 0, ",", ""},
      {"a,b,c", -5, ",", ""},
      {"a,b,c", -1, ",", ""},   // the appended delimiter adds an empty last field
      {"a,b,c", -2, ",", "c"},
      {"a,b,c", -4, ",", "a"},
      {"x::y", 2, "::", "y"},  // the whole delimiter is one separator
      {"x::y", 1, "::", "x"},
      {"x:::y", 2, "::", ":y"},
      {"", 1, ",", ""},
      {"a\tb", 2, "\t", "b"},
      {"a\0b,c"s, 1, ",", "a\0b"s},  // strings carry NUL bytes
      // only the low 16 bits of the field number count
      {"a,b,c", 0x10002, ",", "b"},
      {"a,b,c", 0x1FFFE, ",", "c"},
      {"a,b,c", 0x10000, ",", ""},
      // comma-separated values (empty delimiter)
      {csv, 1, "", "a,b"},
      {csv, 2, "", "c"},
      {csv, 3, "", ""},
      {csv, -1, "", "c"},
      {"a,  b  ,c", 2, "", "b"},
      {"\"q\"x,y", 1, "", "q"},
      {"\"q\"x,y", 2, "", "y"},
      {",x", 1, "", ""},
      {",x", 2, "", "x"},
      {"\t a", 1, "", "\t a"},  // only blanks are skipped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZORPARSE(c.text, c.field, c.delimiter), c.expected)
        << "text «" << c.text << "» field " << c.field << " delimiter «" << c.delimiter << "»";
  }
}

// Empty text has no fields. A trailing delimiter adds an empty last field, so "a,b," has 3. Two
// blanks in a row make an empty field between them, so "a b  c" has 4.
TEST(ToolsTextFields, Zorparsecount) {
  struct Case {
    std::string text, delimiter;
    int32_t expected;
  };
  const Case cases[] = {
      {"", ",", 0},       {"", "", 0},          {"", "::", 0},           {"a,b,", ",", 3},
      {"abc", ",", 1},    {"x::y::z", "::", 3}, {"a b  c", " ", 4},      {"\"a,b\",c", "", 2},
      {"a,b,c", "", 3},   {" \"x,y,z\" ", "", 1}, {",", "", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZORPARSECOUNT(c.text, c.delimiter), c.expected) << "«" << c.text << "» by «" << c.delimiter << "»";
  }
}

// CSV2TAB trims blanks around the line, takes the quotes off quoted fields and puts a tab between
// them. For example "\"12\",\"AB\",\"x\"" becomes "12\tAB\tx". Unquoted text is left as it is.
TEST(ToolsTextFields, CsvAndTabConversions) {
  struct Case {
    std::string in, csv2tab;
  };
  const Case toTab[] = {
      {"\"12\",\"AB\",\"x\"", "12\tAB\tx"},
      {"  \"12\",\"AB\"  ", "12\tAB"},
      {"", ""},
      {"   ", ""},
      {"\"a\"", "a"},
      {"1,2", "1,2"},  // unquoted values stay as they are
      {"\"a\",b", "a\",b"},
  };
  for (const Case& c : toTab) EXPECT_EQ(CSV2TAB(c.in), c.csv2tab) << "«" << c.in << "»";

  // TAB2CSV trims blanks but not tabs and quotes each tab-separated field. So an empty line gives
  // one empty quoted field and a single tab gives two.
  const Case toCsv[] = {
      {"12\tAB\tx", "\"12\",\"AB\",\"x\""},
      {"", "\"\""},
      {"    ", "\"\""},
      {" a ", "\"a\""},
      {"\t", "\"\",\"\""},  // tabs are not trimmed
  };
  for (const Case& c : toCsv) EXPECT_EQ(TAB2CSV(c.in), c.csv2tab) << "«" << c.in << "»";
  EXPECT_EQ(TAB2CSV(CSV2TAB("\"12\",\"AB\",\"x\"")), "\"12\",\"AB\",\"x\"");
}

// Blanks are trimmed, the rest is right-aligned in the width with the extra cut from the left, and
// every remaining blank becomes '0'. For example " 1 2" in width 5 gives "00102", and "123456" in
// width 4 gives "3456". Letters are left unchanged, and a width of 0 or less gives "".
TEST(ToolsTextFields, ZerofillAndRemovecommas) {
  struct Case {
    std::string text;
    int16_t width;
    std::string expected;
  };
  const Case cases[] = {
      {"12  ", 5, "00012"}, {" 1 2", 5, "00102"}, {"123456", 4, "3456"}, {"7", 0, ""},
      {"7", -3, ""},        {"", 3, "000"},       {"ab", 2, "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZEROFILL(c.text, c.width), c.expected) << "«" << c.text << "» " << c.width;

  // Each comma becomes one blank, so the length never changes.
  EXPECT_EQ(REMOVECOMMAS("1,234,5"), "1 234 5");
  EXPECT_EQ(REMOVECOMMAS(",,"), "  ");
  EXPECT_EQ(REMOVECOMMAS(""), "");
}

// ---- binary conversions and bits -----------------------------------------------------------

TEST(ToolsBinary, PackingGivesTheByteImage) {
  // The packed images are little-endian: int16, int32, IEEE float and IEEE double, with the low
  // byte first.
  EXPECT_EQ(ZORMKI(1), "\x01\x00"s);
  EXPECT_EQ(ZORMKI(-2), "\xFE\xFF"s);
  EXPECT_EQ(ZORMKL(-1), "\xFF\xFF\xFF\xFF"s);
  EXPECT_EQ(ZORMKL(0x01020304), "\x04\x03\x02\x01"s);
  EXPECT_EQ(ZORMKS(1.0f), "\x00\x00\x80\x3F"s);
  EXPECT_EQ(ZORMKD(1.0), "\x00\x00\x00\x00\x00\x00\xF0\x3F"s);
}

TEST(ToolsBinary, UnpackingGivesBackTheSameBits) {
  // Bits are compared rather than values, because NaN never equals itself and -0 equals 0. The
  // test shows that NaN payloads and signs survive the round trip.
  const uint32_t floatPatterns[] = {0x80000000u /* -0 */, 0x7F800000u /* inf */, 0x7FC00001u /* NaN */, 0x3F800000u};
  for (const uint32_t bits : floatPatterns) {
    float value;
    std::memcpy(&value, &bits, 4);
    const float back = ZORCVS(ZORMKS(value));
    uint32_t backBits;
    std::memcpy(&backBits, &back, 4);
    EXPECT_EQ(backBits, bits);
  }
  const uint64_t doublePatterns[] = {0x8000000000000000ull, 0xFFF0000000000000ull, 0x7FF8000000000123ull};
  for (const uint64_t bits : doublePatterns) {
    double value;
    std::memcpy(&value, &bits, 8);
    const double back = ZORCVD(ZORMKD(value));
    uint64_t backBits;
    std::memcpy(&backBits, &back, 8);
    EXPECT_EQ(backBits, bits);
  }
  EXPECT_EQ(ZORCVI(ZORMKI(-32768)), -32768);
  EXPECT_EQ(ZORCVL(ZORMKL(-2147483647 - 1)), -2147483647 - 1);
  // Exactly four bytes convert without any box.
  EXPECT_TRUE(BoxesDuring([] { EXPECT_EQ(ZORCVS("\x00\x00\x80\x3F"s), 1.0f); }, 0).empty());
}

// A wrong length gives one "Illegal Function Call" box titled with the function, and the value is
// then read from the bytes present, with zeros for missing ones. For example ZORCVS of 00 00 80 is
// read as 00 00 80 00, which is bit pattern 0x00800000, the value built in flMin. ZORCVL of FF FF
// gives 0xFFFF.
TEST(ToolsBinary, WrongLengthIsReportedAndConvertedAnyway) {
  struct Case {
    const char* function;
    std::string bytes;
    double expected;
  };
  float flMin;
  const uint32_t flMinBits = 0x00800000u;
  std::memcpy(&flMin, &flMinBits, 4);
  const Case cases[] = {
      {"ZORCVI", "\x01\x02\x03", 0x0201},         // longer: its first two bytes
      {"ZORCVI", "\x05", 5},                      // shorter: zeros where the bytes run out
      {"ZORCVI", "", 0},
      {"ZORCVL", "\x01\x00\x00\x00\x09", 1},
      {"ZORCVL", "\xFF\xFF", 0xFFFF},
      {"ZORCVS", "\x00\x00\x80"s, flMin},
      {"ZORCVS", "\x00\x00\x80\x3F\x01"s, 1.0},
      {"ZORCVD", "\x00\x00\x00\x00"s, 0.0},
      {"ZORCVD", "\x00\x00\x00\x00\x00\x00\xF0\x3F\x07"s, 1.0},
      // The empty string reaches the library as a null string: no bytes and no address.
      {"ZORCVL", "", 0},
      {"ZORCVS", "", 0.0},
      {"ZORCVD", "", 0.0},
  };
  for (const Case& c : cases) {
    // A double holds every function's result exactly, so one comparison serves all four.
    double got = 0;
    const auto boxes = BoxesDuring(
        [&] {
          const std::string f = c.function;
          if (f == "ZORCVI") got = ZORCVI(c.bytes);
          else if (f == "ZORCVL") got = ZORCVL(c.bytes);
          else if (f == "ZORCVS") got = ZORCVS(c.bytes);
          else got = ZORCVD(c.bytes);
        },
        1);
    EXPECT_EQ(got, c.expected) << c.function << " of " << c.bytes.size() << " bytes";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Illegal Function Call");
    EXPECT_EQ(boxes[0].title, c.function);
    EXPECT_EQ(boxes[0].style, plat::vbOKOnly);
  }
}

// ISBITSET answers -1 for a set bit. ISBITSET and SETBIT reduce bits 32 to 63 by 32, so bit 40 of
// 256 is bit 8, which is set, and SETBIT(0, 40) gives 256. SETBIT(5, 31) gives 0x80000005, which
// is -2147483643. The two out-of-range messages differ in capitals.
TEST(ToolsBinary, Bits) {
  enum Fn { IsSet, Set, Clear };
  struct Case {
    Fn fn;
    int32_t value;
    int16_t bit;
    int32_t expected;
    const char* message;  // nullptr: none
  };
  const int32_t minLong = -2147483647 - 1;
  const Case cases[] = {
      {IsSet, minLong, 31, -1, nullptr},
      {IsSet, minLong, 63, -1, nullptr},  // 32 to 63 fold onto 0 to 31
      {IsSet, 256, 40, -1, nullptr},
      {IsSet, 2, 0, 0, nullptr},
      {IsSet, 7, -1, 0, "Bit too large"},
      {IsSet, 7, 64, 0, "Bit too large"},
      {Set, 0, 40, 256, nullptr},
      {Set, 5, 31, -2147483643, nullptr},
      {Set, 0, -1, 0, "Bit Too Large"},
      {Set, 3, 64, 0, "Bit Too Large"},
      {Clear, 256, 40, 0, "Bit Too Large"},  // no folding here
      {Clear, 256, 32, 0, "Bit Too Large"},
      {Clear, 7, -1, 7, nullptr},  // a negative bit changes nothing
      {Clear, -1, 31, 2147483647, nullptr},
      {Clear, 7, 0, 6, nullptr},
  };
  for (const Case& c : cases) {
    int32_t got = 0;
    const auto boxes = BoxesDuring(
        [&] {
          got = c.fn == IsSet ? ISBITSET(c.value, c.bit) : c.fn == Set ? SETBIT(c.value, c.bit) : CLEARBIT(c.value, c.bit);
        },
        c.message ? 1 : 0);
    EXPECT_EQ(got, c.expected) << "function " << c.fn << " value " << c.value << " bit " << c.bit;
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].prompt, c.message);
      EXPECT_EQ(boxes[0].title, kLibraryCaption);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

// ---- files -----------------------------------------------------------------------------------

class ToolsFiles : public ::testing::Test {
protected:
  // folder holds a file with an extension, one without, and a subfolder; empty is a second, empty
  // folder for the wildcard cases.
  void SetUp() override {
    folder = test::MakeTempFolder("exist");
    test::WriteFile(folder + "/a.txt", "a");
    test::WriteFile(folder + "/README", "r");
    std::filesystem::create_directory(folder + "/sub");
    empty = test::MakeTempFolder("empty");
  }
  std::string folder, empty;
};

// EXIST answers -1 when something matches and 0 otherwise. Names are trimmed, and wildcards work
// only in the last part.
TEST_F(ToolsFiles, Exist) {
  struct Case {
    std::string name;
    int16_t expected;
  };
  const Case cases[] = {
      {folder, -1},
      {folder + "/sub", -1},
      {folder + "/a.txt", -1},
      {"  " + folder + "/a.txt   ", -1},  // blanks trimmed
      {folder + "/*.*", -1},
      {empty + "/*.*", 0},  // an empty folder has no entries
      {empty + "/*", 0},
      {folder + "/a.*", -1},
      {folder + "/README.*", -1},  // "name.*" takes a name without extension
      {folder + "/*.doc", 0},
      {folder + "/?.txt", -1},
      {folder + "/??.txt", 0},
      {folder + "/s*", -1},  // folders match as well
      {folder + "/nothing", 0},
      {folder + "/*/a.txt", 0},  // wildcards only in the last part
      {"", 0},
      {"   ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EXIST(c.name), c.expected) << "«" << c.name << "»";
}

// A path may be as long as the system takes one: 4096 bytes with its terminating NUL, each part
// up to 255 bytes. Longer names are refused as the library refuses them.
TEST_F(ToolsFiles, LongPathsAreFoundAndNamesOverTheSystemsLimitRefused) {
  std::string deep = folder;
  // Three parts of 100 bytes each push the full file name past 300 bytes.
  for (int level = 0; level < 3; ++level) deep += "/" + std::string(100, static_cast<char>('k' + level));
  std::filesystem::create_directories(deep);
  test::WriteFile(deep + "/a.txt", "a");
  const std::string name300 = deep + "/a.txt";
  ASSERT_GT(name300.size(), 300u);
  EXPECT_TRUE(BoxesDuring([&] {
                EXPECT_EQ(EXIST(name300), -1);
                EXPECT_EQ(EXIST(deep + "/*.txt"), -1);
                EXPECT_NE(FILELASTWRITETIME(name300), "");
                EXPECT_EQ(EXIST(folder + "/" + std::string(256, 'n')), 0);  // a part over 255 bytes
              }, 0).empty());

  // name4096 is simply not found, with no box. One byte more and both functions refuse the name
  // with a box titled after themselves.
  const std::string name4096 = "/" + std::string(4095, 'n');
  const std::string name4097 = name4096 + "n";
  EXPECT_TRUE(BoxesDuring([&] { EXPECT_EQ(EXIST(name4096), 0); }, 0).empty());
  auto boxes = BoxesDuring([&] { EXPECT_EQ(EXIST(name4097), 0); }, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, "Invalid File Name (TOO LONG)");
  EXPECT_EQ(boxes[0].title, "Exist()");
  boxes = BoxesDuring([&] { EXPECT_EQ(FILELASTWRITETIME(name4097), ""); }, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, "Invalid File Name (TOO LONG)");
  EXPECT_EQ(boxes[0].title, "LastFileWriteTime");
}

TEST_F(ToolsFiles, FileLastWriteTime) {
  // 1700000000 leaves 20 seconds over a whole minute, so a format that showed seconds would
  // contain ":20", which the last check rules out.
  const int64_t when = 1700000000;  // 14 November 2023, 22:13:20 UTC
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/a.txt").c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  const std::string expected = plat::LocaleShortDateTime(when);
  EXPECT_EQ(FILELASTWRITETIME(folder + "/a.txt"), expected);
  EXPECT_EQ(FILELASTWRITETIME(folder + "/a.*"), expected);
  // Unlike EXIST, this does not trim blanks, so the trailing ones make a name that does not exist.
  EXPECT_EQ(FILELASTWRITETIME(folder + "/a.txt  "), "");  // not trimmed
  EXPECT_EQ(FILELASTWRITETIME(folder + "/none"), "");
  EXPECT_EQ(expected.find(":20"), std::string::npos) << "no seconds: " << expected;
}

// ---- programs --------------------------------------------------------------------------------

class ToolsExec : public ::testing::Test {
protected:
  // The process backend is reset even when a test fails partway, so later tests start real
  // processes again.
  void TearDown() override { plat::SetProcessBackend(nullptr); }
};

// The whole trimmed text is taken as the program's path. Arguments or shell syntax therefore name
// a file that does not exist: the call returns 0, shows one box and runs nothing.
TEST_F(ToolsExec, ACommandWithArgumentsIsNotAProgramAndStartsNothing) {
  plat::ScriptedProcesses processes;
  plat::SetProcessBackend(&processes);
  const auto boxes = BoxesDuring([] { EXPECT_EQ(EXECCMD("/bin/true --version", 0, 0), 0); }, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, "The program /bin/true --version does not exist");
  EXPECT_EQ(boxes[0].title, "ExecCmd Error");
  EXPECT_TRUE(processes.calls().empty());
  // Shell syntax is no way around it either.
  BoxesDuring([] { EXPECT_EQ(EXECCMD("/bin/true; touch /tmp/x", 0, 0), 0); }, 1);
  EXPECT_TRUE(processes.calls().empty());
}

// A third argument of 1 hides the window while the program runs and shows it again afterwards; 0
// leaves it visible. Success is -1, and surrounding blanks are trimmed from the path.
TEST_F(ToolsExec, StartsTheProgramByItsPathAndHidesTheWindowMeanwhile) {
  plat::ScriptedProcesses processes;
  plat::SetProcessBackend(&processes);
  QWidget window;
  window.show();
  bool hiddenWhileRunning = false;
  processes.onRun = [&](const std::vector<std::string>&) { hiddenWhileRunning = !window.isVisible(); };
  EXPECT_EQ(EXECCMD("  /bin/true  ", plat::HandleOf(&window), 1), -1);
  ASSERT_EQ(processes.calls().size(), 1u);
  EXPECT_EQ(processes.calls()[0].arguments, std::vector<std::string>{"/bin/true"});
  EXPECT_TRUE(hiddenWhileRunning);
  EXPECT_TRUE(window.isVisible());

  EXPECT_EQ(EXECCMD("/bin/true", plat::HandleOf(&window), 0), -1);
  // onRun runs again for the second call, and with 0 the window stays visible during it.
  EXPECT_FALSE(hiddenWhileRunning);
}

TEST_F(ToolsExec, AProgramThatDoesNotStartIsReported) {
  // Real processes: one that runs, and an existing file that is no program.
  EXPECT_EQ(EXECCMD("/bin/true", 0, 0), -1);
  const std::string notAProgram = test::MakeTempFolder("exec") + "/notes.txt";
  test::WriteFile(notAProgram, "just text");
  const auto boxes = BoxesDuring([&] { EXPECT_EQ(EXECCMD(notAProgram, 0, 0), 0); }, 1);
  ASSERT_EQ(boxes.size(), 1u);
  // Only the start of the prompt is checked, since the rest carries the system's reason for the
  // failure.
  EXPECT_EQ(boxes[0].prompt.rfind("The program " + notAProgram + " could not be started", 0), 0u) << boxes[0].prompt;
  EXPECT_EQ(boxes[0].title, "ExecCmd Error");
}

// ---- the system ------------------------------------------------------------------------------

TEST(ToolsSystem, NamesAndAddresses) {
  utsname name {};
  ASSERT_EQ(uname(&name), 0);
  // The expected text is the kernel name and release from uname, joined by one blank.
  EXPECT_EQ(GETOSVERSION(), std::string(name.sysname) + " " + name.release);

  char host[256] = {};
  // Passing one byte less than the buffer keeps its last byte zero, so host stays terminated even
  // if the name is truncated.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(GETCOMPUTERNAMEAPI(), host);

  const std::string address = GETLOCALIPADDRESS();
  std::smatch m;
  // The pattern limits each part to three digits; the loop then checks each value is at most 255.
  ASSERT_TRUE(std::regex_match(address, m, std::regex(R"((\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3}))"))) << address;
  for (int k = 1; k <= 4; ++k) EXPECT_LE(std::stoi(m[k]), 255) << address;

  EXPECT_EQ(ZORDLLVERSION1(), "1.02");
}

TEST(ToolsSystem, DriveSerialNumber) {
  // A readable drive gives two groups of four uppercase hex digits. Otherwise the text is "Cannot
  // Read Drive " followed by the argument as given.
  EXPECT_TRUE(std::regex_match(DRIVESERIALNUMBER("/"), std::regex("[0-9A-F]{4}-[0-9A-F]{4}"))) << DRIVESERIALNUMBER("/");
  EXPECT_EQ(DRIVESERIALNUMBER("/no/such/drive/"), "Cannot Read Drive /no/such/drive/");
  EXPECT_EQ(DRIVESERIALNUMBER(""), "Cannot Read Drive ");
}

TEST(ToolsSystem, WinsockState) {
  const char* const texts[] = {"Default (0) Closed", "Open (1)", "Listening (2)", "Connection pending (3)",
                               "Resolving host (4)", "Host resolved (5)", "Connecting (6)", "Connected (7)",
                               "Peer is closing the connection (8)", "Error (9)"};
  // States 0 to 9 each have their text; any other value gives an empty string.
  for (int16_t s = 0; s <= 9; ++s) EXPECT_EQ(WINSOCKSTATE(s), texts[s]);
  EXPECT_EQ(WINSOCKSTATE(10), "");
  EXPECT_EQ(WINSOCKSTATE(-1), "");
}

// Under a minute gives "m:ss", under an hour "MM:SS" and under a day "HH:MM:SS". A day or more
// adds the days, with a leading blank. For example 2147483647 is 24855 days plus 11647 seconds,
// which is 3:14:07.
TEST(ToolsSystem, SecondsToTime) {
  struct Case {
    int32_t seconds;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0:00"},          {5, "0:05"},          {59, "0:59"},          {60, "01:00"},
      {65, "01:05"},        {3599, "59:59"},      {3600, "01:00:00"},    {3661, "01:01:01"},
      {86399, "23:59:59"},  {86400, " 1:00:00:00"}, {90061, " 1:01:01:01"}, {864000, " 10:00:00:00"},
      {-5, "0:95"},         {2147483647, " 24855:03:14:07"},
  };
  for (const Case& c : cases) EXPECT_EQ(SECONDSTOTIME(c.seconds), c.expected) << c.seconds;
}

// Mode 1 converts pounds to kilograms and mode 2 kilograms to pounds, the product taken in double
// and rounded to float. Any other mode copies the weight. converted starts at -1, so a call that
// wrote nothing would fail every case.
TEST(ToolsSystem, ConvertWeight) {
  struct Case {
    int16_t mode;
    float weight, expected;
  };
  const Case cases[] = {
      {1, 100.0f, 45.3592f},
      {2, 1.0f, 2.204623f},
      {2, 45.3592f, static_cast<float>(static_cast<double>(45.3592f) * 2.204623)},
      {3, 12.5f, 12.5f},
      {0, -7.25f, -7.25f},
  };
  for (const Case& c : cases) {
    float converted = -1;
    CONVERTWEIGHT(c.mode, c.weight, converted);
    EXPECT_EQ(converted, c.expected) << "mode " << c.mode << " weight " << c.weight;
  }
}

// DELAY must return for zero and negative values. ALARM plays SystemHand for 16, SystemQuestion
// for 32, SystemDefault for 0, and SystemExclamation for 48, 64 and -1.
TEST(ToolsSystem, DelayAndAlarm) {
  DELAY(0);
  DELAY(-1);  // no endless sleep
  DELAY(2);

  plat::RecordedSounds sounds;
  plat::SetSoundBackend(&sounds);
  for (const int16_t kind : {16, 32, 0, 48, 64, -1}) ALARM(kind);
  plat::SetSoundBackend(nullptr);
  EXPECT_EQ(sounds.played, (std::vector<std::string>{"SystemHand", "SystemQuestion", "SystemDefault",
                                                      "SystemExclamation", "SystemExclamation",
                                                      "SystemExclamation"}));
}

TEST(ToolsSystem, DisableCloseButton) {
  QDialog dialog;
  dialog.show();
  // Before the call, a close button is either hinted outright or implied because the window's
  // frame is not customised.
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint) ||
              !dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
  // The close hint is removed while the title and visibility stay. The first call returns -1; a
  // second returns 0.
  EXPECT_EQ(DISABLECLOSEBUTTON(plat::HandleOf(&dialog)), -1);
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(DISABLECLOSEBUTTON(plat::HandleOf(&dialog)), 0);  // nothing left to remove
  // The program itself can still close it.
  EXPECT_TRUE(dialog.close());
  EXPECT_FALSE(dialog.isVisible());

  QWidget child(&dialog);
  EXPECT_EQ(DISABLECLOSEBUTTON(plat::HandleOf(&child)), 0);  // not a window: no window menu
}

// ---- the binding -----------------------------------------------------------------------------

TEST(ToolsBinding, AMissingLibraryIsNamedAndRaisesFileNotFound) {
  // A missing library is named in one box at the first call, but every call raises
  // errFileNotFound. The override is cleared at the end so later tests load the library beside the
  // program.
  const std::string folder = test::MakeTempFolder("no-library");
  plat::SetProgramFolderOverride(folder);
  test::Dialogs().ExpectMessageBox(plat::vbOK, folder + "/libZorYltTools01.so");
  try {
    EXIST("/");
    ADD_FAILURE() << "no error";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errFileNotFound);
    EXPECT_NE(e.description().find("libZorYltTools01.so"), std::string::npos);
  }
  // The message comes once; the error every time.
  EXPECT_THROW(ZORPARSE("a", 1, ","), plat::RuntimeError);
  EXPECT_EQ(test::Dialogs().messageBoxes().size(), 1u);
  plat::SetProgramFolderOverride({});
}

// A file that exists but is no loadable library raises errLoadingDll rather than file-not-found.
TEST(ToolsBinding, ALibraryThatCannotBeLoadedRaisesErrorInLoadingDll) {
  const std::string folder = test::MakeTempFolder("bad-library");
  test::WriteFile(folder + "/libZorYltTools01.so", "this is no library");
  plat::SetProgramFolderOverride(folder);
  test::Dialogs().ExpectMessageBox(plat::vbOK, "could not be loaded");
  try {
    GETCOMPUTERNAMEAPI();
    ADD_FAILURE() << "no error";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errLoadingDll);
  }
  plat::SetProgramFolderOverride({});
}

TEST(ToolsBinding, AMissingFunctionIsNamedAndRaisesError453) {
  // A library that loads but lacks ZORPARSE still serves EXIST. The missing function raises
  // errDllEntryPointNotFound, and both the box and the description name it.
  plat::SetProgramFolderOverride(plat::ProgramFolder() + "/fake-toolslib");
  EXPECT_EQ(EXIST("anything"), 7);  // the stand-in's own answer: it was loaded
  test::Dialogs().ExpectMessageBox(plat::vbOK, "The function ZORPARSE was not found");
  try {
    ZORPARSE("a,b", 1, ",");
    ADD_FAILURE() << "no error";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errDllEntryPointNotFound);
    EXPECT_NE(e.description().find("ZORPARSE"), std::string::npos);
  }
  plat::SetProgramFolderOverride({});
}

TEST(ToolsBinding, LoadsTheLibraryBesideTheProgram) {
  // Without an override, the library is looked for in the program's own folder, and its functions
  // are found by name.
  EXPECT_EQ(toolslib::LibraryPath(), plat::ProgramFolder() + "/libZorYltTools01.so");
  EXPECT_NE(toolslib::Function("ZORPARSE"), nullptr);
  EXPECT_EQ(ZORPARSE("p|q", 2, "|"), "q");
}

}  // namespace
}  // namespace bym
