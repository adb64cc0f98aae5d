#pragma once
// What the next help page window was asked to show, for tests of the windows that open help
// pages: the window is looked at, then closed as the user would.
#include <QWidget>

#include <string>

#include "help/frmcommonhelpscreen.h"
#include "tests/support/testsupport.h"

namespace bym::test {

struct ShownHelpPage {
  std::string fileName;
  bool readOnly = false;
  bool toolbarShown = false;
  QWidget* owner = nullptr;
};

inline void ExpectHelpPage(ShownHelpPage& shown) {
  Dialogs().ExpectModal(
      [&shown](QWidget& window) {
        auto& help = dynamic_cast<frmCommonHelpScreen&>(window);
        shown = {help.HelpFileName, help.ReadOnly, !help.tbToolBar->isHidden(), help.parentWidget()};
        help.close();
        return 0;
      },
      "frmCommonHelpScreen");
}

}  // namespace bym::test
