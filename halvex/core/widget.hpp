#pragma once

// The widget base and the simple widgets: push buttons, check and radio
// labels, text labels, the group box, the painted canvas with its two
// resize grips, and the video viewport.

#include <molv/image/image.hpp>

#include <halvex/core/application.hpp>
#include <halvex/core/object.hpp>
#include <halvex/core/peer.hpp>
#include <halvex/core/timer.hpp>

namespace halvex {

struct Sizable;

enum class Orientation : uint32_t { Horizontal, Vertical };

struct mWidget : mSizable {
  auto allocate() -> pObject* override;
  // Detaching is leaving the tree: a detached widget has no peer.
  auto remove() -> mWidget& override;

  auto droppable() const -> bool { return state.droppable; }
  auto focusable() const -> bool { return state.focusable; }
  auto mouseCursor() const -> MouseCursor { return state.mouseCursor; }
  auto toolTip() const -> molv::string { return state.toolTip; }
  auto setDroppable(bool droppable = true) -> mWidget&;
  auto setFocusable(bool focusable = true) -> mWidget&;
  // Read by the peer whenever the system asks for the cursor.
  auto setMouseCursor(const MouseCursor& cursor = {}) -> mWidget& { state.mouseCursor = cursor; return *this; }
  auto setToolTip(const molv::string& toolTip = "") -> mWidget&;

  auto onDrop(const molv::function<void(molv::vector<molv::string>)>& callback = {}) -> mWidget& { state.onDrop = callback; return *this; }
  auto onMouseEnter(const molv::function<void()>& callback = {}) -> mWidget& { state.onMouseEnter = callback; return *this; }
  auto onMouseLeave(const molv::function<void()>& callback = {}) -> mWidget& { state.onMouseLeave = callback; return *this; }
  auto onMouseMove(const molv::function<void(Position)>& callback = {}) -> mWidget& { state.onMouseMove = callback; return *this; }
  auto onMousePress(const molv::function<void(Mouse::Button)>& callback = {}) -> mWidget& { state.onMousePress = callback; return *this; }
  auto onMouseRelease(const molv::function<void(Mouse::Button)>& callback = {}) -> mWidget& { state.onMouseRelease = callback; return *this; }
  auto doDrop(const molv::vector<molv::string>& paths) const -> void { if(state.onDrop) state.onDrop(paths); }
  auto doMouseEnter() const -> void { if(state.onMouseEnter) state.onMouseEnter(); }
  auto doMouseLeave() const -> void { if(state.onMouseLeave) state.onMouseLeave(); }
  auto doMouseMove(Position position) const -> void { if(state.onMouseMove) state.onMouseMove(position); }
  auto doMousePress(Mouse::Button button) const -> void { if(state.onMousePress) state.onMousePress(button); }
  auto doMouseRelease(Mouse::Button button) const -> void { if(state.onMouseRelease) state.onMouseRelease(button); }

  struct State {
    bool droppable = false;
    bool focusable = false;
    MouseCursor mouseCursor;
    molv::function<void(molv::vector<molv::string>)> onDrop;
    molv::function<void()> onMouseEnter;
    molv::function<void()> onMouseLeave;
    molv::function<void(Position)> onMouseMove;
    molv::function<void(Mouse::Button)> onMousePress;
    molv::function<void(Mouse::Button)> onMouseRelease;
    molv::string toolTip;
  } state;

protected:
  // Stores nothing; repaints the control when there is one.
  auto repaint() -> void;
};

struct mButton : mWidget {
  auto allocate() -> pObject* override;

  auto bordered() const -> bool { return state.bordered; }
  auto icon() const -> molv::image { return state.icon; }
  auto orientation() const -> Orientation { return state.orientation; }
  auto text() const -> molv::string { return state.text; }
  auto setBordered(bool bordered = true) -> mButton& { state.bordered = bordered; repaint(); return *this; }
  auto setIcon(const molv::image& icon = {}) -> mButton& { state.icon = icon; repaint(); return *this; }
  auto setOrientation(Orientation orientation = Orientation::Horizontal) -> mButton& { state.orientation = orientation; repaint(); return *this; }
  auto setText(const molv::string& text = "") -> mButton& { state.text = text; repaint(); return *this; }
  auto onActivate(const molv::function<void()>& callback = {}) -> mButton& { state.onActivate = callback; return *this; }
  auto doActivate() const -> void { if(state.onActivate) state.onActivate(); }

