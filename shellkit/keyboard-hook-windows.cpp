#include <shellkit/keyboard-hook.hpp>

#include <windows.h>

namespace shellkit {

namespace {

KeyboardHookCallback storedCallback = nullptr;
HHOOK storedHook = nullptr;

LRESULT CALLBACK hookProcedure(int code, WPARAM wParam, LPARAM lParam) {
  return keyboardHookProc(code, wParam, lParam);
}

}

auto isKeyDown(int virtualKey) -> bool { return GetKeyState(virtualKey) & 0x8000; }

auto installKeyboardHook(KeyboardHookCallback callback) -> void {
  // The callback first: the first key message must already find it.
  storedCallback = callback;
  storedHook = SetWindowsHookExW(WH_KEYBOARD, hookProcedure, nullptr, GetCurrentThreadId());
}

auto removeKeyboardHook() -> bool {
  if(!UnhookWindowsHookEx(storedHook)) return false;
  storedHook = nullptr;
  return true;
}

auto keyboardHookProc(int code, uintptr_t wParam, intptr_t lParam) -> intptr_t {
  if(code == HC_ACTION && storedCallback) {
    bool alt = isKeyDown(VK_MENU), ctrl = isKeyDown(VK_CONTROL), shift = isKeyDown(VK_SHIFT);
    // Bit 30: the key was down before (a repeat); bit 31: a release.
    bool fresh = (uint64_t(lParam) & 0xc0000000) == 0;
    storedCallback(wParam, fresh, shift, ctrl, alt);
  }
  return CallNextHookEx(storedHook, code, wParam, lParam);
}

}
