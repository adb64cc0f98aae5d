// The main window's commands whose windows come with other parts of the program. Each does
// nothing until its part wires it: the handler then moves from here into the file of its
// subject (a new file of this folder), and its row in menutable.cpp stays as it is.
#include "mainwindow/frmmain.h"

namespace bym {


}  // namespace bym
