/*
 * Exercises the timer and the application-wide queries for quitting, the main loop, monitors,
 * mouse and keyboard. The fake backend's fields stand for the system: a test sets one and then
 * asks through the public call. Application state is static, so tests that change it put it back
 * at the end.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {
struct HalvexTimer : fake::Test {};
struct HalvexApplication : fake::Test {};
}

TEST_F(HalvexTimer, IntervalRestartsOnlyARunningTimer) {
  auto timer = fake::named(Timer(), "timer");
  backend.take();
  timer.setInterval(500);
  EXPECT_EQ(timer->interval(), 500u);
  // The log gives the enabled flag, then the interval. The new interval is passed on while the
  // timer stays off.
  EXPECT_EQ(backend.take(), (Lines{"timer timer 0 500"}));
  timer.setEnabled(true);
  EXPECT_EQ(backend.take(), (Lines{"timer timer 1 500"}));
  timer.setInterval(250);
  EXPECT_EQ(backend.take(), (Lines{"timer timer 1 250"}));
  int ticks = 0;
  timer.onActivate([&] { ticks++; });
  // Fires the callback directly, so the test does not wait for real time.
  timer->doActivate();
  EXPECT_EQ(ticks, 1);
}

TEST_F(HalvexApplication, QuitEndsTheRunLoopInsteadOfTheProcess) {
  EXPECT_FALSE(backend.quitRequested);
  Application::quit();
  EXPECT_TRUE(backend.quitRequested);
  EXPECT_TRUE(Application::quitting());
  // The flag belongs to the application and not to the fixture, so it would still be set for later
  // tests.
  Application::state().quit = false;
}

TEST_F(HalvexApplication, MainLoopCallbackAndDesktopQueries) {
  int calls = 0;
  // With no callback set this does nothing.
  Application::doMain();
  Application::onMain([&] { calls++; });
  Application::doMain();
  EXPECT_EQ(calls, 1);
  // Removes the callback, which refers to the local counter and would be left with a dangling
  // reference after this test.
  Application::onMain();

  backend.work = {0, 30, 1280, 994};
  EXPECT_EQ(Desktop::workspace(), Geometry(0, 30, 1280, 994));
  EXPECT_EQ(Monitor::workspace(1), Monitor::workspace(0));
  backend.dots = {120, 144};
  EXPECT_EQ(Monitor::dpi(), Position(120, 144));
}

TEST_F(HalvexApplication, MouseButtonsBeyondTheThreeAreNeverPressed) {
  backend.leftButton = true;
  EXPECT_TRUE(Mouse::pressed(Mouse::Button::Left));
  EXPECT_FALSE(Mouse::released(Mouse::Button::Left));
  EXPECT_FALSE(Mouse::pressed(Mouse::Button::Right));
  // A value outside the enumeration reads as not pressed. released() is the opposite of pressed(),
  // so it answers true, and unknown key names below behave alike.
  EXPECT_FALSE(Mouse::pressed(Mouse::Button(5)));
  EXPECT_TRUE(Mouse::released(Mouse::Button(5)));
}

TEST_F(HalvexApplication, KeyQueriesReadTheBackendsKeyState) {
  backend.down = {0xa3};  // right control
  // The general name matches when either side's key is down, while the sided names match only
  // their own.
  EXPECT_TRUE(Keyboard::pressed("Control"));
  EXPECT_TRUE(Keyboard::pressed("RightControl"));
  EXPECT_FALSE(Keyboard::pressed("LeftControl"));
  EXPECT_FALSE(Keyboard::pressed("NoSuchKey"));
  EXPECT_TRUE(Keyboard::released("NoSuchKey"));
  auto state = Keyboard::poll();
  EXPECT_TRUE(state[105]);
  EXPECT_FALSE(state[104]);
}
