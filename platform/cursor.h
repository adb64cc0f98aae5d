#pragma once
// The program-wide mouse pointer: the hourglass while a long operation runs.
namespace plat {

enum class MousePointer { Default = 0, Hourglass = 11 };

// Sets the pointer for every window of the program. Setting the pointer it already has does
// nothing, so a default after a default never takes away someone else's pointer.
void SetScreenMousePointer(MousePointer pointer);
MousePointer ScreenMousePointer();

}  // namespace plat
