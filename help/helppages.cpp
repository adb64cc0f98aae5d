#include "help/helppages.h"

#include "core/errorlog.h"
#include "core/modulestate.h"
#include "help/frmcommonhelpscreen.h"
#include "platform/dialogs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/settings.h"

namespace bym {

std::string HelpFolder() {
  const std::string folder = plat::GetSetting("Settings", "Help File Path");
  // An empty setting names no folder (it would put the pages in the current folder).
  return folder.empty() ? plat::ProgramFolder() : folder;
}

std::string HelpPagePath(const std::string& suffix) {
  return plat::JoinPath(HelpFolder(), plat::ProgramName() + suffix + ".byq");
}

std::string ContentsPagePath(int helpContextId) { return HelpPagePath(std::to_string(helpContextId)); }

void ShowHelpPage(const std::string& fileName, bool readOnly, QWidget* owner) {
  frmCommonHelpScreen window(owner);
  window.ReadOnly = readOnly;
  window.HelpFileName = fileName;
  if (!window.Form_Load()) return;  // it has said why and closed itself
  plat::ShowModal(window);
  if (!window.Closed()) window.close();  // unloading a window still open closes it first
}

void WindowHelpMenuClick(int helpContextId, int16_t index, QWidget* owner) {
  if (index == 0) ShowHelpPage(ContentsPagePath(helpContextId), false, owner);
  else if (index == 1) ShowHelpPage(HelpPagePath("-Glossary"), false, owner);
}

void SendFeedback() {
  MailSend(SupportMailAddress(), "Baymora Feedback", "Please enter your comments here", "");
}

void HelpContentsClick(int16_t index, QWidget* owner) {
  switch (index) {
    case 0:
    case 1: return WindowHelpMenuClick(kMainWindowHelpContextId, index, owner);
    case 2: return ShowHelpPage(HelpPagePath("-Welcome"), !DeveloperMode, owner);
    case 3: return SendFeedback();
    default: return;
  }
}

}  // namespace bym
