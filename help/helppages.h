#pragma once
// Help pages: where they live, and the one way every window shows one. A page is an RTF file
// named after the program in the help folder; a window's contents page carries the window's
// help context number ("Baymora-1.byq" for the main window), the glossary "-Glossary".
//
// Windows with a Help menu of Contents and Glossary call WindowHelpMenuClick with their own
// help context number; anything else that shows a page calls ShowHelpPage.
#include <cstdint>
#include <string>

class QWidget;

namespace bym {

// Help context numbers of the windows that have help pages.
inline constexpr int kMainWindowHelpContextId = -1;
inline constexpr int kParametersHelpContextId = -2;
inline constexpr int kOptionsHelpContextId = -3;

// The setting "Help File Path" of section "Settings", or the program's folder without one.
std::string HelpFolder();
// The page of the help folder named after the program with `suffix` ("-Glossary" gives
// <folder>/Baymora-Glossary.byq). The folder is read afresh at every call.
std::string HelpPagePath(const std::string& suffix);
// A window's contents page: the suffix is its help context number ("-3").
std::string ContentsPagePath(int helpContextId);

// Shows the page in the help page window, modally over `owner` (none: over whatever is
// active), editable unless `readOnly`; returns when the window has closed and is gone.
void ShowHelpPage(const std::string& fileName, bool readOnly, QWidget* owner);

// The Help menu of a window with Contents (0) and Glossary (1): both pages open editable.
void WindowHelpMenuClick(int helpContextId, int16_t index, QWidget* owner);

// The main window's Help menu: Contents (0), Glossary (1), the welcome page (2, read-only but
// in a development run) and the feedback mail (3).
void HelpContentsClick(int16_t index, QWidget* owner);

// The feedback mail to support, handed to the user's mail program to write and send.
void SendFeedback();

}  // namespace bym
