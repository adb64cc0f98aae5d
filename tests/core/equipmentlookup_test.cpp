/*
 * Checks FindEquipmentRecord, which reads the binary table CompTable.FIL from the folder named by
 * the "Equipment File Path" setting, or from the program folder when that setting is missing.
 * Tables are built by concatenating PackEquipmentRecord output, so the record size is whatever the
 * packer writes. The identifier is passed by reference: it is kept when a record matches and set
 * to 0 otherwise. The record is overwritten by each whole record read, so a miss leaves the file's
 * last whole record. Other cases cover permissions, a missing folder, non-finite numbers, pipes
 * and links, and each error must carry its cause and the file's path.
 */
#include "core/equipmentlookup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/codepage.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

namespace fs = std::filesystem;

// Sets only the type, description and identifier; every other field keeps its default. Type -1
// with an empty description and identifier 0 serves as the terminator in these tables.
EquipmentRecord Typed(int16_t type, const std::string& description, int32_t id) {
  EquipmentRecord r;
  r.RecordType = type;
  r.Description = description;
  r.EquipmentId = id;
  return r;
}

// The tail is appended raw after the packed records, so a case can end the file with a cut-off
// record.
std::string FileOf(const std::vector<EquipmentRecord>& records, const std::string& tail = {}) {
  std::string bytes;
  for (const auto& r : records) {
    const auto packed = PackEquipmentRecord(r);
    bytes.append(reinterpret_cast<const char*>(packed.data()), packed.size());
  }
  return bytes + tail;
}

// The table file in a folder of its own, named by the setting.
std::string UseTable(const std::string& bytes) {
  // Returns the folder so that error texts naming the file's path can be checked.
  const std::string folder = test::MakeTempFolder("equipment");
  plat::SaveSetting("Settings", "Equipment File Path", folder);
  test::WriteFile(folder + "/CompTable.FIL", bytes);
  return folder;
}

struct LookupCase {
  const char* name;
  std::vector<EquipmentRecord> file;
  std::string tail;
  int32_t id;
  int32_t idAfter;
  std::string recordAfter;  // trimmed description of the record handed back
};

