/*
 * Shared half of the single-line, multi-line and hex entry widgets. Setters keep the value in
 * state first and then bring the native peer up to date if there is one, so a widget can be
 * configured before its peer exists. For the line edit, events run the other way: the peer writes
 * user input into state and then calls the program's callback. The hex widget holds no data here,
 * only the address, length, columns and rows from which its scroll position and range are
 * computed.
 */
#include <halvex/core/text-entry.hpp>

#include <halvex/core/backend.hpp>

namespace halvex {

auto mLineEdit::allocate() -> pObject* { return backend().create(*this); }

auto mLineEdit::setBackgroundColor(Color color) -> mLineEdit& {
  state.backgroundColor = color;
  if(auto peer = peerAs<pLineEdit>()) peer->setBackgroundColor(color);
  return *this;
}

auto mLineEdit::setEditable(bool editable) -> mLineEdit& {
  state.editable = editable;
  if(auto peer = peerAs<pLineEdit>()) peer->setEditable(editable);
  return *this;
}

auto mLineEdit::setForegroundColor(Color color) -> mLineEdit& {
  state.foregroundColor = color;
  if(auto peer = peerAs<pLineEdit>()) peer->setForegroundColor(color);
  return *this;
}

auto mLineEdit::setText(const molv::string& text) -> mLineEdit& {
  state.text = text;
  if(auto peer = peerAs<pLineEdit>()) {
    // Held while the native text is replaced, so that a change notification arriving meanwhile
    // finds locked() true and is not reported as a user edit.
    auto lock = peer->acquire();
    peer->setText(text);
  }
  return *this;
}

auto pLineEdit::onChange(const molv::string& text) -> void {
  auto& edit = (mLineEdit&)reference;
  // Stored before the lock is tested: state follows the control even when the callback is
  // suppressed.
  edit.state.text = text;
  if(!locked() && !Application::quitting()) edit.doChange();
}

auto pLineEdit::onActivate() -> void {
  if(!locked() && !Application::quitting()) ((mLineEdit&)reference).doActivate();
}

auto mTextEdit::allocate() -> pObject* { return backend().create(*this); }

auto mTextEdit::text() const -> molv::string {
  if(auto peer = peerAs<pTextEdit>()) return peer->text();
  return {};
}

auto mTextEdit::textCursor() const -> TextRange {
  if(peerAs<pTextEdit>()) return state.textCursor;
  return {};
}

auto mTextEdit::setBackgroundColor(Color color) -> mTextEdit& {
  state.backgroundColor = color;
  if(auto peer = peerAs<pTextEdit>()) peer->setBackgroundColor(color);
  return *this;
}

auto mTextEdit::setEditable(bool editable) -> mTextEdit& {
  state.editable = editable;
  if(auto peer = peerAs<pTextEdit>()) peer->setEditable(editable);
  return *this;
}

auto mTextEdit::setForegroundColor(Color color) -> mTextEdit& {
  state.foregroundColor = color;
  if(auto peer = peerAs<pTextEdit>()) peer->setForegroundColor(color);
  return *this;
}

auto mTextEdit::setText(const molv::string& text) -> mTextEdit& {
  state.text = text;
  if(auto peer = peerAs<pTextEdit>()) {
    auto lock = peer->acquire();
    peer->setText(text);
  }
  return *this;
}

auto mTextEdit::setTextCursor(TextRange cursor) -> mTextEdit& {
  state.textCursor = cursor;
  if(auto peer = peerAs<pTextEdit>()) peer->setTextCursor(cursor);
  return *this;
}

auto mTextEdit::setWordWrap(bool wordWrap) -> mTextEdit& {
  state.wordWrap = wordWrap;
  // Word wrap is not passed to the living control; the peer is rebuilt, with state.wordWrap
  // already set.
  if(auto peer = peerAs<pTextEdit>()) peer->reconstruct();
  return *this;
}

// Copies the control's text into state while the peer can still be asked for it.
auto pTextEdit::destruct() -> void { ((mTextEdit&)reference).state.text = text(); }

auto pTextEdit::toNative(molv::string text) -> molv::string {
  // Existing carriage returns go first, or "\r\n" would become "\r\r\n". "a\r\nb\nc" passes
  // through "a\nb\nc" and ends as "a\r\nb\r\nc".
  text.replace("\r", "");
  text.replace("\n", "\r\n");
  return text;
}

auto pTextEdit::fromNative(molv::string text) -> molv::string {
  text.replace("\r", "");
  return text;
}

auto pTextEdit::selection(TextRange cursor, int32_t length) -> TextRange {
  auto clamp = [&](int64_t value) -> int32_t {
    if(value > length) value = length;
    return value < 0 ? 0 : int32_t(value);
  };
  int32_t start = clamp(cursor.offset());
  // Added in 64 bits so a large offset plus length cannot overflow before clamping. The result
  // pairs start with end, not with a length: offset 3, length 10 in a text of 8 gives {3, 8}.
  int32_t end = clamp(int64_t(cursor.offset()) + cursor.length());
  return {start, end};
}

auto mHexEdit::allocate() -> pObject* { return backend().create(*this); }

auto mHexEdit::scrollMaximum() const -> int32_t {
  if(!state.columns) return 0;
  // Empty data still counts as one row. With 100 bytes, 16 columns and 4 rows, the total rounds up
  // to 7 rows and the maximum is 3.
  uint64_t length = state.length ? state.length : 1;
  int64_t rowsTotal = int64_t((length + state.columns - 1) / state.columns);
  int64_t range = rowsTotal - int64_t(state.rows);
  return range > 0 ? int32_t(range) : 0;
}

auto mHexEdit::setAddress(uint32_t address) -> mHexEdit& {
  state.address = address;
  // Without columns there are no rows to scroll by.
  if(auto peer = peerAs<pHexEdit>(); peer && state.columns) {
    peer->setScroll(address / state.columns, scrollMaximum());
    peer->update();
  }
  return *this;
}

auto mHexEdit::setBackgroundColor(Color color) -> mHexEdit& {
  state.backgroundColor = color;
  if(auto peer = peerAs<pHexEdit>()) peer->setBackgroundColor(color);
  return *this;
}

// Every row computation divides by the columns: 0 is refused.
auto mHexEdit::setColumns(uint32_t columns) -> mHexEdit& {
  if(!columns) return *this;
  state.columns = columns;
  return rescroll();
}

auto mHexEdit::setLength(uint32_t length) -> mHexEdit& {
  state.length = length;
  return rescroll();
}

auto mHexEdit::setRows(uint32_t rows) -> mHexEdit& {
  state.rows = rows;
  return rescroll();
}

// The first row shown starts on a row boundary and the range fits the new shape.
auto mHexEdit::rescroll() -> mHexEdit& {
  if(!state.columns) return update();
  // With address 32, a change from 16 to 12 columns leaves remainder 8, so the address drops to 24
  // and the scroll position is row 2.
  state.address -= state.address % state.columns;
  if(auto peer = peerAs<pHexEdit>()) {
    peer->setScroll(state.address / state.columns, scrollMaximum());
    peer->update();
  }
  return *this;
}

auto mHexEdit::update() -> mHexEdit& {
  if(auto peer = peerAs<pHexEdit>()) peer->update();
  return *this;
}

}
