#pragma once

// Message boxes and yes/no questions owned by a native window handle (HWND,
// null for none), and the work-area helpers of top-level window placement.
// Texts are UTF-8 and already translated, except the key of confirm().
// On Windows the boxes are the system's; elsewhere (the native test builds)
// each box is noted in messageRecord() and answered from its script. The
// work-area helpers exist on Windows only.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace shellkit {

using WindowHandle = void*;

// The MessageBoxW type flags and results this program uses, by their values.
namespace box {
constexpr uint32_t Ok = 0x0;
constexpr uint32_t YesNo = 0x4;
constexpr uint32_t IconError = 0x10;
constexpr uint32_t IconQuestion = 0x20;
constexpr uint32_t IconWarning = 0x30;
constexpr uint32_t IconInformation = 0x40;
constexpr uint32_t DefaultButton2 = 0x100;
constexpr uint32_t TopMost = 0x40000;
constexpr int Failed = 0;
constexpr int OkPressed = 1;
constexpr int YesPressed = 6;
constexpr int NoPressed = 7;
}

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

// Where the boxes go without native ones: every box asked for, in order,
// and the buttons that answer them; with none left a box fails (0).
struct MessageRecord {
  struct Box {
    std::string text;
    std::string caption;
    uint32_t type = 0;
    WindowHandle owner = nullptr;
  };
  std::vector<Box> shown;
  std::deque<int> answers;
};
auto messageRecord() -> MessageRecord&;

struct WorkArea {
  int32_t width = 0;
  int32_t height = 0;
};
auto workAreaSize() -> WorkArea;
auto isRootWindow(WindowHandle window) -> bool;
// Places a box centred over its owner (over the work area without one),
// kept inside that monitor's work area, as Windows places its boxes.
auto centreOverOwner(WindowHandle box) -> void;

}
