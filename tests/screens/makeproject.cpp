// Prepares a screen test: a project file of the built-in defaults, and the settings of a user
// who has run the program before (so the command-line file is opened) with a fixed placement of
// the main window.
// Usage: bym-make-project OUT.bym [--metric]
#include <cstdio>
#include <string>

#include "platform/settings.h"
#include "project/projectfile.h"
#include "project/record/builtindefaults.h"
#include "project/record/projectrecord.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bym-make-project OUT.bym [--metric]\n");
    return 2;
  }
  bym::ProjectRecord record;
  bym::ApplyBuiltInDefaultFields(record);
  bym::ApplyBuiltInDefaultParams(record);
  record.ProjectName = "Screen Test";
  record.DimensionFontSize = 8;
  record.TitleFontSize = 8;
  if (argc > 2 && std::string(argv[2]) == "--metric") record.Metric = -1;
  const std::string bytes = bym::PackProjectFile(record, {0}, {0}, {false});
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  plat::SaveSetting("Settings", "Display Pallet Outlines", "True");
  plat::SaveSetting("Settings", "MainLeft", "600");
  plat::SaveSetting("Settings", "MainTop", "600");
  plat::SaveSetting("Settings", "MainWidth", "15000");
  plat::SaveSetting("Settings", "MainHeight", "12000");
  return 0;
}
