// Writes the equipment table a new installation starts with from its text
// (equipment/startingtable/startingtable.txt) and puts it beside the program, where the program
// looks for it by default, unless the user's own table is there (MakeStartingTable).
//
//   bym-make-starting-table <source> <made table> <program folder>
//
// A mistake in the text stops the build with the file and line.
#include <cstdio>
#include <string>

#include "equipment/startingtable/startingtablesource.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/toolusage.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: bym-make-starting-table <source> <made table> <program folder>";
  if (const std::optional<int> status = plat::UsageAsked(argc, argv, kUsage)) return *status;
  if (argc != 4) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  const std::string source = argv[1], made = argv[2], program = argv[3];
  const std::string target = plat::JoinPath(program, "CompTable.FIL");
  try {
    switch (bym::MakeStartingTable(source, made, program)) {
      case plat::StartingFile::Installed: std::printf("Equipment table %s installed\n", target.c_str()); break;
      case plat::StartingFile::Updated: std::printf("Equipment table %s updated\n", target.c_str()); break;
      case plat::StartingFile::Current:
      case plat::StartingFile::KeptOwn: break;
    }
  } catch (const bym::StartingTableError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), e.line(), e.what());
    return 1;
  } catch (const plat::RuntimeError& e) {
    std::fprintf(stderr, "%s: %s\n", target.c_str(), e.what());
    return 1;
  }
  return 0;
}
