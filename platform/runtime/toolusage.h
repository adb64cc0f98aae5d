#pragma once
// The command line of the tools the build makes beside the program (bym-dump, bym-make-project,
// the build's page and table makers ...): --help asks for a tool's usage, which goes to standard
// output; an argument that starts with "-" and is none of the tool's options is a mistake, told
// on standard error with the usage. Either way the tool ends there and writes nothing: before,
// `bym-make-project --help` wrote a project file named "--help".
//
//   if (const std::optional<int> status = plat::UsageAsked(argc, argv, kUsage, {{"--metric"}, {"--setting", 1}}))
//     return *status;
//
// Header only: the build's own tools that link no library of ours use it too.
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace plat {

struct ToolOption {
  std::string_view name;
  int values = 0;  // the arguments that follow it as its values
};

// 0 after --help (anywhere, also where an option's value would be), 2 after an unknown option;
// nothing while the arguments hold neither and the tool goes on to read them itself.
inline std::optional<int> UsageAsked(int argc, char** argv, std::string_view usage,
                                     std::initializer_list<ToolOption> options = {}) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::printf("%.*s\n", static_cast<int>(usage.size()), usage.data());
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const ToolOption* known = nullptr;
    for (const ToolOption& option : options) {
      if (option.name == argument) known = &option;
    }
    if (known) {
      i += known->values;
    } else if (argument.size() > 1 && argument.front() == '-') {
      std::fprintf(stderr, "unknown option %.*s\n%.*s\n", static_cast<int>(argument.size()), argument.data(),
                   static_cast<int>(usage.size()), usage.data());
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace plat
