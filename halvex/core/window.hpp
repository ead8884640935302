#pragma once

// A top-level window: the root of an object tree holding at most one menu
// bar, one content sizable and one status bar. The stored geometry is the
// client area; frame values come from the peer's frame margins.

#include <halvex/core/object.hpp>
#include <halvex/core/peer.hpp>

namespace halvex {

struct MenuBar;
struct Sizable;
struct StatusBar;
struct Window;

struct mWindow : mObject {
  mWindow();

  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  // Detaches the menu bar, the content and the status bar, in that order.
  auto reset() -> mWindow& override;
  auto setVisible(bool visible = true) -> mWindow& override;

  // Attaching replaces what was there; removing something that is not
  // attached here changes nothing.
  auto append(const MenuBar& menuBar) -> mWindow&;
  auto append(const Sizable& sizable) -> mWindow&;
  auto append(const StatusBar& statusBar) -> mWindow&;
  auto remove(const MenuBar& menuBar) -> mWindow&;
  auto remove(const Sizable& sizable) -> mWindow&;
  auto remove(const StatusBar& statusBar) -> mWindow&;
  auto menuBar() const -> MenuBar;
  auto sizable() const -> Sizable;
  auto statusBar() const -> StatusBar;

  auto backgroundColor() const -> Color { return state.backgroundColor; }
  auto dismissable() const -> bool { return state.dismissable; }
  auto droppable() const -> bool { return state.droppable; }
  auto fullScreen() const -> bool { return state.fullScreen; }
  auto geometry() const -> Geometry { return state.geometry; }
  auto frameGeometry() const -> Geometry;
  auto handle() const -> uintptr_t;
  auto maximized() const -> bool { return state.maximized; }
  auto maximumSize() const -> Size { return state.maximumSize; }
  auto minimized() const -> bool { return state.minimized; }
  auto minimumSize() const -> Size { return state.minimumSize; }
  auto modal() const -> bool { return state.modal; }
  auto monitor() const -> uint32_t { return 0; }
  auto resizable() const -> bool { return state.resizable; }
  auto title() const -> molv::string { return state.title; }

  auto setBackgroundColor(Color color = {}) -> mWindow&;
  auto setDismissable(bool dismissable = true) -> mWindow& { state.dismissable = dismissable; return *this; }
  auto setDroppable(bool droppable = true) -> mWindow&;
  auto setFullScreen(bool fullScreen = true) -> mWindow&;
  // Whole pixels, halves away from zero; the content is laid out again.
  auto setGeometry(Geometry geometry) -> mWindow&;
  // Keeps the client size; places the frame in the work area.
  auto setAlignment(Alignment alignment = Alignment::Center) -> mWindow&;
  // Inside the other window's frame for components 0..1; negative components
  // place this window outside it (-0 against the near edge, -1 beyond the far one).
  auto setAlignment(const Window& relativeTo, Alignment alignment = Alignment::Center) -> mWindow&;
  auto setGeometry(Alignment alignment, Size size) -> mWindow&;
  auto setFrameGeometry(Geometry geometry) -> mWindow&;
  auto setFramePosition(Position position) -> mWindow&;
  auto setFrameSize(Size size) -> mWindow&;
  auto setMaximized(bool maximized = true) -> mWindow&;
  auto setMaximumSize(Size size = {}) -> mWindow& { state.maximumSize = size; return *this; }
  auto setMinimized(bool minimized = true) -> mWindow&;
  auto setMinimumSize(Size size = {}) -> mWindow& { state.minimumSize = size; return *this; }
  auto setModal(bool modal = true) -> mWindow&;
  auto setPosition(Position position) -> mWindow&;
  auto setPosition(const Window& relativeTo, Position position) -> mWindow&;
  auto setResizable(bool resizable = true) -> mWindow&;
  auto setSize(Size size) -> mWindow&;
  auto setTitle(const molv::string& title = "") -> mWindow&;

