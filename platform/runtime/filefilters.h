#pragma once
// The filter text of the file dialogs, as callers write it: pairs separated by bars, a description
// and its patterns separated by semicolons ("Baymora Files (*.bym)|*.bym|All Files (*.*)|*.*").
// The dialogs on this system show each pair as its description with the patterns it applies in
// brackets; "*.*" applies as "*", every file with an extension or without. What the program says
// about a dialog's filter (which entry to choose, the extension a save adds) says what the dialog
// shows, from here.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The entries of `filter` as a file dialog shows them: "Baymora Files (*.bym)", "All Files (*)".
// A description's own bracketed example gives way to the real patterns.
std::vector<std::string> FilterEntriesAsShown(std::string_view filter);

// The default extension `defaultExt` (without the point) in the case a pattern of `filter` shows
// it: "BYM" with "*.bym" is "bym", as a name without an extension is saved so that the dialog's
// own filter lists it. As it stands where no pattern names it.
std::string DefaultExtensionAsShown(std::string_view defaultExt, std::string_view filter);

}  // namespace plat