  struct State {
    bool bordered = true;
    molv::image icon;
    molv::function<void()> onActivate;
    Orientation orientation = Orientation::Horizontal;
    molv::string text;
  } state;
};

struct mCheckButton : mWidget {
  auto allocate() -> pObject* override;

  auto bordered() const -> bool { return state.bordered; }
  auto checked() const -> bool { return state.checked; }
  auto icon() const -> molv::image { return state.icon; }
  auto orientation() const -> Orientation { return state.orientation; }
  auto text() const -> molv::string { return state.text; }
  auto setBordered(bool bordered = true) -> mCheckButton& { state.bordered = bordered; repaint(); return *this; }
  // Calls no callback.
  auto setChecked(bool checked = true) -> mCheckButton&;
  auto setIcon(const molv::image& icon = {}) -> mCheckButton& { state.icon = icon; repaint(); return *this; }
  auto setOrientation(Orientation orientation = Orientation::Horizontal) -> mCheckButton& { state.orientation = orientation; repaint(); return *this; }
  auto setText(const molv::string& text = "") -> mCheckButton& { state.text = text; repaint(); return *this; }
  auto onToggle(const molv::function<void()>& callback = {}) -> mCheckButton& { state.onToggle = callback; return *this; }
  auto doToggle() const -> void { if(state.onToggle) state.onToggle(); }

  struct State {
    bool bordered = true;
    bool checked = false;
    molv::image icon;
    molv::function<void()> onToggle;
    Orientation orientation = Orientation::Horizontal;
    molv::string text;
  } state;
};

struct mRadioButton : mWidget {
  auto allocate() -> pObject* override;
  auto group() const -> Group override;
  auto setGroup(const Group& group) -> mRadioButton& override;

  auto bordered() const -> bool { return state.bordered; }
  auto checked() const -> bool { return state.checked; }
  auto icon() const -> molv::image { return state.icon; }
  auto orientation() const -> Orientation { return state.orientation; }
  auto text() const -> molv::string { return state.text; }
  auto setBordered(bool bordered = true) -> mRadioButton& { state.bordered = bordered; repaint(); return *this; }
  // Checks this button and unchecks the other radio buttons of its group.
  auto setChecked() -> mRadioButton&;
  auto setIcon(const molv::image& icon = {}) -> mRadioButton& { state.icon = icon; repaint(); return *this; }
  auto setOrientation(Orientation orientation = Orientation::Horizontal) -> mRadioButton& { state.orientation = orientation; repaint(); return *this; }
  auto setText(const molv::string& text = "") -> mRadioButton& { state.text = text; repaint(); return *this; }
  auto onActivate(const molv::function<void()>& callback = {}) -> mRadioButton& { state.onActivate = callback; return *this; }
  auto doActivate() const -> void { if(state.onActivate) state.onActivate(); }

  struct State {
    bool bordered = true;
    bool checked = false;
    sObject group;
    molv::image icon;
    molv::function<void()> onActivate;
    Orientation orientation = Orientation::Horizontal;
    molv::string text;
  } state;
};

struct mCheckLabel : mWidget {
  auto allocate() -> pObject* override;

  auto checked() const -> bool { return state.checked; }
  auto text() const -> molv::string { return state.text; }
  // Calls no callback.
  auto setChecked(bool checked = true) -> mCheckLabel&;
  auto setText(const molv::string& text = "") -> mCheckLabel&;
  auto onToggle(const molv::function<void()>& callback = {}) -> mCheckLabel& { state.onToggle = callback; return *this; }
  auto doToggle() const -> void { if(state.onToggle) state.onToggle(); }

