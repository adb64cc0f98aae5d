#pragma once
// The program's start: refuse a second copy, check the screen, set up the module state, show
// the splash window, hold the start-up temporary file open and show the main window.
#include <functional>
#include <string>

#include "core/mainwindowapi.h"

namespace bym {

// Creates the main window (the main window's own module provides it).
using MainWindowFactory = std::function<MainWindowApi*()>;
void SetMainWindowFactory(MainWindowFactory factory);

// Runs the start-up with the command line as one text. True when the main window is shown and
// the program goes on with its event loop; false when the program ends here.
bool Main(const std::string& commandLine);

// True in a development build (chosen when building, never read from the environment).
bool IsRunningInIde();

// The start-up temporary file: the user's temporary folder, the program's name, ".TMP".
std::string StartupTempFilePath();
// Whether this process holds it open.
bool StartupTempFileOpen();
// Closes it, as the end of the run does (in the program, the end of its process): for a test
// that runs the start-up again in the same process.
void CloseStartupTempFile();

// The screen check: true when the screen is below 780 by 580 pixels.
bool ScreenTooSmall(int widthPixels, int heightPixels);

}  // namespace bym
