#pragma once

// Message boxes and yes/no questions owned by a native window handle (HWND,
// null for none), and the work-area helpers of top-level window placement.
// Texts are UTF-8 and already translated, except the key of confirm().
// The boxes and window helpers exist on Windows only; the caption rules
// everywhere.

#include <cstdint>
#include <string>

namespace shellkit {

using WindowHandle = void*;

// The MessageBoxW result: the pressed button's id, 0 when the box failed.
auto messageBox(const std::string& text, const std::string& caption, uint32_t type, WindowHandle owner) -> int;
// Empty caption: the translation of "Common.Error".
auto showError(const std::string& text, const std::string& caption, WindowHandle owner) -> void;
// The caption as given, even when empty.
auto showWarning(const std::string& text, const std::string& caption, WindowHandle owner) -> void;
auto showInfo(const std::string& text, const std::string& caption, WindowHandle owner) -> void;
// No is the default button; empty caption: "Common.AreYouSure". True only for Yes.
auto askYesNo(const std::string& text, const std::string& caption, WindowHandle owner) -> bool;
auto confirm(const std::string& key, WindowHandle owner) -> bool;

// The caption rules, shared by the boxes and testable without them.
auto errorCaption(const std::string& caption) -> std::string;
auto questionCaption(const std::string& caption) -> std::string;
// The key's ".title" text when the table has one, else "Common.AreYouSure".
auto confirmCaption(const std::string& key) -> std::string;

struct WorkArea {
  int32_t width = 0;
  int32_t height = 0;
};
auto workAreaSize() -> WorkArea;
auto isRootWindow(WindowHandle window) -> bool;

}
