// Makes the help pages the program ships from their text (help/pages/*.txt) and puts them where
// the program looks for them, beside it, unless the user has pages of their own there.
//
//   bym-make-help-pages <made folder> <program folder> <source>=<page file name> ...
//
// Each page is written into the made folder (the build's copy, which the tests read) and then
// installed into the program folder (plat::InstallStartingFile). A mistake in a page's text stops
// the build with the file and line.
#include <QGuiApplication>

#include <cstdio>
#include <string>

#include "help/pages/pagemarkup.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/startingfiles.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/toolusage.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: bym-make-help-pages <made folder> <program folder> <source>=<page> ...";
  if (const std::optional<int> status = plat::UsageAsked(argc, argv, kUsage)) return *status;
  if (argc < 4) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  // The pages are laid out in the units of a screen; no display is needed for it, nor a session
  // (the folder the session would give is the user's private temporary folder).
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(plat::UserTempFolder()));
  QGuiApplication application(argc, argv);
  const std::string made = argv[1], program = argv[2];
  for (int k = 3; k < argc; ++k) {
    const std::string pair = argv[k];
    const size_t equals = pair.find('=');
    if (equals == std::string::npos) {
      std::fprintf(stderr, "%s: not <source>=<page>\n", pair.c_str());
      return 2;
    }
    const std::string source = pair.substr(0, equals), page = pair.substr(equals + 1);
    try {
      const std::string rtf = bym::HelpPageRtf(plat::ReadWholeFile(source));
      const std::string madePage = plat::JoinPath(made, page);
      plat::ReplaceFile(madePage, rtf);
      const std::string target = plat::JoinPath(program, page);
      switch (plat::InstallStartingFile(rtf, target, plat::JoinPath(made, "installed-" + page))) {
        case plat::StartingFile::Installed: std::printf("Help page %s installed\n", target.c_str()); break;
        case plat::StartingFile::Updated: std::printf("Help page %s updated\n", target.c_str()); break;
        case plat::StartingFile::Current:
        case plat::StartingFile::KeptOwn: break;
      }
    } catch (const bym::PageMarkupError& e) {
      std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), e.line(), e.what());
      return 1;
    } catch (const plat::RuntimeError& e) {
      std::fprintf(stderr, "%s: %s\n", page.c_str(), e.what());
      return 1;
    }
  }
  return 0;
}