  auto onClose(const molv::function<void()>& callback = {}) -> mWindow& { state.onClose = callback; return *this; }
  auto onDrop(const molv::function<void(molv::vector<molv::string>)>& callback = {}) -> mWindow& { state.onDrop = callback; return *this; }
  // When the window becomes the active one or stops being it.
  auto onFocusChange(const molv::function<void(bool)>& callback = {}) -> mWindow& { state.onFocusChange = callback; return *this; }
  auto onKeyPress(const molv::function<void(int)>& callback = {}) -> mWindow& { state.onKeyPress = callback; return *this; }
  auto onKeyRelease(const molv::function<void(int)>& callback = {}) -> mWindow& { state.onKeyRelease = callback; return *this; }
  // Before the menu bar opens, by mouse or keyboard, while its menus may
  // still change.
  auto onMenu(const molv::function<void()>& callback = {}) -> mWindow& { state.onMenu = callback; return *this; }
  auto onMove(const molv::function<void()>& callback = {}) -> mWindow& { state.onMove = callback; return *this; }
  auto onSize(const molv::function<void()>& callback = {}) -> mWindow& { state.onSize = callback; return *this; }
  auto doClose() const -> void { if(state.onClose) state.onClose(); }
  auto doDrop(const molv::vector<molv::string>& paths) const -> void { if(state.onDrop) state.onDrop(paths); }
  auto doFocusChange(bool focused) const -> void { if(state.onFocusChange) state.onFocusChange(focused); }
  auto doKeyPress(int key) const -> void { if(state.onKeyPress) state.onKeyPress(key); }
  auto doKeyRelease(int key) const -> void { if(state.onKeyRelease) state.onKeyRelease(key); }
  auto doMenu() const -> void { if(state.onMenu) state.onMenu(); }
  auto doMove() const -> void { if(state.onMove) state.onMove(); }
  auto doSize() const -> void { if(state.onSize) state.onSize(); }

  struct State {
    Color backgroundColor;
    bool dismissable = false;
    bool droppable = false;
    bool fullScreen = false;
    Geometry geometry{128, 128, 256, 256};
    bool maximized = false;
    Size maximumSize;
    bool minimized = false;
    Size minimumSize;
    sObject menuBar;
    bool modal = false;
    molv::function<void()> onClose;
    molv::function<void(molv::vector<molv::string>)> onDrop;
    molv::function<void(bool)> onFocusChange;
    molv::function<void(int)> onKeyPress;
    molv::function<void(int)> onKeyRelease;
    molv::function<void()> onMenu;
    molv::function<void()> onMove;
    molv::function<void()> onSize;
    bool resizable = true;
    sObject sizable;
    sObject statusBar;
    molv::string title;
  } state;

private:
  auto margin() const -> Geometry;
  auto detach(sObject& place) -> void;
};

struct pWindow : pObject {
  explicit pWindow(mWindow& reference) : pObject((mObject&)reference) {}

  virtual auto setBackgroundColor(Color) -> void {}
  virtual auto setDroppable(bool) -> void {}
  virtual auto setFullScreen(bool) -> void {}
  // Moves and sizes the native window so that its client area matches.
  virtual auto setGeometry(Geometry) -> void {}
  // Left and top thickness of the frame, and the total width and height it adds.
  virtual auto frameMargin() const -> Geometry { return {}; }
  virtual auto handle() const -> uintptr_t { return 0; }
  virtual auto setMaximized(bool) -> void {}
  virtual auto setMinimized(bool) -> void {}
  // Runs the modal loop while the window is modal.
  virtual auto setModal(bool) -> void {}
  virtual auto setResizable(bool) -> void {}
  virtual auto setTitle(const molv::string&) -> void {}
  // Shows a native menu in the window (0: none).
  virtual auto setMenu(uintptr_t) -> void {}
  // Counts the holds of PlacementHold; the last one's end places the window.
  virtual auto holdPlacement(bool) -> void {}

  auto self() const -> mWindow& { return (mWindow&)reference; }
  // The client area that makes the frame, with the given margins, cover the monitor.
  static auto fullScreenGeometry(Geometry monitor, Geometry margin) -> Geometry {
    return {monitor.x() + margin.x(), monitor.y() + margin.y(), monitor.width() - margin.width(), monitor.height() - margin.height()};
  }

  // The client geometry restored on leaving full screen.
  Geometry windowedGeometry{128, 128, 256, 256};
};

// While one stands, changes of the window's frame (full screen, the menu
// line) reach its style and menu at once, but the window is moved and its
// content laid out only when the last ends: once, for the state they leave,
// so nothing is ever laid out for a frame that is half changed.
struct PlacementHold {
  explicit PlacementHold(mWindow& window);
  ~PlacementHold();
  PlacementHold(const PlacementHold&) = delete;
  auto operator=(const PlacementHold&) -> PlacementHold& = delete;

private:
  mWindow& window;
};

}
