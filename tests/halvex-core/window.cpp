/*
 * Checks how a window stores its geometry, places its frame, passes state on to its peer and owns
 * what is attached to it. Tests set the fake backend's margins and work area, call the window and
 * read back either its geometry or the logged peer lines. Stored geometry is the client area;
 * frame values are worked out from it with the peer's margins, so margins have to be set before a
 * frame value is asked for. Attaching and removing changes the parent, the offset and the peer
 * together.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {
struct HalvexWindow : fake::Test {};
}

TEST_F(HalvexWindow, StartsHiddenWithItsDefaults) {
  auto window = Window();
  EXPECT_FALSE(window.visible());
  EXPECT_EQ(window->geometry(), Geometry(128, 128, 256, 256));
  EXPECT_TRUE(window->resizable());
  EXPECT_FALSE(window->dismissable());
  EXPECT_FALSE(window->modal());
  EXPECT_EQ(window->title(), "");
}

TEST_F(HalvexWindow, GeometryIsStoredInWholePixels) {
  struct Case {
    Geometry given, stored;
  };
  // Halves round away from zero: 10.5 becomes 11 and -10.5 becomes -11, while 0.49 and -0.4 become
  // 0.
  const Case cases[] = {
    {{10.5, 20.4, 300.5, 199.5}, {11, 20, 301, 200}},
    {{-10.5, -0.4, 0.49, 1.5}, {-11, 0, 0, 2}},
  };
  for(auto& c : cases) {
    auto window = fake::named(Window(), "window");
    // The name identifies the window in the log, and the take() after it drops the lines from
    // construction, so exactly one line may follow the setter.
    backend.take();
    window.setGeometry(c.given);
    EXPECT_EQ(window->geometry(), c.stored);
    auto lines = backend.take();
    ASSERT_EQ(lines.size(), 1u);
    // The peer is sent the rounded values, the same ones that the window stores.
    EXPECT_EQ(lines[0], "geometry window " + std::to_string(int(c.stored.x())) + "," + std::to_string(int(c.stored.y())) + "," +
                          std::to_string(int(c.stored.width())) + "," + std::to_string(int(c.stored.height())));
  }
}

TEST_F(HalvexWindow, FrameValuesComeFromThePeersMargins) {
  // The margins are the left and top offsets, then the total width and height the frame adds. The
  // client area (100, 100, 200, 100) thus has its frame at 100 - 8 = 92 and 100 - 30 = 70, sized
  // 200 + 16 by 100 + 38.
  backend.margin = {8, 30, 16, 38};
  auto window = Window();
  window.setGeometry({100, 100, 200, 100});
  EXPECT_EQ(window->frameGeometry(), Geometry(92, 70, 216, 138));
  // The way back: the client area starts at (0 + 8, 0 + 30) and measures 316 - 16 = 300 by 238 -
  // 38 = 200.
  window->setFrameGeometry({0, 0, 316, 238});
  EXPECT_EQ(window->geometry(), Geometry(8, 30, 300, 200));
  window->setFramePosition({10, 10});
  EXPECT_EQ(window->geometry(), Geometry(18, 40, 300, 200));
  // Changes the client size to 116 - 16 by 138 - 38 and leaves the position alone.
  window->setFrameSize({116, 138});
  EXPECT_EQ(window->geometry(), Geometry(18, 40, 100, 100));
}

TEST_F(HalvexWindow, WithoutAPeerTheFrameIsTheClientArea) {
  auto window = Window();
  // Takes the peer away; without one there are no margins to add, but geometry can still be set
  // and read.
  window->destruct();
  window.setGeometry({5, 6, 7, 8});
  EXPECT_EQ(window->frameGeometry(), window->geometry());
}

TEST_F(HalvexWindow, AlignmentPlacesTheFrameInTheWorkArea) {
  backend.margin = {10, 40, 20, 50};
  backend.work = {0, 40, 1000, 760};
  auto window = Window();
  window.setGeometry({0, 0, 300, 200});
  window->setAlignment(Alignment::Center);
  // Frame 320 x 250 centred: (340, 295) plus the margins.
  EXPECT_EQ(window->geometry(), Geometry(350, 335, 300, 200));
  // The frame gets the share of the free space that the alignment names: x is 1000 - 320 = 680,
  // and y stays at the work area's top, 40.
  window->setAlignment({1, 0});
  EXPECT_EQ(window->frameGeometry(), Geometry(680, 40, 320, 250));
  // The new size is applied before placing: the frame is 100 + 20 by 50 + 50, so its y is 40 +
  // (760 - 100) = 700.
  window->setGeometry(Alignment{0, 1}, Size{100, 50});
  EXPECT_EQ(window->frameGeometry(), Geometry(0, 700, 120, 100));
}

TEST_F(HalvexWindow, AlignmentAgainstAnotherWindow) {
  auto other = Window();
  other.setGeometry({400, 300, 200, 100});
  auto window = Window();
  window.setGeometry({0, 0, 50, 40});
  struct Case {
    Alignment alignment;
    Position frame;
  };
  // The sign bit picks the rule for each axis, so -0.0f differs from 0. Positive values move
  // inside the other window: 400 + 0.5 * (200 - 50) = 475. Negative ones start fully outside, at
  // 400 - 50 = 350, and cover both widths: -0.5 gives 350 + 0.5 * (200 + 50) = 475, and -1 gives
  // 600.
  const Case cases[] = {
    {{-0.0f, 0}, {350, 300}},  // left of it, top edges level
    {{-1, 0}, {600, 300}},     // right of it
    {{0.5, 0.5}, {475, 330}},  // centred inside it
    {{0, -1}, {400, 400}},     // below it
    {{-0.5, 0}, {475, 300}},   // centred on its left edge... of width 200: (200 + 50) / 2 + 400 - 50
  };
  for(auto& c : cases) {
    window->setAlignment(other, c.alignment);
    EXPECT_EQ(window->geometry().position(), c.frame) << c.alignment.horizontal() << "," << c.alignment.vertical();
    EXPECT_EQ(window->geometry().size(), Size(50, 40));
  }
  // The position counts from the other window's top left corner: 400 + 10 and 300 + 20.
  window->setPosition(other, {10, 20});
  EXPECT_EQ(window->geometry().position(), Position(410, 320));
  // An empty window handle is accepted as the one to align to; the window then lands at the
  // origin.
  window->setAlignment(Window(sObject()), {0, 0});
  EXPECT_EQ(window->geometry().position(), Position(0, 0));
}

TEST_F(HalvexWindow, FullScreenAndMaximizeFollowTheirRules) {
  auto window = fake::named(Window(), "window");
  backend.take();
  window->setFullScreen(true);
  // Setting the state it already has must not reach the peer, so four calls log two lines.
  window->setFullScreen(true);
  window->setFullScreen(false);
  window->setFullScreen(false);
  EXPECT_EQ(backend.take(), (Lines{"fullScreen window 1", "fullScreen window 0"}));

  // Maximizing a minimized window only stores the flag; restoring then shows it maximized.
  window->setMinimized(true);
  window->setMaximized(true);
  EXPECT_EQ(backend.take(), (Lines{"minimized window 1"}));
  EXPECT_TRUE(window->maximized());
  window->setMinimized(false);
  // Restoring logs no separate line for the stored maximized flag.
  EXPECT_EQ(backend.take(), (Lines{"minimized window 0"}));
}

TEST_F(HalvexWindow, CallbacksAreCalledOnlyBySetOnes) {
  auto window = Window();
  int closes = 0, key = 0;
  // No callback is set yet, so this must do nothing.
  window->doClose();
  window->onClose([&] { closes++; }).onKeyPress([&](int k) { key = k; });
  window->doClose();
  window->doKeyPress(97);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(key, 97);
  // Called without an argument, this clears the callback, and the count stays at 1.
  window->onClose();
  window->doClose();
  EXPECT_EQ(closes, 1);
}

TEST_F(HalvexWindow, AttachingAPlaceReplacesWhatWasThere) {
  auto window = fake::named(Window(), "window");
  auto first = fake::named(StatusBar(), "first");
  auto second = fake::named(StatusBar(), "second");
  window.append(first);
  backend.take();
  // The old bar is taken down before the new one gets its peer, as the order of the two lines
  // shows. The old one also loses its parent, and its offset goes back to -1.
  window.append(second);
  EXPECT_EQ(backend.take(), (Lines{"destruct first", "construct second"}));
  EXPECT_FALSE(first->parent());
  EXPECT_EQ(first->offset(), -1);
  EXPECT_TRUE(window->statusBar() == second);
  EXPECT_EQ(second->parent(), window.data());
}

TEST_F(HalvexWindow, RemovingWhatIsNotAttachedChangesNothing) {
  auto window = Window();
  auto other = Window();
  auto attached = StatusBar(), foreign = StatusBar();
  auto menuBar = MenuBar(), foreignMenuBar = MenuBar();
  window.append(attached).append(menuBar);
  other.append(foreign).append(foreignMenuBar);

  // Removal goes by identity, not by kind: a bar that belongs to another window, or to none, must
  // leave both windows and the foreign bar's peer as they are.
  window->remove(foreign);
  window->remove(foreignMenuBar);
  window->remove(StatusBar());
  EXPECT_TRUE(window->statusBar() == attached);
  EXPECT_TRUE(window->menuBar() == menuBar);
  EXPECT_EQ(foreign->parent(), other.data());
  EXPECT_TRUE(foreign->peer());

  window->remove(attached);
  EXPECT_FALSE(window->statusBar().shared());
  EXPECT_FALSE(attached->peer());
}

TEST_F(HalvexWindow, ResetAndStatusBarRemoveDetachOnlyWhatIsThere) {
  auto window = fake::named(Window(), "window");
  auto content = fake::named(Label(), "content");
  window.append(content);
  backend.take();
  window.reset();
  EXPECT_EQ(backend.take(), (Lines{"destruct content"}));
  EXPECT_FALSE(window->sizable().shared());

  // A status bar whose parent is not a window removes nothing.
  auto loose = StatusBar();
  loose.remove();
  EXPECT_FALSE(loose->parent());
  // Passing the window to the constructor attaches the bar at once, so remove() finds a parent to
  // detach it from.
  auto bar = StatusBar(&window);
  EXPECT_EQ(bar->parent(), window.data());
  bar.remove();
  EXPECT_FALSE(bar->parent());
  EXPECT_FALSE(window->statusBar().shared());
}

TEST_F(HalvexWindow, ContentIsLaidOutAgainOnEveryGeometryChange) {
  auto window = Window();
  auto content = fake::named(Label(), "content");
  window.append(content);
  // Gives the label a geometry of its own. When the window changes size, the label's peer is sent
  // these same values again, not ones derived from 640 x 480.
  content.setGeometry({1, 2, 3, 4});
  backend.take();
  window.setGeometry({0, 0, 640, 480});
  auto lines = backend.take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "geometry content 1,2,3,4"), lines.end());
}

TEST_F(HalvexWindow, FullScreenFrameCoversTheMonitor) {
  // The client area is the monitor less the margins, so that the frame around it covers the
  // monitor: 1280 - 6 = 1274 and 1024 - 6 = 1018, starting at (3, 3). A monitor's own offset, here
  // 1920, is kept.
  EXPECT_EQ(pWindow::fullScreenGeometry({1920, 0, 1280, 1024}, {0, 0, 0, 0}), Geometry(1920, 0, 1280, 1024));
  EXPECT_EQ(pWindow::fullScreenGeometry({0, 0, 1280, 1024}, {3, 3, 6, 6}), Geometry(3, 3, 1274, 1018));
}
