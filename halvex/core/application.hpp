#pragma once

// Process-wide toolkit state and the desktop services that belong to no
// window: the application record, desktop and monitor queries, the mouse,
// the DPI factors, and the two native dialog requests.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

#include <halvex/core/value-types.hpp>

namespace halvex {

struct Window;

struct Application {
  struct State {
    Font font;
    bool initialized = false;
    molv::string name;
    molv::function<void()> onMain;
    bool quit = false;
    float scale = 1.0;
    bool screenSaver = true;
    bool toolTips = true;
  };

  static auto state() -> State&;

  static auto font() -> Font { return state().font; }
  static auto setFont(const Font& font = {}) -> void { state().font = font; }
  static auto name() -> molv::string { return state().name; }
  static auto setName(const molv::string& name = "") -> void { state().name = name; }
  static auto onMain(const molv::function<void()>& callback = {}) -> void { state().onMain = callback; }
  static auto doMain() -> void { if(state().onMain) state().onMain(); }

  // Ends the run loop, so that run returns and main can finish normally
  // (writing its files and flushing its output).
  static auto quit() -> void;
  static auto quitting() -> bool { return state().quit; }

  static auto scale() -> float { return state().scale; }
  static auto setScale(float scale = 1.0) -> void { state().scale = scale; }
  static auto scale(float value) -> float { return value * state().scale; }
  static auto unscale(float value) -> float { return float(value * (1.0 / state().scale)); }
  static auto screenSaver() -> bool { return state().screenSaver; }
  static auto setScreenSaver(bool screenSaver = true) -> void { state().screenSaver = screenSaver; }
  static auto toolTips() -> bool { return state().toolTips; }
  static auto setToolTips(bool toolTips = true) -> void { state().toolTips = toolTips; }

  // A modal window loop or a native menu, move or size loop runs.
  static auto modal() -> bool;
  static auto pendingEvents() -> bool;
  static auto processEvents() -> void;
  static auto run() -> void;
};

struct Desktop {
  static auto size() -> Size;
  static auto workspace() -> Geometry;
};

struct Monitor {
  static auto count() -> uint32_t;
  static auto primary() -> uint32_t;
  // An absent index is the primary monitor.
  static auto geometry(int index = -1) -> Geometry;
  // The desktop work area, whichever monitor is asked for.
  static auto workspace(int index = -1) -> Geometry;
  // The work area of the monitor that holds most of a frame, or of the
  // monitor nearest to it.
  static auto workspaceOf(Geometry frame) -> Geometry;
  static auto dpi(int index = -1) -> Position;
};

struct Mouse {
  enum class Button : uint32_t { Left, Middle, Right };

  static auto position() -> Position;
  // False for a button value beyond Right; released is then true.
  static auto pressed(Button button) -> bool;
  static auto released(Button button) -> bool { return !pressed(button); }
};

// The screen DPI over 96, to the nearest half; the value for a given DPI.
auto dpiFactor(float dpi) -> double;
// A 96-DPI length in screen pixels: each factor is taken once, at first use.
auto scaleX(float length) -> float;
auto scaleY(float length) -> float;

// The native folder chooser and open and save dialogs.
struct BrowserWindow {
  auto directory() -> molv::string;
  auto open() -> molv::string;
  auto save() -> molv::string;
  auto setFilters(const molv::vector<molv::string>& filters) -> BrowserWindow& { state.filters = filters; return *this; }
  // The file name the open and save dialogs offer in their name box.
  auto setName(const molv::string& name) -> BrowserWindow& { state.name = name; return *this; }
  auto setParent(const Window& parent) -> BrowserWindow&;
  auto setPath(const molv::string& path) -> BrowserWindow& { state.path = path; return *this; }
  auto setTitle(const molv::string& title) -> BrowserWindow& { state.title = title; return *this; }

  struct State {
    molv::vector<molv::string> filters;
    molv::string name;
    uintptr_t parent = 0;
    molv::string path;
    molv::string title;
  } state;
};

// The native message box; each kind returns the button pressed.
struct MessageWindow {
  enum class Buttons : uint32_t { Ok, OkCancel, YesNo, YesNoCancel };
  enum class Response : uint32_t { Ok, Cancel, Yes, No };

  MessageWindow(const molv::string& text = "") { state.text = text; }

  auto error(Buttons buttons = Buttons::Ok) -> Response { return show(0, buttons); }
  auto information(Buttons buttons = Buttons::Ok) -> Response { return show(1, buttons); }
  auto question(Buttons buttons = Buttons::YesNo) -> Response { return show(2, buttons); }
  auto warning(Buttons buttons = Buttons::Ok) -> Response { return show(3, buttons); }
  auto setParent(const Window& parent) -> MessageWindow&;
  auto setText(const molv::string& text) -> MessageWindow& { state.text = text; return *this; }
  auto setTitle(const molv::string& title) -> MessageWindow& { state.title = title; return *this; }

  struct State {
    Buttons buttons = Buttons::Ok;
    uintptr_t parent = 0;
    molv::string text;
    molv::string title;
  } state;

private:
  auto show(uint32_t icon, Buttons buttons) -> Response;
};

}
