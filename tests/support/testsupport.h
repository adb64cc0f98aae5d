#pragma once
// What the tests share: the scripted dialogs every test runs with, and the private folder the
// test process got as its home.
#include <string>

#if BYM_TEST_WIDGETS
#include "platform/scriptedui.h"
#else
#include "platform/runtime/scriptedboxes.h"
#endif

namespace bym::test {

// The dialogs of this process: boxes, dialogs built in code and, where the program under test
// has widgets, its modal windows and common dialogs. A box the test did not expect fails the
// test and is answered with its most harmless choice.
#if BYM_TEST_WIDGETS
using ScriptedDialogs = plat::ScriptedUi;
#else
using ScriptedDialogs = plat::ScriptedBoxes;
#endif
ScriptedDialogs& Dialogs();

// The test process's own folder (its HOME); removed when the process ends.
const std::string& ScratchFolder();

// A fresh sub-folder of ScratchFolder.
std::string MakeTempFolder(const std::string& name);

// Reads and writes whole files.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace bym::test