  struct State {
    bool checked = false;
    molv::function<void()> onToggle;
    molv::string text;
  } state;
};

struct mRadioLabel : mWidget {
  auto allocate() -> pObject* override;
  auto group() const -> Group override;
  auto setGroup(const Group& group) -> mRadioLabel& override;

  auto checked() const -> bool { return state.checked; }
  auto text() const -> molv::string { return state.text; }
  auto setChecked() -> mRadioLabel&;
  auto setText(const molv::string& text = "") -> mRadioLabel&;
  auto onActivate(const molv::function<void()>& callback = {}) -> mRadioLabel& { state.onActivate = callback; return *this; }
  auto doActivate() const -> void { if(state.onActivate) state.onActivate(); }

  struct State {
    bool checked = false;
    sObject group;
    molv::function<void()> onActivate;
    molv::string text;
  } state;
};

struct mLabel : mWidget {
  auto allocate() -> pObject* override;

  auto alignment() const -> Alignment { return state.alignment; }
  auto backgroundColor() const -> Color { return state.backgroundColor; }
  auto foregroundColor() const -> Color { return state.foregroundColor; }
  auto text() const -> molv::string { return state.text; }
  auto setAlignment(Alignment alignment = {}) -> mLabel& { state.alignment = alignment; repaint(); return *this; }
  auto setBackgroundColor(Color color = {}) -> mLabel& { state.backgroundColor = color; repaint(); return *this; }
  auto setForegroundColor(Color color = {}) -> mLabel& { state.foregroundColor = color; repaint(); return *this; }
  auto setText(const molv::string& text = "") -> mLabel& { state.text = text; repaint(); return *this; }

  struct State {
    Alignment alignment;
    Color backgroundColor;
    Color foregroundColor;
    molv::string text;
  } state;
};

// A group box around one sizable.
struct mFrame : mWidget {
  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  auto reset() -> mFrame& override;
  auto setEnabled(bool enabled = true) -> mFrame& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mFrame& override;
  auto setVisible(bool visible = true) -> mFrame& override;

  auto append(const Sizable& sizable) -> mFrame&;
  auto remove(const Sizable& sizable) -> mFrame&;
  auto sizable() const -> Sizable;
  auto text() const -> molv::string { return state.text; }
  auto setText(const molv::string& text = "") -> mFrame&;

  struct State {
    sObject sizable;
    molv::string text;
  } state;
};

// Shows one colour, a four-corner gradient or an image; setting one clears the others.
struct mCanvas : mWidget {
  auto allocate() -> pObject* override;

  auto alignment() const -> Alignment { return state.alignment; }
  auto color() const -> Color { return state.color; }
  auto gradient() const -> Gradient { return state.gradient; }
  auto icon() const -> molv::image { return state.icon; }
  auto size() const -> Size { return {float(state.icon.width()), float(state.icon.height())}; }
  // The image's 32-bit pixels, to draw into before update().
  auto data() -> uint32_t* { return (uint32_t*)state.icon.data(); }
  auto setAlignment(Alignment alignment = {}) -> mCanvas&;
  auto setColor(Color color = {}) -> mCanvas&;
  auto setGradient(const Gradient& gradient = {}) -> mCanvas&;
  auto setIcon(const molv::image& icon = {}) -> mCanvas&;
  // A new image of that size (whole pixels), cleared to transparent black.
  auto setSize(Size size) -> mCanvas&;
  // Re-renders the native picture from the state.
  auto update() -> mCanvas&;

  struct State {
    Alignment alignment;
    Color color;
    Gradient gradient;
    molv::image icon;
  } state;
};

// A canvas that reports a drag along its axis: while the left button is
// held, a timer polls the pointer every 10 ms and reports each new offset
// from the press position once. It resizes nothing itself.
struct mResizeGrip : mCanvas {
  auto onActivate(const molv::function<void()>& callback = {}) -> mResizeGrip& { grip.onActivate = callback; return *this; }
  auto onResize(const molv::function<void(int)>& callback = {}) -> mResizeGrip& { grip.onResize = callback; return *this; }
  auto doActivate() const -> void { if(grip.onActivate) grip.onActivate(); }
  auto doResize(int offset) const -> void { if(grip.onResize) grip.onResize(offset); }
  auto dragging() const -> bool { return grip.timer->enabled(); }
  // The polling timer: a root object of its own, not the grip's child.
  auto timer() const -> mTimer& { return *(mTimer*)grip.timer.data(); }

