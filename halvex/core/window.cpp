/*
 * Keeps a window's state and passes changes on to its native peer when there is one. Setters write
 * the state first, so getters give the new value even without a peer. The calls that move or size
 * the window work out a client rectangle, using the peer's frame margins where a frame is meant,
 * and end in setGeometry(Geometry), which rounds, stores, tells the peer and lays out the content.
 * The menu bar, content and status bar sit in one slot each, filled by append and emptied through
 * detach.
 */
#include <halvex/core/window.hpp>

#include <cmath>

#include <halvex/core/backend.hpp>
#include <halvex/core/handles.hpp>

namespace halvex {

// The qualifier matters: mWindow has its own state member, which hides the one in mObject that
// holds the visible flag.
mWindow::mWindow() { mObject::state.visible = false; }

auto mWindow::allocate() -> pObject* { return backend().create(*this); }

// The attached parts are destructed before the window itself, and their slots stay filled.
auto mWindow::destruct() -> void {
  if(state.menuBar) state.menuBar->destruct();
  if(state.sizable) state.sizable->destruct();
  if(state.statusBar) state.statusBar->destruct();
  mObject::destruct();
}

// The slot must not be empty, since its object is used unchecked; callers test it first.
auto mWindow::detach(sObject& place) -> void {
  // Held here until detached: the place may hold the last handle.
  auto child = place;
  child->setParent(nullptr, -1);
  place = nullptr;
}

auto mWindow::reset() -> mWindow& {
  if(state.menuBar) detach(state.menuBar);
  if(state.sizable) detach(state.sizable);
  if(state.statusBar) detach(state.statusBar);
  return *this;
}

// Each part is handed its own visible() value again after the window has changed, so the window's
// flag is never copied onto a part.
auto mWindow::setVisible(bool visible) -> mWindow& {
  mObject::setVisible(visible);
  if(state.menuBar) state.menuBar->setVisible(state.menuBar->visible());
  if(state.sizable) state.sizable->setVisible(state.sizable->visible());
  if(state.statusBar) state.statusBar->setVisible(state.statusBar->visible());
  return *this;
}

auto mWindow::append(const MenuBar& menuBar) -> mWindow& {
  if(state.menuBar) detach(state.menuBar);
  menuBar.data()->setParent(this, 0);
  state.menuBar = menuBar.shared();
  return *this;
}

auto mWindow::append(const Sizable& sizable) -> mWindow& {
  if(state.sizable) detach(state.sizable);
  // The slot is filled before setParent, so sizable() already returns the new content while that
  // call runs; the two bars are stored after it.
  state.sizable = sizable.shared();
  sizable.data()->setParent(this, 0);
  return *this;
}

auto mWindow::append(const StatusBar& statusBar) -> mWindow& {
  if(state.statusBar) detach(state.statusBar);
  statusBar.data()->setParent(this, 0);
  state.statusBar = statusBar.shared();
  return *this;
}

auto mWindow::remove(const MenuBar& menuBar) -> mWindow& {
  // Compares the objects, not the handles. The first test keeps an empty handle from matching an
  // empty slot and reaching detach.
  if(state.menuBar && state.menuBar.data() == menuBar.data()) detach(state.menuBar);
  return *this;
}

auto mWindow::remove(const Sizable& sizable) -> mWindow& {
  if(state.sizable && state.sizable.data() == sizable.data()) detach(state.sizable);
  return *this;
}

auto mWindow::remove(const StatusBar& statusBar) -> mWindow& {
  if(state.statusBar && state.statusBar.data() == statusBar.data()) detach(state.statusBar);
  return *this;
}

auto mWindow::menuBar() const -> MenuBar { return MenuBar(state.menuBar); }
auto mWindow::sizable() const -> Sizable { return Sizable(state.sizable); }
auto mWindow::statusBar() const -> StatusBar { return StatusBar(state.statusBar); }

auto mWindow::margin() const -> Geometry {
  if(auto peer = peerAs<pWindow>()) return peer->frameMargin();
  return {};
}

// With margins {8, 31, 16, 39}, a client area of {128, 128, 256, 256} gives a frame of {120, 97,
// 272, 295}.
auto mWindow::frameGeometry() const -> Geometry {
  auto m = margin();
  auto& g = state.geometry;
  return {g.x() - m.x(), g.y() - m.y(), g.width() + m.width(), g.height() + m.height()};
}

auto mWindow::handle() const -> uintptr_t {
  if(auto peer = peerAs<pWindow>()) return peer->handle();
  return 0;
}

auto mWindow::setBackgroundColor(Color color) -> mWindow& {
  state.backgroundColor = color;
  if(auto peer = peerAs<pWindow>()) peer->setBackgroundColor(color);
  return *this;
}

auto mWindow::setDroppable(bool droppable) -> mWindow& {
  state.droppable = droppable;
  if(auto peer = peerAs<pWindow>()) peer->setDroppable(droppable);
  return *this;
}

auto mWindow::setFullScreen(bool fullScreen) -> mWindow& {
  // An unchanged value stops here, so the peer is not asked to enter or leave full screen twice in
  // a row.
  if(state.fullScreen == fullScreen) return *this;
  state.fullScreen = fullScreen;
  if(auto peer = peerAs<pWindow>()) peer->setFullScreen(fullScreen);
  return *this;
}

// Keeps a reference, so the window must outlive the hold.
PlacementHold::PlacementHold(mWindow& window) : window(window) {
  if(auto peer = (pWindow*)window.peer()) peer->holdPlacement(true);
}

PlacementHold::~PlacementHold() {
  if(auto peer = (pWindow*)window.peer()) peer->holdPlacement(false);
}

auto mWindow::setGeometry(Geometry geometry) -> mWindow& {
  state.geometry = {std::round(geometry.x()), std::round(geometry.y()), std::round(geometry.width()), std::round(geometry.height())};
  if(auto peer = peerAs<pWindow>()) peer->setGeometry(state.geometry);
  // Setting the content's own geometry again makes it lay itself out, after the state and the peer
  // have the new size.
  if(auto content = (mSizable*)state.sizable.data()) content->setGeometry(content->geometry());
  return *this;
}

auto mWindow::setAlignment(Alignment alignment) -> mWindow& {
  auto m = margin();
  auto& g = state.geometry;
  auto work = backend().workspace();
  // A 272 wide frame centred in a 1920 wide work area at 0 starts at 824; adding a left margin of
  // 8 puts the client area at 832.
  float frameX = std::trunc(alignment.horizontal() * (work.width() - (g.width() + m.width())) + work.x());
  float frameY = std::trunc(alignment.vertical() * (work.height() - (g.height() + m.height())) + work.y());
  return setGeometry({frameX + m.x(), frameY + m.y(), g.width(), g.height()});
}

auto mWindow::setAlignment(const Window& relativeTo, Alignment alignment) -> mWindow& {
  auto other = relativeTo.data();
  if(!other) return setAlignment(alignment);
  auto m = margin();
  auto& g = state.geometry;
  auto r = other->frameGeometry();
  auto place = [](float c, float position, float size, float own) -> float {
    // signbit is needed because -0 < 0 is false. For a frame at 100, 400 wide, and an own width of
    // 200, 0 gives 100 and 1 gives 300, while -0 gives -100 and -1 gives 500.
    if(!std::signbit(c)) return std::trunc((size - own) * c + position);
    return std::trunc((size + own) * std::fabs(c) + position - own);
  };
  float frameX = place(alignment.horizontal(), r.x(), r.width(), g.width() + m.width());
  float frameY = place(alignment.vertical(), r.y(), r.height(), g.height() + m.height());
  return setGeometry({frameX + m.x(), frameY + m.y(), g.width(), g.height()});
}

auto mWindow::setGeometry(Alignment alignment, Size size) -> mWindow& {
  auto m = margin();
  auto work = backend().workspace();
  float frameWidth = size.width() + m.width();
  float frameHeight = size.height() + m.height();
  float frameX = std::trunc(alignment.horizontal() * (work.width() - frameWidth) + work.x());
  float frameY = std::trunc(alignment.vertical() * (work.height() - frameHeight) + work.y());
  // The fraction is cut from the frame size before rounding can raise it: a width of 300.7 with a
  // margin of 16 becomes 316 - 16 = 300, not 301.
  return setGeometry({frameX + m.x(), frameY + m.y(), std::trunc(frameWidth) - m.width(), std::trunc(frameHeight) - m.height()});
}

// The inverse of frameGeometry, with the same margins taken the other way.
auto mWindow::setFrameGeometry(Geometry f) -> mWindow& {
  auto m = margin();
  return setGeometry({f.x() + m.x(), f.y() + m.y(), f.width() - m.width(), f.height() - m.height()});
}

auto mWindow::setFramePosition(Position p) -> mWindow& {
  auto m = margin();
  return setGeometry({p.x() + m.x(), p.y() + m.y(), state.geometry.width(), state.geometry.height()});
}

auto mWindow::setFrameSize(Size s) -> mWindow& {
  auto m = margin();
  return setGeometry({state.geometry.x(), state.geometry.y(), s.width() - m.width(), s.height() - m.height()});
}

auto mWindow::setMaximized(bool maximized) -> mWindow& {
  state.maximized = maximized;
  // While minimized, the wish is only stored; setMinimized passes on just its own flag, so
  // state.maximized is what carries it.
  if(auto peer = peerAs<pWindow>(); peer && !state.minimized) peer->setMaximized(maximized);
  return *this;
}

auto mWindow::setMinimized(bool minimized) -> mWindow& {
  state.minimized = minimized;
  if(auto peer = peerAs<pWindow>()) peer->setMinimized(minimized);
  return *this;
}

auto mWindow::setModal(bool modal) -> mWindow& {
  state.modal = modal;
  // May not return until modality ends, as the peer runs its loop inside. The flag is already
  // stored, so callbacks run from the loop read the new value.
  if(auto peer = peerAs<pWindow>()) peer->setModal(modal);
  return *this;
}

auto mWindow::setPosition(Position p) -> mWindow& {
  return setGeometry({p.x(), p.y(), state.geometry.width(), state.geometry.height()});
}

auto mWindow::setPosition(const Window& relativeTo, Position p) -> mWindow& {
  auto other = relativeTo.data();
  if(!other) return setPosition(p);
  auto m = margin();
  auto r = other->frameGeometry();
  // The offset runs from frame corner to frame corner: a frame at 100 with an offset of 20 and a
  // left margin of 8 puts this client area at 128.
  return setGeometry({r.x() + p.x() + m.x(), r.y() + p.y() + m.y(), state.geometry.width(), state.geometry.height()});
}

auto mWindow::setResizable(bool resizable) -> mWindow& {
  state.resizable = resizable;
  if(auto peer = peerAs<pWindow>()) peer->setResizable(resizable);
  return *this;
}

auto mWindow::setSize(Size s) -> mWindow& {
  return setGeometry({state.geometry.x(), state.geometry.y(), s.width(), s.height()});
}

auto mWindow::setTitle(const molv::string& title) -> mWindow& {
  state.title = title;
  if(auto peer = peerAs<pWindow>()) peer->setTitle(title);
  return *this;
}

}
