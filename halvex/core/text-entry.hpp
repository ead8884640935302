#pragma once

// Widgets that take text: the one-line edit, the multi-line edit and the
// hexadecimal memory editor.

#include <halvex/core/widget.hpp>

namespace halvex {

struct mLineEdit : mWidget {
  auto allocate() -> pObject* override;

  auto backgroundColor() const -> Color { return state.backgroundColor; }
  auto editable() const -> bool { return state.editable; }
  auto foregroundColor() const -> Color { return state.foregroundColor; }
  // Always the control's text: the peer copies every change in.
  auto text() const -> molv::string { return state.text; }
  auto setBackgroundColor(Color color = {}) -> mLineEdit&;
  auto setEditable(bool editable = true) -> mLineEdit&;
  auto setForegroundColor(Color color = {}) -> mLineEdit&;
  // Calls no onChange.
  auto setText(const molv::string& text = "") -> mLineEdit&;
  auto onActivate(const molv::function<void()>& callback = {}) -> mLineEdit& { state.onActivate = callback; return *this; }
  auto onChange(const molv::function<void()>& callback = {}) -> mLineEdit& { state.onChange = callback; return *this; }
  auto doActivate() const -> void { if(state.onActivate) state.onActivate(); }
  auto doChange() const -> void { if(state.onChange) state.onChange(); }

  struct State {
    Color backgroundColor;
    bool editable = true;
    Color foregroundColor;
    molv::function<void()> onActivate;
    molv::function<void()> onChange;
    molv::string text;
  } state;
};

struct mTextEdit : mWidget {
  auto allocate() -> pObject* override;

  auto backgroundColor() const -> Color { return state.backgroundColor; }
  auto editable() const -> bool { return state.editable; }
  auto foregroundColor() const -> Color { return state.foregroundColor; }
  // The control's text; empty without a control.
  auto text() const -> molv::string;
  auto textCursor() const -> TextRange;
  auto wordWrap() const -> bool { return state.wordWrap; }
  auto setBackgroundColor(Color color = {}) -> mTextEdit&;
  auto setEditable(bool editable = true) -> mTextEdit&;
  auto setForegroundColor(Color color = {}) -> mTextEdit&;
  auto setText(const molv::string& text = "") -> mTextEdit&;
  auto setTextCursor(TextRange cursor) -> mTextEdit&;
  // Wrapping is fixed when a control is made: the control is rebuilt.
  auto setWordWrap(bool wordWrap = true) -> mTextEdit&;
  auto onChange(const molv::function<void()>& callback = {}) -> mTextEdit& { state.onChange = callback; return *this; }
  auto onMove(const molv::function<void()>& callback = {}) -> mTextEdit& { state.onMove = callback; return *this; }
  auto doChange() const -> void { if(state.onChange) state.onChange(); }
  auto doMove() const -> void { if(state.onMove) state.onMove(); }

  struct State {
    Color backgroundColor;
    bool editable = true;
    Color foregroundColor;
    molv::function<void()> onChange;
    molv::function<void()> onMove;
    // Carries the content only while no control exists.
    molv::string text;
    TextRange textCursor;
    bool wordWrap = true;
  } state;
};

struct mHexEdit : mWidget {
  auto allocate() -> pObject* override;

  auto address() const -> uint32_t { return state.address; }
  auto backgroundColor() const -> Color { return state.backgroundColor; }
  auto columns() const -> uint32_t { return state.columns; }
  auto foregroundColor() const -> Color { return state.foregroundColor; }
  auto length() const -> uint32_t { return state.length; }
  auto rows() const -> uint32_t { return state.rows; }
  auto setAddress(uint32_t address) -> mHexEdit&;
  auto setBackgroundColor(Color color = {}) -> mHexEdit&;
  // Refuses 0; realigns the address to a row and recomputes the scroll range.
  auto setColumns(uint32_t columns) -> mHexEdit&;
  auto setForegroundColor(Color color = {}) -> mHexEdit& { state.foregroundColor = color; return *this; }
  auto setLength(uint32_t length) -> mHexEdit&;
  auto setRows(uint32_t rows) -> mHexEdit&;
  auto update() -> mHexEdit&;
  auto onRead(const molv::function<uint8_t(uint32_t)>& callback = {}) -> mHexEdit& { state.onRead = callback; return *this; }
  auto onWrite(const molv::function<void(uint32_t, uint8_t)>& callback = {}) -> mHexEdit& { state.onWrite = callback; return *this; }
  // 0 without a data source.
  auto doRead(uint32_t address) const -> uint8_t { return state.onRead ? state.onRead(address) : 0; }
  auto doWrite(uint32_t address, uint8_t data) const -> void { if(state.onWrite) state.onWrite(address, data); }

  // The first scroll position of the last screenful: max(0, rows of data - rows shown).
  auto scrollMaximum() const -> int32_t;

  struct State {
    uint32_t address = 0;
    Color backgroundColor;
    uint32_t columns = 0;
    Color foregroundColor;
    uint32_t length = 0;
    molv::function<uint8_t(uint32_t)> onRead;
    molv::function<void(uint32_t, uint8_t)> onWrite;
    uint32_t rows = 0;
  } state;

private:
  auto rescroll() -> mHexEdit&;
};

struct pLineEdit : pWidget {
  explicit pLineEdit(mLineEdit& reference) : pWidget((mWidget&)reference) {}
  virtual auto setBackgroundColor(Color) -> void {}
  virtual auto setEditable(bool) -> void {}
  virtual auto setForegroundColor(Color) -> void {}
  virtual auto setText(const molv::string&) -> void {}

  // The control's text changed: stored first, then onChange unless locked or quitting.
  auto onChange(const molv::string& text) -> void;
  // Enter in the control.
  auto onActivate() -> void;
};

struct pTextEdit : pWidget {
  explicit pTextEdit(mTextEdit& reference) : pWidget((mWidget&)reference) {}
  virtual auto setBackgroundColor(Color) -> void {}
  virtual auto setEditable(bool) -> void {}
  virtual auto setForegroundColor(Color) -> void {}
  virtual auto setText(const molv::string&) -> void {}
  virtual auto setTextCursor(TextRange) -> void {}
  virtual auto text() const -> molv::string { return {}; }
  // Keeps what was typed in the object, so a rebuilt control shows it again;
  // a backend calls this before it destroys its control.
  auto destruct() -> void override;

  // Native edit controls end lines with CR LF; the objects keep LF alone.
  static auto toNative(molv::string text) -> molv::string;
  static auto fromNative(molv::string text) -> molv::string;
  // The selection start and end for a cursor on a text of that length.
  static auto selection(TextRange cursor, int32_t length) -> TextRange;
};

struct pHexEdit : pWidget {
  explicit pHexEdit(mHexEdit& reference) : pWidget((mWidget&)reference) {}
  virtual auto setBackgroundColor(Color) -> void {}
  // The first row shown and the scroll range; only called with columns set.
  virtual auto setScroll(uint32_t, int32_t) -> void {}
  // Rebuilds the shown text from the data.
  virtual auto update() -> void {}
};

}
