#pragma once

// What the program must know of Wine, where it runs under it.

namespace kestrin {

// Wine's ntdll names its version; Windows' does not.
auto underWine() -> bool;

// Under Wine the desktop window belongs to a process of its own, which
// also owns the X window that confines the cursor. That process can end
// while programs run (it was seen to on a busy machine); a cursor
// confinement changed after that addresses a gone X window, and Xlib ends
// the program on the error. False on Windows.
auto wineDesktopEnded() -> bool;

}
