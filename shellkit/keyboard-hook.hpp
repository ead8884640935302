#pragma once

// A keyboard hook local to the UI thread, through which the built-in hotkeys
// see every key message that thread takes from its queue, before any window.
// The hook never swallows a key. Windows only.

#include <cstdint>

namespace shellkit {

// (virtual key, fresh press, Shift held, Ctrl held, Alt held); fresh is false
// for auto-repeats and releases.
using KeyboardHookCallback = void (*)(uint64_t virtualKey, bool fresh, bool shift, bool ctrl, bool alt);

auto installKeyboardHook(KeyboardHookCallback callback) -> void;
auto removeKeyboardHook() -> bool;
// The platform's hook procedure (int, WPARAM, LPARAM) -> LRESULT.
auto keyboardHookProc(int code, uintptr_t wParam, intptr_t lParam) -> intptr_t;
auto isKeyDown(int virtualKey) -> bool;

}
