// Gives the window modules' precompiled headers a target to be built with.
#include "cmake/precompiled_windows.h"
