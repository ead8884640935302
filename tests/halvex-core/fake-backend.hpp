#pragma once

// A backend that makes no native objects but records what the portable
// objects ask of their peers and of the native menus, one line per call:
// "<operation> <name>[ <value>]", where the name is the object's "name"
// property. Desktop, DPI and key state are set by the test.

#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <halvex/core/halvex.hpp>

namespace fake {

using namespace halvex;

struct Backend;

auto nameOf(const mObject& object) -> std::string;

// A recorded native menu: its entries as appended, and their marks.
struct Menu {
  struct Entry {
    std::string kind;  // "popup", "separator", "string"
    std::string text;
    bool grayed = false;
    bool checked = false;
    mObject* object = nullptr;
    uintptr_t submenu = 0;
  };
  bool bar = false;
  bool destroyed = false;
  std::vector<Entry> entries;
};

struct NativeMenus : NativeMenu {
  auto createMenuBar() -> uintptr_t override;
  auto createPopup() -> uintptr_t override;
  auto destroy(uintptr_t menu) -> void override;
  auto appendPopup(uintptr_t menu, uintptr_t popup, const molv::string& text, bool grayed) -> void override;
  auto appendSeparator(uintptr_t menu, uint32_t identifier, bool grayed) -> void override;
  auto appendString(uintptr_t menu, uint32_t identifier, const molv::string& text, bool grayed) -> void override;
  auto setEntry(uintptr_t menu, uint32_t position, mObject* object, uintptr_t bitmap) -> void override;
  auto setCheck(uintptr_t menu, uint32_t position, bool checked, bool radio) -> void override;
  auto track(uintptr_t menu, pPopupMenu& owner) -> void override;

  // The texts of a menu's entries, "-" for separators, "(x)" marking checked ones.
  auto texts(uintptr_t menu) const -> std::vector<std::string>;
  auto live() const -> uint32_t;

  std::vector<Menu> menus{Menu{}};  // handle 0 is none
  std::vector<std::string>* log = nullptr;
};

struct Backend : halvex::Backend {
  Backend();
  ~Backend() override;

#define FAKE_FACTORY(m, p) auto create(m& object) -> p* override;
  HALVEX_PEER_CLASSES(FAKE_FACTORY)
#undef FAKE_FACTORY

  auto quit() -> void override { quitRequested = true; }
  // Delivers what waits in the queue: the pending events, once.
  auto processEvents() -> void override {
    auto events = std::move(pending);
    pending = {};
    if(events) events();
  }
  auto workspace() const -> Geometry override { return work; }
  // The monitor work area that most of the frame lies in, else the desktop's.
  auto workspaceOf(Geometry frame) const -> Geometry override {
    Geometry best = work;
    float most = 0;
    for(auto& area : monitors) {
      float w = std::min(frame.x() + frame.width(), area.x() + area.width()) - std::max(frame.x(), area.x());
      float h = std::min(frame.y() + frame.height(), area.y() + area.height()) - std::max(frame.y(), area.y());
      if(w > 0 && h > 0 && w * h > most) most = w * h, best = area;
    }
    return best;
  }
  auto dpi() const -> Position override { return dots; }
  auto keyDown(uint8_t key) const -> bool override { return down.count(key); }
  auto mouseDown(uint32_t button) const -> bool override { return button == 0 && leftButton; }
  auto mousePosition() const -> Position override { return pointer; }
  auto nativeMenu() -> NativeMenu& override { return menus; }
  // Seven pixels a byte, thirteen high, whatever the font.
  auto measure(const Font&, const molv::string& text) const -> Size override { return {float(text.size() * 7), 13}; }

  // Answers the next scripted button (No when none is left) and notes the box.
  auto message(uint32_t icon, uint32_t buttons, const molv::string& title, const molv::string& text, uintptr_t parent) -> uint32_t override;

  auto record(const std::string& line) -> void { log.push_back(line); }
  // The lines recorded since the last call.
  auto take() -> std::vector<std::string>;

  std::vector<std::string> log;
  NativeMenus menus;
  Geometry work{0, 0, 1000, 800};
  // The monitors' work areas, for workspaceOf; none: the desktop's alone.
  std::vector<Geometry> monitors;
  Position dots{96, 96};
  std::set<uint8_t> down;
  bool leftButton = false;
  Position pointer;
  // What a user does while a window is modal: each modal loop entered runs
  // the next one (with the window) instead of waiting.
  std::deque<std::function<void(mWindow&)>> modals;
  std::deque<MessageWindow::Response> answers;
  std::function<void()> pending;
  // "<title>|<text>" of every message box, in order.
  std::vector<std::string> messages;
  bool quitRequested = false;
  // Frame margins of every window peer: left, top, added width and height.
  Geometry margin;
};

// Installs a fresh recording backend for each test.
struct Test : ::testing::Test {
  Test() { halvex::setBackend(&backend); }
  ~Test() override { halvex::setBackend(nullptr); }
  Backend backend;
};

template<typename H> auto named(H handle, const char* name) -> H {
  handle->setProperty("name", name);
  return handle;
}

}
