// Prepares a screen test: a project file of the built-in defaults, and the settings of a user
// who has run the program before (so the command-line file is opened) with a fixed placement of
// the main window.
// Usage: bym-make-project OUT.bym [--metric] [--setting KEY=VALUE]...
// Each --setting stores one more value in the section "Settings" (a View option, for example).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/settings.h"
#include "platform/runtime/toolusage.h"
#include "project/projectfile.h"
#include "records/builtindefaults.h"
#include "records/projectrecord.h"

namespace {
constexpr const char* kUsage = "usage: bym-make-project OUT.bym [--metric] [--setting KEY=VALUE]...";
}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = plat::UsageAsked(argc, argv, kUsage, {{"--metric"}, {"--setting", 1}})) return *status;
  bool metric = false;
  std::vector<std::pair<std::string, std::string>> settings;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--metric") {
      metric = true;
    } else if (arg == "--setting" && value.find('=') != std::string::npos) {
      settings.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
      ++i;
    } else {
      argc = 0;
    }
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  bym::ProjectRecord record;
  bym::ApplyBuiltInDefaultFields(record);
  bym::ApplyBuiltInDefaultParams(record);
  record.ProjectName = "Screen Test";
  record.DimensionFontSize = 8;
  record.TitleFontSize = 8;
  if (metric) record.Metric = -1;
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
  for (const auto& [key, value] : settings) plat::SaveSetting("Settings", key, value);
  return 0;
}