// The lookup scans every whole record in file order and stops at the first match, even past the
// terminator. A miss leaves the last whole record read in place: "Old" when it follows the
// terminator, or the terminator itself.
TEST(FindEquipmentRecord, LooksThroughTheWholeFileInOrder) {
  const std::vector<EquipmentRecord> table = {Typed(1, "Reach", 1), Typed(2, "Beam", 2), Typed(3, "Frame", 3),
                                              Typed(-1, "", 0)};
  auto with = [&](std::vector<EquipmentRecord> extra) {
    std::vector<EquipmentRecord> all = table;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  // The part-record case appends only the first 600 bytes of a packed record. The lookup skips
  // that part, so id 5 is not found and the terminator is the last record handed back.
  const LookupCase cases[] = {
      {"found", table, "", 2, 2, "Beam"},
      {"not found: the last record of the file", table, "", 99, 0, ""},
      {"not found, more records behind the terminator", with({Typed(1, "Old", 8)}), "", 99, 0, "Old"},
      {"records behind the terminator are looked at too", with({Typed(1, "Old", 8)}), "", 8, 8, "Old"},
      {"the first of two with the same identifier", with({Typed(2, "Second beam", 2)}), "", 2, 2, "Beam"},
      {"the terminator's identifier 0 matches it", table, "", 0, 0, ""},
      {"a part record at the end is not read", table, FileOf({Typed(1, "Cut", 5)}).substr(0, 600), 5, 0, ""},
  };
  for (const auto& c : cases) {
    UseTable(FileOf(c.file, c.tail));
    int32_t id = c.id;
    // Starts from a sentinel so each case shows what the lookup wrote into the record.
    EquipmentRecord record = Typed(7, "untouched", 77);
    FindEquipmentRecord(id, record);
    EXPECT_EQ(id, c.idAfter) << c.name;
    EXPECT_EQ(plat::RTrim(record.Description), c.recordAfter) << c.name;
  }
}

TEST(FindEquipmentRecord, HandsBackTheWholeRecord) {
  EquipmentRecord frame = Typed(3, "Frame 1100", 12);
  frame.Capacity = 5000;
  frame.EndFrame = {1.1f, 0.08f, 6.0f, 0.05f};
  UseTable(FileOf({Typed(1, "Reach", 11), frame, Typed(-1, "", 0)}));
  int32_t id = 12;
  EquipmentRecord record;
  FindEquipmentRecord(id, record);
  // The record comes back with its description padded to 30 characters, so the expected record is
  // padded the same way before the two are compared.
  frame.Description = plat::PackFixedText(frame.Description, 30);
  EXPECT_EQ(record, frame);
}

// An empty file and a missing one behave alike. The identifier becomes 0, the record is left as it
// was, and in both cases an empty table file exists afterwards.
TEST(FindEquipmentRecord, AnEmptyOrMissingFileLeavesTheRecord) {
  for (const bool exists : {true, false}) {
    const std::string folder = test::MakeTempFolder("equipment");
    plat::SaveSetting("Settings", "Equipment File Path", folder);
    if (exists) test::WriteFile(folder + "/CompTable.FIL", "");
    int32_t id = 4;
    EquipmentRecord record = Typed(1, "Kept", 4);
    FindEquipmentRecord(id, record);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(record.Description, "Kept");
    // Looking leaves an empty table file behind, as opening it always did.
    EXPECT_TRUE(fs::exists(folder + "/CompTable.FIL"));
    EXPECT_EQ(fs::file_size(folder + "/CompTable.FIL"), 0u);
  }
}

// With the setting deleted, the lookup uses the overridden program folder. The one-record file
// without a terminator is still found.
TEST(FindEquipmentRecord, WithoutTheSettingTheProgramFolderIsUsed) {
  const std::string program = test::MakeTempFolder("program");
  plat::SetProgramFolderOverride(program);
  plat::DeleteSetting("Settings", "Equipment File Path");
  test::WriteFile(program + "/CompTable.FIL", FileOf({Typed(1, "Beside the program", 3)}));
  int32_t id = 3;
  EquipmentRecord record;
  FindEquipmentRecord(id, record);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(plat::RTrim(record.Description), "Beside the program");
}

// The table is only read where it is there, and made only where it is missing. What keeps it from
// being read or made goes to the caller with its cause and the file named; nothing is made
// elsewhere. The folders and files are made so for root too.
TEST(FindEquipmentRecord, ATableThatCannotBeReadOrMadeIsNamedWithItsCause) {
  const std::string table = FileOf({Typed(1, "Reach", 1), Typed(-1, "", 0)});
  using Around = std::function<void(const std::string& folder, const std::function<void()>& look)>;
  struct Case {
    const char* name;
    bool there;  // the table is in the folder
    Around around;
    const char* subfolder;  // the setting names this folder below the test's one
    int error;              // 0: found
    const char* cause;      // before the file's name
    const char* said;       // after it
  };
  // From the first case on: a read-only disk still lets the table be read, unchanged. An
  // unreadable file gives permission denied. A missing table in a folder that may not be written
  // also gives permission denied. A folder named by the setting but never made gives path not
  // found.
  const Case cases[] = {
      {"an installed program's table, which may only be read", true,
       [](const std::string& folder, const std::function<void()>& look) { test::WithReadOnlyDisk(folder, look); }, "", 0,
       "", ""},
      {"a table that may not be read", true,
       [](const std::string& folder, const std::function<void()>& look) {
         test::WithUnreadableFile(folder + "/CompTable.FIL", look);
       },
       "", plat::errPermissionDenied, "Permission denied", "may not be read"},
      {"a missing table in a folder that may not be written", false,
       [](const std::string& folder, const std::function<void()>& look) { test::WithReadOnlyFolder(folder, look); }, "",
       plat::errPermissionDenied, "Permission denied", "is missing and cannot be made: its folder may not be written"},
      {"a missing folder", false, [](const std::string&, const std::function<void()>& look) { look(); }, "/no such folder",
       plat::errPathNotFound, "Path not found", "is missing, and so is its folder"},
  };
  for (const Case& c : cases) {
    const std::string folder = test::MakeTempFolder("equipment");
    const std::string named = folder + c.subfolder;
    const std::string path = named + "/CompTable.FIL";
    if (c.there) test::WriteFile(path, table);
    plat::SaveSetting("Settings", "Equipment File Path", named);
    int32_t id = 1;
    EquipmentRecord record;
    int error = 0;
    std::string description;
    // The wrapper imposes its restriction only while the lookup runs. The exception is caught
    // inside it so that the wrapper can undo the restriction afterwards.
    c.around(folder, [&] {
      try {
        FindEquipmentRecord(id, record);
      } catch (const plat::RuntimeError& e) {
        error = e.number();
        description = e.description();
      }
    });
    EXPECT_EQ(error, c.error) << c.name;
    if (c.error == 0) {
      EXPECT_EQ(plat::RTrim(record.Description), "Reach") << c.name;
      EXPECT_EQ(test::ReadFile(path), table) << c.name;
    } else {
      // The expected text is the cause, then the quoted path, then the case's own wording.
      EXPECT_EQ(description, std::string(c.cause) + ": the equipment table file \"" + path + "\" " + c.said) << c.name;
    }
    // Whether the file exists afterwards must match whether it was there before, so a failed
    // lookup makes no file.
    EXPECT_EQ(fs::exists(path), c.there) << c.name;
  }
}

// The record's numbers go into a project's parameters: a damaged one is refused, naming the file;
// a damaged record that is not the one looked for does not matter.
TEST(FindEquipmentRecord, ARecordWithANumberNotFiniteIsRefused) {
  EquipmentRecord beam = Typed(2, "Beam", 2);
  beam.Capacity = std::numeric_limits<float>::quiet_NaN();
  const std::string folder = UseTable(FileOf({Typed(1, "Reach", 1), beam, Typed(-1, "", 0)}));
  int32_t id = 1;
  EquipmentRecord record;
  // Looking for 1 succeeds because the search stops at the first record, before reaching the
  // damaged one.
  FindEquipmentRecord(id, record);
  EXPECT_EQ(id, 1);
  id = 2;
  try {
    FindEquipmentRecord(id, record);
    ADD_FAILURE() << "a record with a capacity that is not a number was handed back";
  } catch (const plat::RuntimeError& e) {
    // The damaged record is refused with errPathFileAccess, and the message names the file's path
    // and the record.
    EXPECT_EQ(e.number(), plat::errPathFileAccess);
    EXPECT_EQ(e.description(),
              "The equipment table file " + folder + "/CompTable.FIL is damaged: record 2 holds a number that is not finite");
  }
}

// Looking up only reads a table that is there: a pipe of its name is refused at once instead of
// waited on, a link is read through but never written through nor created at its target.
TEST(FindEquipmentRecord, APipeOrALinkIsOnlyRead) {
  const std::string table = FileOf({Typed(1, "Reach", 1), Typed(-1, "", 0)});
  struct Case {
    const char* name;
    std::function<void(const std::string& path, const std::string& elsewhere)> make;
    int error;  // 0: found
  };
  // A FIFO opened for reading would block, so it must be refused at once with errPathFileAccess. A
  // link to a table is read through it. A dangling link gives errFileNotFound.
  const Case cases[] = {
      {"a pipe", [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       plat::errPathFileAccess},
      {"a link to a table",
       [&](const std::string& path, const std::string& elsewhere) {
         test::WriteFile(elsewhere, table);
         fs::create_symlink(elsewhere, path);
       },
       0},
      {"a link to nowhere", [](const std::string& path, const std::string& elsewhere) { fs::create_symlink(elsewhere, path); },
       plat::errFileNotFound},
  };
  for (const Case& c : cases) {
    const std::string folder = test::MakeTempFolder("equipment");
    plat::SaveSetting("Settings", "Equipment File Path", folder);
    // The link target sits in a separate temp folder, so a file created through the link would
    // show up there.
    const std::string elsewhere = test::MakeTempFolder("elsewhere") + "/theirs";
    c.make(folder + "/CompTable.FIL", elsewhere);
    int32_t id = 1;
    EquipmentRecord record;
    int error = 0;
    try {
      FindEquipmentRecord(id, record);
    } catch (const plat::RuntimeError& e) {
      error = e.number();
    }
    EXPECT_EQ(error, c.error) << c.name;
    if (c.error == 0) { EXPECT_EQ(plat::RTrim(record.Description), "Reach") << c.name; }
    // The dangling link's target must still not exist, so the lookup did not create the table
    // through the link.
    if (c.error == plat::errFileNotFound) { EXPECT_FALSE(fs::exists(elsewhere)) << c.name; }
  }
}

}  // namespace
}  // namespace bym