  struct Grip {
    molv::function<void()> onActivate;
    molv::function<void(int)> onResize;
    int offset = 0;
    Position origin;
    sObject timer;
  } grip;

protected:
  explicit mResizeGrip(bool vertical);

private:
  auto press(Mouse::Button button) -> void;
  auto tick() -> void;
  const bool vertical;
};

// A narrow vertical bar that reports horizontal movement.
struct mHorizontalResizeGrip : mResizeGrip {
  mHorizontalResizeGrip() : mResizeGrip(false) {}
};

// A narrow horizontal bar that reports vertical movement.
struct mVerticalResizeGrip : mResizeGrip {
  mVerticalResizeGrip() : mResizeGrip(true) {}
};

struct mViewport : mWidget {
  auto allocate() -> pObject* override;
  // The native window the video driver draws into, 0 without a peer.
  auto handle() const -> uintptr_t;
  // The system asks for the picture again (uncovered, resized), even in
  // another loop's dispatch: a menu's, a dialog's. Without a callback the
  // viewport is painted black.
  auto onPaint(const molv::function<void()>& callback = {}) -> mViewport& { paint = callback; return *this; }
  auto paintable() const -> bool { return bool(paint); }
  auto doPaint() const -> void { if(paint) paint(); }

private:
  molv::function<void()> paint;
};

struct pButton : pWidget {
  explicit pButton(mButton& reference) : pWidget((mWidget&)reference) {}
};

struct pCheckButton : pWidget {
  explicit pCheckButton(mCheckButton& reference) : pWidget((mWidget&)reference) {}
  virtual auto setChecked(bool) -> void {}
  // A click: flips the flag, writes it back, calls onToggle.
  auto onToggle() -> void;
};

struct pRadioButton : pWidget {
  explicit pRadioButton(mRadioButton& reference) : pWidget((mWidget&)reference) {}
  // Refreshes the native state of every member of the group.
  virtual auto setChecked() -> void {}
  // A click: nothing when checked already, else check and activate.
  auto onActivate() -> void;
};

struct pCheckLabel : pWidget {
  explicit pCheckLabel(mCheckLabel& reference) : pWidget((mWidget&)reference) {}
  virtual auto setChecked(bool) -> void {}
  virtual auto setText(const molv::string&) -> void {}
  auto onToggle() -> void;
};

struct pRadioLabel : pWidget {
  explicit pRadioLabel(mRadioLabel& reference) : pWidget((mWidget&)reference) {}
  virtual auto setChecked() -> void {}
  virtual auto setText(const molv::string&) -> void {}
  auto onActivate() -> void;
  // The text (a space when empty) in the effective font, with room for the mark.
  auto minimumSize() const -> Size override;
};

struct pLabel : pWidget {
  explicit pLabel(mLabel& reference) : pWidget((mWidget&)reference) {}
};

struct pFrame : pWidget {
  explicit pFrame(mFrame& reference) : pWidget((mWidget&)reference) {}
  virtual auto setText(const molv::string&) -> void {}

  // Where the box and its content go for a frame placed at the geometry;
  // the caption's height is measured in the frame's font.
  static auto boxGeometry(Geometry geometry, bool captioned) -> Geometry;
  static auto contentGeometry(Geometry geometry, bool captioned, float captionHeight) -> Geometry;
};

struct pCanvas : pWidget {
  explicit pCanvas(mCanvas& reference) : pWidget((mWidget&)reference) {}
  // Re-renders the picture from the colour, gradient or image and repaints.
  virtual auto update() -> void {}
  // The image's size when it has one, else nothing.
  auto minimumSize() const -> Size override;
};

struct pViewport : pWidget {
  explicit pViewport(mViewport& reference) : pWidget((mWidget&)reference) {}
};

}
