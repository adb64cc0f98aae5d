// Registry access through the binding: the user's registry tree in the test's own configuration
// folder, values of each type as text, the default value "*", the limits, and a registry file
// that is damaged or cannot be written, which is reported and never replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/toolsbinding.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/settings.h"
#include "tests/support/testsupport.h"
#include "tests/toolslib/boxesduring.h"

namespace bym {
namespace {

using namespace std::string_literals;
using test::BoxesDuring;

// Root key numbers as the binding takes them; the two name separate trees, so a value put under
// one is not found under the other.
constexpr uint32_t kUser = plat::kHkeyCurrentUser;
constexpr uint32_t kMachine = plat::kHkeyLocalMachine;

// A value written straight into the tree, of any type.
void Put(uint32_t root, const std::string& key, const std::string& name, uint32_t type, const std::string& data) {
  // A new store for each put; an ASSERT in this void helper ends only the helper, so a failed put
  // shows the store's problem text and the calling test goes on to fail at its own checks.
  plat::RegistryStore store;
  ASSERT_EQ(store.SetValue(root, key, name, {type, data}), 0) << store.problem();
}

plat::RegValue Stored(uint32_t root, const std::string& key, const std::string& name) {
  plat::RegValue value;
  // A failed query is recorded but does not stop the test: the caller then compares a
  // default-constructed RegValue and fails with its own message.
  EXPECT_EQ(plat::RegistryStore().QueryValue(root, key, name, value), 0) << key << " " << name;
  return value;
}

TEST(ToolsRegistry, TheTreeLivesBesideTheSettings) {
  // The registry file is Registry.txt in the folder that holds the settings file.
  EXPECT_EQ(plat::RegistryStore::DefaultPath(),
            std::filesystem::path(plat::SettingsFilePath()).parent_path().string() + "/Registry.txt");
  // Reading creates nothing.
  std::string name = "Missing";
  // A missing value gives the empty text from GETREGVALUE but the text "Error Not Found" from
  // REGSTRING.
  EXPECT_EQ(GETREGVALUE(kUser, "Software\\Nothing", name), "");
  EXPECT_EQ(REGSTRING(kUser, "Software\\Nothing", "Missing"), "Error Not Found");
  EXPECT_FALSE(std::filesystem::exists(plat::RegistryStore::DefaultPath()));
}

TEST(ToolsRegistry, RegStringRendersEachTypeAsText) {
  // BYM_REG_LONG is set only after its value is stored, which is enough because expansion happens
  // when REGSTRING reads, not when Put stores.
  setenv("BYM_REG_TEST", "expanded", 1);
  const std::string key = "Software\\Types";
  // A DWORD is four little-endian bytes, rendered signed with a space where a minus sign would go:
  // 07 00 00 00 gives " 7", FF FF FF FF gives "-1".
  Put(kUser, key, "dword7", plat::kRegDword, "\x07\x00\x00\x00"s);
  Put(kUser, key, "dwordMinus1", plat::kRegDword, "\xFF\xFF\xFF\xFF"s);
  // A text that is only its NUL renders as "Regsize = 0", not as the empty text; the padded text
  // below loses its spaces on both sides.
  Put(kUser, key, "emptyText", plat::kRegSz, "\0"s);
  Put(kUser, key, "text", plat::kRegSz, "  padded text \0"s);
  // In a multi-text every NUL but the last becomes a comma: a, NUL, b, NUL, NUL gives "a,b,".
  Put(kUser, key, "list", plat::kRegMultiSz, "a\0b\0\0"s);
  // Binary data renders as its first byte read unsigned, with the leading space of a number: 41
  // gives " 65", C8 gives " 200" rather than a negative number.
  Put(kUser, key, "binary", plat::kRegBinary, "\x41\x01\x02"s);
  Put(kUser, key, "binaryHigh", plat::kRegBinary, "\xC8\x00"s);
  // The spaces around the result are trimmed as for plain text, and only the variable that is set
  // is replaced.
  Put(kUser, key, "expand", plat::kRegExpandSz, " %BYM_REG_TEST%\\%BYM_REG_UNSET% \0"s);
  // This value expands to 300 bytes, and REGSTRING then gives the empty text.
  Put(kUser, key, "expandTooLong", plat::kRegExpandSz, "%BYM_REG_LONG%\0"s);
  setenv("BYM_REG_LONG", std::string(300, 'x').c_str(), 1);
  // 259 bytes plus the NUL, 260 in all, is the most REGSTRING reads; one byte more gives "Error
  // 234" instead of a cut text.
  Put(kUser, key, "data260", plat::kRegSz, std::string(259, 'y') + '\0');
  Put(kUser, key, "data261", plat::kRegSz, std::string(260, 'y') + '\0');
  // The empty name is the key's default value.
  Put(kUser, key, "", plat::kRegSz, "default\0"s);

  struct Case {
    std::string name, expected;
  };
  const Case cases[] = {
      {"dword7", " 7"},
      {"dwordMinus1", "-1"},
      {"emptyText", "Regsize = 0"},
      {"text", "padded text"},
      {"list", "a,b,"},
      {"binary", " 65"},
      {"binaryHigh", " 200"},
      {"expand", "expanded\\%BYM_REG_UNSET%"},  // a variable that is not set stays as it is
      {"expandTooLong", ""},
      {"data260", std::string(259, 'y')},
      {"data261", "Error  234"},  // more data than the function reads
      {"", "default"},
      {"DWORD7", " 7"},  // names compare without regard to case
      {"nothing", "Error Not Found"},
  };
  for (const Case& c : cases) EXPECT_EQ(REGSTRING(kUser, key, c.name), c.expected) << "value «" << c.name << "»";
  // Key paths compare without regard to case, like value names.
  EXPECT_EQ(REGSTRING(kUser, "software\\TYPES", "text"), "padded text");
  EXPECT_EQ(REGSTRING(kUser, "Software\\Other", "text"), "Error Not Found");
  EXPECT_EQ(REGSTRING(kMachine, key, "text"), "Error Not Found");  // another root key, another tree
  // An unknown root key gives an error code of its own, different from the text for a missing key
  // or value.
  EXPECT_EQ(REGSTRING(0x12345678u, key, "text"), "Error  6");      // not a root key
}

TEST(ToolsRegistry, TheDefaultValueStar) {
  Put(kUser, "Software\\Star", "", plat::kRegSz, "unnamed\0"s);
  std::string name = "*";
  // The name "*" stands for the default value; once a call has opened the key, the binding
  // overwrites the caller's name with two NUL bytes.
  EXPECT_EQ(GETREGVALUE(kUser, "Software\\Star", name), "unnamed");
  EXPECT_EQ(name, "\0\0"s);

  name = "*";
  // SETREGVALUE returns -1 on success and 0 on failure, while DELREGVALUE returns 0 on success.
  EXPECT_EQ(SETREGVALUE(kUser, "Software\\Star", name, "replaced"), -1);
  EXPECT_EQ(name, "\0\0"s);
  // The stored text gets its NUL appended.
  EXPECT_EQ(Stored(kUser, "Software\\Star", "").data, "replaced\0"s);

  name = "*";
  EXPECT_EQ(DELREGVALUE(kUser, "Software\\Star", name), 0);
  EXPECT_EQ(name, "\0\0"s);
  name = "*";
  // A second delete finds no value and returns 2; the key itself still opens, so this differs from
  // the -1 for a missing key below.
  EXPECT_EQ(DELREGVALUE(kUser, "Software\\Star", name), 2);

  // The name is left alone when the key cannot be opened.
  name = "*";
  EXPECT_EQ(GETREGVALUE(kUser, "Software\\NoStar", name), "");
  EXPECT_EQ(name, "*");
  // With no key, DELREGVALUE returns -1 and "*" is not replaced, so a caller can tell an absent
  // key from an absent value.
  EXPECT_EQ(DELREGVALUE(kUser, "Software\\NoStar", name), -1);
  EXPECT_EQ(name, "*");
}

TEST(ToolsRegistry, WritingAndReadingTextValues) {
  std::string name = "Empty";
  // The empty text is a plain text value of one NUL byte.
  EXPECT_EQ(SETREGVALUE(kUser, "Software\\A\\B\\C", name, ""), -1);
  // Stored checks the raw type and bytes through the store, beneath anything the binding renders.
  const plat::RegValue empty = Stored(kUser, "Software\\A\\B\\C", "Empty");
  EXPECT_EQ(empty.type, plat::kRegSz);
  EXPECT_EQ(empty.data, "\0"s);
  // Every missing key above was made.
  EXPECT_EQ(plat::RegistryStore().OpenKey(kUser, "Software\\A"), 0);
  EXPECT_EQ(plat::RegistryStore().OpenKey(kUser, "Software\\A\\B"), 0);

  struct Case {
    std::string written, stored, read;
  };
  // Written text is cut at its first NUL and at 2047 bytes before one NUL is appended; GETREGVALUE
  // reads stored data of at most 256 bytes with its NUL, fewer than REGSTRING's 260, so 255 w read
  // back and 256 do not.
  const Case cases[] = {
      {"plain", "plain\0"s, "plain"},
      {"cut\0here"s, "cut\0"s, "cut"},  // a NUL ends the text
      {std::string(3000, 'z'), std::string(2047, 'z') + '\0', ""},  // cut at 2047; more than GETREGVALUE reads
      {std::string(255, 'w'), std::string(255, 'w') + '\0', std::string(255, 'w')},  // 256 bytes: read
      {std::string(256, 'w'), std::string(256, 'w') + '\0', ""},                     // 257 bytes: not
      {"\xC4pfel \xE9t\xE9 @ %41 [x] \\ \t\r\n", "\xC4pfel \xE9t\xE9 @ %41 [x] \\ \t\r\n\0"s,
       "\xC4pfel \xE9t\xE9 @ %41 [x] \\ \t\r\n"},
  };
  for (const Case& c : cases) {
    name = "Value";
    // ASSERT stops at the first failed write, because every case writes the same name and later
    // checks would compare against the previous case's value.
    ASSERT_EQ(SETREGVALUE(kUser, "Software\\Text", name, c.written), -1);
    EXPECT_EQ(Stored(kUser, "Software\\Text", "Value").data, c.stored) << c.written.size() << " bytes";
    // Each case reads with the name and key in another case than written, so every round trip also
    // checks case-blind lookup.
    name = "VALUE";
    EXPECT_EQ(GETREGVALUE(kUser, "SOFTWARE\\text", name), c.read) << c.written.size() << " bytes";
  }
  // GETREGVALUE reads any type up to its first NUL.
  Put(kUser, "Software\\Text", "Number", plat::kRegDword, "AB\0\0"s);
  name = "Number";
  EXPECT_EQ(GETREGVALUE(kUser, "Software\\Text", name), "AB");

  // Names of any bytes keep them, and their case, through the file.
  name = "we\xE9ird name @%[]\\";
  EXPECT_EQ(SETREGVALUE(kUser, "Software\\Odd key [1] %", name, "v"), -1);
  name = "WE\xE9IRD NAME @%[]\\";
  EXPECT_EQ(GETREGVALUE(kUser, "software\\odd KEY [1] %", name), "v");
  const std::string file = test::ReadFile(plat::RegistryStore::DefaultPath());
  EXPECT_NE(file.find("we%E9ird%20name%20%40%25%5B%5D%5C 1 7600"), std::string::npos) << file;
  // Key headers are escaped the same way inside brackets, after the root key's full name.
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Odd%20key%20%5B1%5D%20%25]"), std::string::npos) << file;
}

TEST(ToolsRegistry, DeletingValuesAndKeys) {
  std::string name = "V";
  // Leaf is made under Del and Del gets a value V of its own, so Del has both a subkey and a
  // value.
  ASSERT_EQ(SETREGVALUE(kUser, "Software\\Del\\Leaf", name, "1"), -1);
  ASSERT_EQ(SETREGVALUE(kUser, "Software\\Del", name, "2"), -1);

  struct Case {
    const char* what;
    int32_t got, expected;
  };
  name = "Nope";
  // The calls run in this order and each sees the tree the ones before it left: nowEmpty can
  // delete Del only because leaf has already removed Del's sole subkey, and leafAgain fails
  // because leaf succeeded.
  const int32_t missingValue = DELREGVALUE(kUser, "Software\\Del", name);
  name = "V";
  const int32_t missingKeyValue = DELREGVALUE(kUser, "Software\\NoSuchKey", name);
  const int32_t missingKey = DELREGKEY(kUser, "Software\\NoSuchKey");
  // A key that still has a subkey is refused with 5, as is the empty path, which names the root
  // key itself.
  const int32_t withSubkeys = DELREGKEY(kUser, "Software\\Del");
  const int32_t root = DELREGKEY(kUser, "");
  // LEAF finds Leaf and, further on, v finds V: key and value names compare without regard to
  // case.
  const int32_t leaf = DELREGKEY(kUser, "Software\\Del\\LEAF");
  const int32_t leafAgain = DELREGKEY(kUser, "Software\\Del\\Leaf");
  name = "v";
  const int32_t value = DELREGVALUE(kUser, "Software\\Del", name);
  const int32_t nowEmpty = DELREGKEY(kUser, "Software\\Del");
  const int32_t badRoot = DELREGKEY(0x7FFFFFFFu, "Software");
  const Case cases[] = {
      {"a value that is not there", missingValue, 2},
      {"a value of a key that is not there", missingKeyValue, -1},
      {"a key that is not there", missingKey, -1},
      {"a key with subkeys", withSubkeys, 5},
      {"a root key", root, 5},
      {"a key without subkeys", leaf, 0},
      {"the same key again", leafAgain, -1},
      {"a value", value, 0},
      {"the key whose subkey went", nowEmpty, 0},
      {"a key of no root key", badRoot, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // After the deletes Del no longer opens, giving 2, while its parent Software stays.
  EXPECT_EQ(plat::RegistryStore().OpenKey(kUser, "Software\\Del"), 2);
  EXPECT_EQ(plat::RegistryStore().OpenKey(kUser, "Software"), 0);
}

TEST(ToolsRegistry, KeyPathsNameOneKeyOfTheTree) {
  struct Case {
    std::string path;
    int32_t set;  // SETREGVALUE's result
  };
  // Paths with . or .. as a name, a leading backslash or an empty name between two backslashes are
  // refused: SETREGVALUE returns 0 and REGSTRING "Error  161" instead of "Error Not Found", so
  // such a path is invalid rather than missing.
  const Case cases[] = {
      {"Software\\Ok\\", -1},  // a trailing backslash is allowed
      {"Software\\..\\..\\Escape", 0},
      {"..", 0},
      {"Software\\.\\Here", 0},
      {"\\Software\\Lead", 0},
      {"Software\\\\Double", 0},
      {"Software/..\\Slash", -1},  // "/" is an ordinary character of a key name
  };
  for (const Case& c : cases) {
    std::string name = "N";
    EXPECT_EQ(SETREGVALUE(kUser, c.path, name, "x"), c.set) << c.path;
    // set is -1 or 0, so it also serves as the truth value that chooses the expected read.
    EXPECT_EQ(REGSTRING(kUser, c.path, "N"), c.set ? "x" : "Error  161") << c.path;
  }
  std::string name = "N";
  EXPECT_EQ(SETREGVALUE(0x80000009u, "Software", name, "x"), 0);  // not a root key
  // name is still N, so this reads the value the first case wrote through the path with its
  // trailing backslash.
  EXPECT_EQ(GETREGVALUE(kUser, "Software\\Ok", name), "x");
  // Software/.. is taken as one name, so the key made is Slash under a key named Software/.., not
  // a sibling of Software.
  EXPECT_EQ(plat::RegistryStore().OpenKey(kUser, "Software/..\\Slash"), 0);
}

TEST(ToolsRegistry, KeyNamesAndPathsWithinTheirLimits) {
  // A path of n names "k" is 2n - 1 bytes long.
  const auto deep = [](size_t n) {
    std::string path = "k";
    for (size_t k = 1; k < n; ++k) path += "\\k";
    return path;
  };
  struct Case {
    const char* what;
    std::string path;
    int32_t result;
  };
  // A name may have 255 bytes, a path 512 names and 1023 bytes; deep(511) plus \kk has 512 names
  // but 1021 + 3 = 1024 bytes, so the byte limit holds apart from the depth limit.
  const Case cases[] = {
      {"a name of 255 bytes", "Software\\" + std::string(255, 'n'), 0},
      {"a name of 256 bytes", "Software\\" + std::string(256, 'n'), plat::kRegBadKey},
      {"512 keys deep, 1023 bytes", deep(512), 0},
      {"a trailing backslash is no byte of the path", deep(512) + "\\", 0},
      {"513 keys deep", deep(513), plat::kRegBadKey},
      {"1024 bytes", deep(511) + "\\kk", plat::kRegBadKey},
      {"50,000 keys deep", deep(50000), plat::kRegBadKey},
  };
  for (const Case& c : cases) {
    plat::RegistryStore store;
    EXPECT_EQ(store.SetValue(kUser, c.path, "v", {plat::kRegSz, "x\0"s}), c.result) << c.what;
    // Creating and then opening the same path under the machine root must give the result the
    // write under the user root gives, so every entry point checks the limits alike.
    EXPECT_EQ(store.CreateKey(kMachine, c.path), c.result) << c.what;
    plat::RegValue value;
    EXPECT_EQ(store.QueryValue(kUser, c.path, "v", value), c.result == 0 ? 0 : c.result) << c.what;
    EXPECT_EQ(store.OpenKey(kMachine, c.path), c.result) << c.what;
  }
  // Through the library: its own cut at 299 characters keeps a path short, but not a name.
  std::string name = "v";
  EXPECT_EQ(SETREGVALUE(kUser, "Software\\" + std::string(256, 'n'), name, "x"), 0);
  EXPECT_EQ(REGSTRING(kUser, std::string(258, 'n'), "v"), "Error  1010");  // its cut is at 259
  // Every key written reads back: the file holds them all and the reader takes it.
  EXPECT_EQ(plat::RegistryStore().DeleteKey(kUser, deep(512)), 0);
  EXPECT_EQ(plat::RegistryStore().OpenKey(kUser, deep(511)), 0);
}

TEST(ToolsRegistry, AFileOfKeysBeyondTheLimitsIsDamaged) {
  const std::string path = plat::RegistryStore::DefaultPath();
  // The file is written directly here, so its folder must exist first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string chain = "HKEY_CURRENT_USER";
  std::string lines;
  // chain grows to 10,000 names while lines keeps one header per level for the first 512, each
  // after its parent, as a well-formed file lists them.
  for (int k = 0; k < 10000; ++k) {
    chain += "\\k";
    if (k < 512) lines += "[" + chain + "]\n";
  }
  struct Case {
    const char* what;
    std::string file;
    bool sound;
  };
  // 17 is the length of HKEY_CURRENT_USER and each \k adds 2, so that substring is 513 names deep;
  // 255 escapes %25 make 765 bytes on the line but 255 once decoded, so the name limit applies
  // after decoding; a key needs its parent's header earlier in the file.
  const Case cases[] = {
      {"every key of a chain 512 deep on its own line", "ZorYltTools01 registry 1\n" + lines, true},
      {"one key line 10,000 keys deep", "ZorYltTools01 registry 1\n[" + chain + "]\nv 1 00\n", false},
      {"a chain one key too deep", "ZorYltTools01 registry 1\n" + lines + "[" + chain.substr(0, 17 + 2 * 513) + "]\n",
       false},
      {"a name of 256 bytes", "ZorYltTools01 registry 1\n[HKEY_USERS\\" + std::string(256, 'n') + "]\n", false},
      {"a name of 255 bytes, each written as three", "ZorYltTools01 registry 1\n[HKEY_USERS\\" + [] {
         std::string escaped;
         for (int k = 0; k < 255; ++k) escaped += "%25";
         return escaped;
       }() + "]\n", true},
      {"a key before the key above it", "ZorYltTools01 registry 1\n[HKEY_USERS\\a\\b]\n", false},
      {"the key above it after it", "ZorYltTools01 registry 1\n[HKEY_USERS\\a\\b]\n[HKEY_USERS\\a]\n", false},
  };
  for (const Case& c : cases) {
    test::WriteFile(path, c.file);
    std::string name = "v";
    // A sound file takes the write, -1, and shows no box; a damaged one refuses it, 0, with
    // exactly one box.
    const auto boxes = BoxesDuring([&] { EXPECT_EQ(SETREGVALUE(kUser, "Software", name, "new"), c.sound ? -1 : 0); },
                                   c.sound ? 0 : 1);
    EXPECT_EQ(boxes.size(), c.sound ? 0u : 1u) << c.what;
    if (c.sound) {
      // Written back as it was read, with the new value.
      const std::string file = test::ReadFile(path);
      EXPECT_LT(file.size(), c.file.size() + 100) << c.what;
      EXPECT_EQ(GETREGVALUE(kUser, "Software", name), "new") << c.what;
    } else {
      // A refused file stays byte for byte as it was.
      EXPECT_EQ(test::ReadFile(path), c.file) << c.what;
    }
  }
}

TEST(ToolsRegistry, AChangeThatWouldMakeTheFileTooLargeForTheReaderIsRefused) {
  // A file of its own in a temporary folder, so the size limit given to the store below applies to
  // nothing else.
  const std::string path = test::MakeTempFolder("registry") + "/Registry.txt";
  ASSERT_EQ(plat::RegistryStore(path).SetValue(kUser, "Software\\Small", "data", {plat::kRegBinary, std::string(60, 'b')}),
            0);
  const std::string before = test::ReadFile(path);
  // A store that takes files of up to 14 bytes more: the line "more 3 6d6d6d" and its end.
  plat::RegistryStore store(path, before.size() + 14);
  struct Case {
    const char* what;
    std::string name, data;
    int32_t result;
  };
  // "more 3 6d6d6d" plus its newline is 4 + 1 + 1 + 1 + 6 + 1 = 14 bytes, exactly the limit;
  // "mmmm" adds two hex digits and goes 2 bytes over, so it is refused with kRegNoResources.
  const Case cases[] = {
      {"a value that fills the file to its largest", "more", "mmm", 0},
      {"a value two bytes longer", "moRE", "mmmm", plat::kRegNoResources},
  };
  for (const Case& c : cases) {
    // Each case starts again from the same file, so the second case's size is measured from
    // before, not from the first case's result.
    std::filesystem::remove(path);
    test::WriteFile(path, before);
    EXPECT_EQ(store.SetValue(kUser, "Software\\Small", c.name, {plat::kRegBinary, c.data}), c.result) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(test::ReadFile(path).size(), before.size() + 14) << c.what;
    } else {
      EXPECT_NE(store.problem().find("too large"), std::string::npos) << store.problem();
      EXPECT_EQ(test::ReadFile(path), before) << c.what;
    }
    // Whatever was written reads back, also after the refusal.
    plat::RegValue value;
    // The existing data value still reads after a refused write.
    EXPECT_EQ(store.QueryValue(kUser, "Software\\Small", "data", value), 0) << c.what;
  }
  // A file past the size is refused by the reader and left alone.
  test::WriteFile(path, before + std::string(30, '\n'));
  EXPECT_EQ(store.SetValue(kUser, "Software\\Small", "x", {plat::kRegSz, "x\0"s}), plat::kRegCorrupt);
  EXPECT_NE(store.problem().find("too large"), std::string::npos) << store.problem();
}

TEST(ToolsRegistry, ADamagedFileIsReportedAndLeftAsItIs) {
  const std::string path = plat::RegistryStore::DefaultPath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The third line's data 6G00 holds G, which is not a hex digit, so reading stops there.
  const std::string damaged = "ZorYltTools01 registry 1\n[HKEY_CURRENT_USER\\Software]\nname 1 6G00\n";
  test::WriteFile(path, damaged);

  std::string name = "name";
  auto boxes = BoxesDuring([&] { EXPECT_EQ(SETREGVALUE(kUser, "Software", name, "new"), 0); }, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].prompt.find(path), std::string::npos) << boxes[0].prompt;
  EXPECT_NE(boxes[0].prompt.find("damaged at line 3"), std::string::npos) << boxes[0].prompt;
  EXPECT_EQ(boxes[0].title, test::kLibraryCaption);
  EXPECT_EQ(test::ReadFile(path), damaged);

  // Each call into the library reads the file again and reports the damage again, one box per
  // call.
  boxes = BoxesDuring([&] { EXPECT_EQ(GETREGVALUE(kUser, "Software", name), ""); }, 1);
  EXPECT_EQ(boxes.size(), 1u);
  boxes = BoxesDuring([&] { EXPECT_EQ(REGSTRING(kUser, "Software", "name"), "Error  1009"); }, 1);
  EXPECT_EQ(boxes.size(), 1u);
  // DELREGKEY fails with -1 and the file stays as written, so no call repairs or replaces it.
  boxes = BoxesDuring([&] { EXPECT_EQ(DELREGKEY(kUser, "Software"), -1); }, 1);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(test::ReadFile(path), damaged);

  // Each file is damaged in one way; a write must report it with one box and change nothing.
  const char* const others[] = {
      "not a registry\n",
      "ZorYltTools01 registry 1\nname 1 00\n",                       // a value before any key
      "ZorYltTools01 registry 1\n[HKEY_NOWHERE\\x]\n",              // an unknown root key
      "ZorYltTools01 registry 1\n[HKEY_USERS\\a\\..\\b]\n",         // a name that climbs
      "ZorYltTools01 registry 1\n[HKEY_USERS\\a]\nname x 00\n",     // a bad type
      "ZorYltTools01 registry 1\n[HKEY_USERS\\a]\nna%2 1 00\n",     // a bad escape
      "ZorYltTools01 registry 1\n[HKEY_USERS\\a]\nname 1 0\n",      // half a byte
      "ZorYltTools01 registry 1\n[HKEY_USERS\\a\n",                 // no closing bracket
  };
  for (const char* other : others) {
    test::WriteFile(path, other);
    boxes = BoxesDuring([&] { EXPECT_EQ(SETREGVALUE(kUser, "Software", name, "new"), 0) << other; }, 1);
    EXPECT_EQ(boxes.size(), 1u) << other;
    EXPECT_EQ(test::ReadFile(path), other);
  }
}

TEST(ToolsRegistry, AChangeThatCannotBeWrittenIsAFailure) {
  std::string name = "Kept";
  // The first write creates the file that the rest of the test compares against.
  ASSERT_EQ(SETREGVALUE(kUser, "Software\\W", name, "old"), -1);
  const std::string path = plat::RegistryStore::DefaultPath();
  const std::string before = test::ReadFile(path);
  const std::string folder = std::filesystem::path(path).parent_path().string();

  // The superuser may write into a folder whatever its mode, so the mode check runs only for other
  // users.
  if (geteuid() != 0) {
    // A folder the user may not write to.
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    auto boxes = BoxesDuring([&] { EXPECT_EQ(SETREGVALUE(kUser, "Software\\W", name, "new"), 0); }, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].prompt.find(path), std::string::npos) << boxes[0].prompt;
    // DELREGVALUE reports the failed write with 5 and a box, not with its 2 for a missing value.
    boxes = BoxesDuring([&] { EXPECT_EQ(DELREGVALUE(kUser, "Software\\W", name), 5); }, 1);
    EXPECT_EQ(boxes.size(), 1u);
    // Reading needs no right to write.
    EXPECT_EQ(GETREGVALUE(kUser, "Software\\W", name), "old");
    // The mode is put back before anything else, so the file can be read and the folder removed
    // further on.
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(test::ReadFile(path), before);
  }

  // The registry file's folder is a file (a setting pointed the configuration elsewhere, say):
  // nothing can be created there, also not by the superuser.
  std::filesystem::remove_all(folder);
  test::WriteFile(folder, "in the way");
  const auto boxes = BoxesDuring([&] { EXPECT_EQ(SETREGVALUE(kUser, "Software\\W", name, "new"), 0); }, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].prompt.find("cannot be locked for writing"), std::string::npos) << boxes[0].prompt;
  EXPECT_EQ(test::ReadFile(folder), "in the way");
}

}  // namespace
}  // namespace bym
