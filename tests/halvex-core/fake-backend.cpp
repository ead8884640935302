/*
 * Implements peers and native menus that log instead of drawing. Backend::create() picks a peer
 * class through Fake, and that peer writes its calls to Backend::log, from which take() hands them
 * to the test; menus build up as Menu records, with their index as the handle. The common calls go
 * on to the portable base after logging, while many specific overrides stop at the log. Modal
 * loops and message boxes take their outcome from queues the test fills beforehand, so nothing
 * waits for a user.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

#include <type_traits>

namespace fake {

auto nameOf(const mObject& object) -> std::string {
  auto name = object.property("name");
  return name.size() ? std::string(name.data(), name.size()) : std::string("?");
}

namespace {

auto text(const molv::string& value) -> std::string { return {value.data(), value.size()}; }

// Wraps a peer class P so that its common calls are logged and then carried out by P. The line
// comes first, so whatever P's own work logs follows its cause.
template<typename P> struct Recorded : P {
  template<typename M> Recorded(M& object, Backend& backend) : P(object), backend(backend) {}

  auto name() const -> std::string { return nameOf(this->reference); }
  auto record(const std::string& operation, const std::string& value = "") -> void {
    backend.record(operation + " " + name() + (value.empty() ? "" : " " + value));
  }

  auto construct() -> void override { record("construct"); P::construct(); }
  auto destruct() -> void override { record("destruct"); P::destruct(); }
  auto reset() -> void override { record("reset"); P::reset(); }
  auto setEnabled(bool enabled) -> void override { record("enabled", enabled ? "1" : "0"); P::setEnabled(enabled); }
  auto setVisible(bool visible) -> void override { record("visible", visible ? "1" : "0"); P::setVisible(visible); }
  auto setFont(const Font& font) -> void override { record("font", text(font.family())); P::setFont(font); }

  // Not owned; the backend must outlive its peers.
  Backend& backend;
};

auto describe(Geometry g) -> std::string {
  return std::to_string(int(g.x())) + "," + std::to_string(int(g.y())) + "," + std::to_string(int(g.width())) + "," + std::to_string(int(g.height()));
}

template<typename P> struct RecordedSizable : Recorded<P> {
  using Recorded<P>::Recorded;
  // Calling record needs this-> because it lives in a base class that depends on P.
  auto setGeometry(Geometry geometry) -> void override { this->record("geometry", describe(geometry)); P::setGeometry(geometry); }
};

// Chosen by type: a peer derived from pSizable also logs its geometry, the others get Recorded
// alone.
template<typename P> using Peer = std::conditional_t<std::is_base_of_v<pSizable, P>, RecordedSizable<P>, Recorded<P>>;

// The calls overridden here are not passed on to pWindow; those inherited from Recorded still are.
struct Window : Recorded<pWindow> {
  using Recorded::Recorded;
  auto setGeometry(Geometry geometry) -> void override { record("geometry", describe(geometry)); }
  auto frameMargin() const -> Geometry override { return backend.margin; }
  auto setFullScreen(bool fullScreen) -> void override { record("fullScreen", fullScreen ? "1" : "0"); }
  auto setMaximized(bool maximized) -> void override { record("maximized", maximized ? "1" : "0"); }
  auto setMinimized(bool minimized) -> void override { record("minimized", minimized ? "1" : "0"); }
  auto setMenu(uintptr_t menu) -> void override { record("menu", std::to_string(menu)); }
  // Plays a modal loop: entering it runs the next scripted user action to its end and then
  // returns. Leaving it, or entering with no action queued, only logs.
  auto setModal(bool modal) -> void override {
    record("modal", modal ? "1" : "0");
    if(!modal || backend.modals.empty()) return;
    // Taken off the queue before it runs, so an action that opens another modal window gets the
    // next one rather than itself.
    auto user = std::move(backend.modals.front());
    backend.modals.pop_front();
    user((mWindow&)reference);
  }
};

// Holds the text in the control's own form, toNative on the way in and fromNative on the way out,
// so a test sees the round trip. Setting text logs nothing; it is read back through text().
struct TextEdit : RecordedSizable<pTextEdit> {
  using RecordedSizable::RecordedSizable;
  auto construct() -> void override {
    RecordedSizable::construct();
    native = text(toNative(self().state.text));
  }
  auto self() const -> mTextEdit& { return (mTextEdit&)reference; }
  auto setText(const molv::string& value) -> void override { native = text(toNative(value)); }
  auto text() const -> molv::string override { return fromNative(molv::string(native.c_str())); }
  auto setTextCursor(TextRange cursor) -> void override {
    auto range = selection(cursor, int32_t(native.size()));
    record("select", std::to_string(range.offset()) + ".." + std::to_string(range.length()));
  }
  // The member text() hides the free function of that name inside this class, so the conversion is
  // repeated here.
  static auto text(const molv::string& value) -> std::string { return {value.data(), value.size()}; }
  std::string native;
};

struct LineEdit : RecordedSizable<pLineEdit> {
  using RecordedSizable::RecordedSizable;
  // The suffix shows whether locked() held while the text was being set.
  auto setText(const molv::string& value) -> void override { record("text", text(value) + (locked() ? " locked" : "")); }
};

struct ComboButton : RecordedSizable<pComboButton> {
  using RecordedSizable::RecordedSizable;
  auto append(mComboButtonItem& item) -> void override { record("append", text(item.text())); }
  auto remove(mComboButtonItem& item) -> void override { record("remove", text(item.text())); }
};

struct ComboButtonItem : Recorded<pComboButtonItem> {
  using Recorded::Recorded;
  auto setSelected() -> void override { record("select"); }
};

struct CheckLabel : RecordedSizable<pCheckLabel> {
  using RecordedSizable::RecordedSizable;
  auto setChecked(bool checked) -> void override { record("checked", checked ? "1" : "0"); }
};

struct Timer : Recorded<pTimer> {
  using Recorded::Recorded;
  // Takes the place of the "enabled" line and adds the interval: a timer named blink at 500 logs
  // "timer blink 1 500".
  auto setEnabled(bool enabled) -> void override {
    record("timer", std::string(enabled ? "1" : "0") + " " + std::to_string(self().interval()));
  }
};

// Logs what a native range control would be given: the maximum and page size that pRange derives
// from the length.
template<typename P> struct Range : RecordedSizable<P> {
  using RecordedSizable<P>::RecordedSizable;
  auto setLength(uint32_t length) -> void override {
    this->record("range", std::to_string(pRange::maximum(length)) + " page " + std::to_string(pRange::pageSize(length)));
  }
};

struct TableViewColumn : Recorded<pTableViewColumn> {
  using Recorded::Recorded;
  auto update() -> void override { record("header", text(headerText((mTableViewColumn&)reference))); }
};

struct TableViewItem : Recorded<pTableViewItem> {
  using Recorded::Recorded;
  auto update() -> void override { record("row", ((mTableViewItem&)reference).selected() ? "1" : "0"); }
};

struct TableViewCell : Recorded<pTableViewCell> {
  using Recorded::Recorded;
  auto repaint() -> void override { record("repaint"); }
};

struct HexEdit : RecordedSizable<pHexEdit> {
  using RecordedSizable::RecordedSizable;
  auto setScroll(uint32_t row, int32_t maximum) -> void override { record("scroll", std::to_string(row) + " of " + std::to_string(maximum)); }
};

// A peer class without a specialization below gets the generic recorder. One with a recorder of
// its own needs a line here, or that recorder is never created.
template<typename P> struct Fake { using type = Peer<P>; };
template<> struct Fake<pWindow> { using type = Window; };
template<> struct Fake<pTextEdit> { using type = TextEdit; };
template<> struct Fake<pLineEdit> { using type = LineEdit; };
template<> struct Fake<pComboButton> { using type = ComboButton; };
template<> struct Fake<pComboButtonItem> { using type = ComboButtonItem; };
template<> struct Fake<pCheckLabel> { using type = CheckLabel; };
template<> struct Fake<pTimer> { using type = Timer; };
template<> struct Fake<pHorizontalSlider> { using type = Range<pHorizontalSlider>; };
template<> struct Fake<pHorizontalScrollBar> { using type = Range<pHorizontalScrollBar>; };
template<> struct Fake<pTableViewColumn> { using type = TableViewColumn; };
template<> struct Fake<pTableViewItem> { using type = TableViewItem; };
template<> struct Fake<pTableViewCell> { using type = TableViewCell; };
template<> struct Fake<pHexEdit> { using type = HexEdit; };

}

// The menus log into this object's own vector, so a Backend must stay where it was constructed: a
// copy's menus would still write to the first one.
Backend::Backend() { menus.log = &log; }
Backend::~Backend() = default;

#define FAKE_FACTORY(m, p) auto Backend::create(m& object) -> p* { return new typename Fake<p>::type(object, *this); }
HALVEX_PEER_CLASSES(FAKE_FACTORY)
#undef FAKE_FACTORY

auto Backend::message(uint32_t, uint32_t, const molv::string& title, const molv::string& text, uintptr_t) -> uint32_t {
  messages.push_back(fake::text(title) + "|" + fake::text(text));
  // An unscripted box is answered No, so a test cannot hang on it.
  if(answers.empty()) return uint32_t(MessageWindow::Response::No);
  auto answer = answers.front();
  answers.pop_front();
  return uint32_t(answer);
}

auto Backend::take() -> std::vector<std::string> {
  auto lines = std::move(log);
  // A moved-from vector need not be empty, hence the clear.
  log.clear();
  return lines;
}

// The handle is the new menu's index. Slot 0 is filled from the start, so the first menu made is 1
// and 0 can mean none.
auto NativeMenus::createMenuBar() -> uintptr_t {
  menus.push_back({});
  menus.back().bar = true;
  return menus.size() - 1;
}

auto NativeMenus::createPopup() -> uintptr_t {
  menus.push_back({});
  return menus.size() - 1;
}

// Only marked: the entries can still be inspected, and other handles keep their indices.
auto NativeMenus::destroy(uintptr_t menu) -> void { menus[menu].destroyed = true; }

auto NativeMenus::appendPopup(uintptr_t menu, uintptr_t popup, const molv::string& text, bool grayed) -> void {
  menus[menu].entries.push_back({"popup", fake::text(text), grayed, false, nullptr, popup});
}

auto NativeMenus::appendSeparator(uintptr_t menu, uint32_t, bool grayed) -> void {
  menus[menu].entries.push_back({"separator", "-", grayed});
}

auto NativeMenus::appendString(uintptr_t menu, uint32_t, const molv::string& text, bool grayed) -> void {
  menus[menu].entries.push_back({"string", fake::text(text), grayed});
}

auto NativeMenus::setEntry(uintptr_t menu, uint32_t position, mObject* object, uintptr_t) -> void {
  // Unlike setCheck, at() throws for a position that was never appended.
  menus[menu].entries.at(position).object = object;
}

auto NativeMenus::setCheck(uintptr_t menu, uint32_t position, bool checked, bool) -> void {
  // Out of range writes fail silently, as native menus do.
  if(position < menus[menu].entries.size()) menus[menu].entries[position].checked = checked;
}

auto NativeMenus::track(uintptr_t menu, pPopupMenu& owner) -> void {
  // Returns at once instead of waiting for a choice. log stays null for menus used without a
  // Backend.
  if(log) log->push_back("track " + nameOf(owner.reference) + " " + std::to_string(menus[menu].entries.size()));
}

auto NativeMenus::texts(uintptr_t menu) const -> std::vector<std::string> {
  std::vector<std::string> result;
  // An entry both checked and grayed reads "Save(x)(g)".
  for(auto& entry : menus[menu].entries) result.push_back(entry.text + (entry.checked ? "(x)" : "") + (entry.grayed ? "(g)" : ""));
  return result;
}

auto NativeMenus::live() const -> uint32_t {
  uint32_t count = 0;
  // Starts past the placeholder at handle 0, which would count as live.
  for(uint64_t n = 1; n < menus.size(); n++) count += !menus[n].destroyed;
  return count;
}

}
