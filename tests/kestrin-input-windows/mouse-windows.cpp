// The raw-input mouse: motion summed between polls and saturated, the wheel,
// five buttons in their input order, real injected motion, and capture.

#include "fixture.hpp"

namespace {

// Readings are compared whole, so a stray motion or a second held button fails a case as well. The
// buttons stand in the driver's input order.
struct MouseReading {
  int16_t x, y, z;
  int16_t left, middle, right, up, down;
  auto operator==(const MouseReading&) const -> bool = default;
};

// Found by googletest through argument-dependent lookup, so a failure prints the fields, such as
// {7,3,0 | 00000}.
auto operator<<(std::ostream& out, const MouseReading& r) -> std::ostream& {
  return out << "{" << r.x << "," << r.y << "," << r.z << " | " << r.left << r.middle << r.right << r.up << r.down << "}";
}

auto reading(kestrin::InputMouseRawInput& mouse) -> MouseReading {
  auto& axes = (*mouse.hid)[0];
  auto& buttons = (*mouse.hid)[1];
  return {axes[0].value, axes[1].value, axes[2].value, buttons[0].value, buttons[1].value, buttons[2].value, buttons[3].value, buttons[4].value};
}

// Raw input carries the signed wheel amount in an unsigned field: -120 travels as 65416.
auto wheel(int16_t delta) -> uint16_t { return uint16_t(delta); }

}

// The rows share one driver and depend on their order. Motion starts from zero at each poll, but a
// button stays down until a later row releases it, as the left one does from "left" to "middle,
// the others up".
TEST_F(DriverTest, MouseRecordsAreSummedUntilThePoll) {
  struct Case {
    const char* what;
    std::vector<RAWINPUT> records;
    MouseReading expected;
  };
  // The expected motion is the sum, clamped only at the end: 30000 twice gives 60000 and reads
  // 32767, while 40000 then -10000 reads 30000, which clamping each record would turn into 22767.
  const Case cases[] = {
    {"two moves", {mouseRecord(3, -2), mouseRecord(4, 5)}, {7, 3, 0, 0, 0, 0, 0, 0}},
    {"no motion since the last poll", {}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"absolute records add no motion", {mouseRecord(500, 500, 0, 0, MOUSE_MOVE_ABSOLUTE)}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"saturated, not wrapped", {mouseRecord(30000, -30000), mouseRecord(30000, -30000)}, {32767, -32768, 0, 0, 0, 0, 0, 0}},
    {"summed past the limit and back", {mouseRecord(40000, 0), mouseRecord(-10000, 0)}, {30000, 0, 0, 0, 0, 0, 0, 0}},
    {"a notch away, two towards", {mouseRecord(0, 0, RI_MOUSE_WHEEL, wheel(120)), mouseRecord(0, 0, RI_MOUSE_WHEEL, wheel(-240))}, {0, 0, -120, 0, 0, 0, 0, 0}},
    {"left", {mouseRecord(0, 0, RI_MOUSE_LEFT_BUTTON_DOWN)}, {0, 0, 0, 1, 0, 0, 0, 0}},
    {"left held, right", {mouseRecord(0, 0, RI_MOUSE_RIGHT_BUTTON_DOWN)}, {0, 0, 0, 1, 0, 1, 0, 0}},
    {"middle, the others up", {mouseRecord(0, 0, RI_MOUSE_LEFT_BUTTON_UP | RI_MOUSE_RIGHT_BUTTON_UP | RI_MOUSE_MIDDLE_BUTTON_DOWN)}, {0, 0, 0, 0, 1, 0, 0, 0}},
    {"fourth is Down", {mouseRecord(0, 0, RI_MOUSE_MIDDLE_BUTTON_UP | RI_MOUSE_BUTTON_4_DOWN)}, {0, 0, 0, 0, 0, 0, 0, 1}},
    {"fifth is Up", {mouseRecord(0, 0, RI_MOUSE_BUTTON_4_UP | RI_MOUSE_BUTTON_5_DOWN)}, {0, 0, 0, 0, 0, 0, 1, 0}},
    {"down and up in one record", {mouseRecord(0, 0, RI_MOUSE_BUTTON_5_UP | RI_MOUSE_LEFT_BUTTON_DOWN | RI_MOUSE_LEFT_BUTTON_UP)}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  start();
  EXPECT_EQ(driver->mouse.hid->id(), 2u) << "vendor 0, product 2, path 0";
  // Takes out whatever arrived since the start, as the first row expects exactly 7 and 3.
  driver->poll();
  for(auto& test : cases) {
    SCOPED_TRACE(test.what);
    for(auto& record : test.records) deliver(record);
    driver->poll();
    EXPECT_EQ(reading(driver->mouse), test.expected);
  }
}

namespace {
// Answers how many events were inserted, so 1 is success. The data is the wheel amount or, for the
// X buttons, which of the two is meant.
auto sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) -> UINT {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  return SendInput(1, &input, sizeof(INPUT));
}
}

TEST_F(DriverTest, InjectedMouseInputReachesTheRawInputThread) {
  start();
  // The point lies inside the test window, which covers 100 to 420 across and 100 to 340 down, so
  // the clicks below land on it. The wait and the poll then discard any motion caused by the jump.
  SetCursorPos(300, 300);
  Sleep(50);
  driver->poll();

  // Sums the motion over polls, since it may arrive in several records.
  int32_t x = 0, y = 0, z = 0;
  // The totals are captured by reference and carried over between polls, so they must be zeroed
  // before the next sum. Only an exact match ends the wait early: 5 and 2 make 7, -3 and 6 make 3.
  auto summed = [&](int32_t wantX, int32_t wantY, int32_t wantZ) {
    return pollUntil([&] {
      auto now = reading(driver->mouse);
      x += now.x, y += now.y, z += now.z;
      return x == wantX && y == wantY && z == wantZ;
    });
  };
  ASSERT_EQ(sendMouse(MOUSEEVENTF_MOVE, 5, -3), 1u);  // small enough to escape acceleration
  ASSERT_EQ(sendMouse(MOUSEEVENTF_MOVE, 2, 6), 1u);
  EXPECT_TRUE(summed(7, 3, 0)) << x << "," << y;
  x = y = z = 0;
  ASSERT_EQ(sendMouse(MOUSEEVENTF_WHEEL, 0, 0, WHEEL_DELTA), 1u);
  EXPECT_TRUE(summed(0, 0, 120)) << z;

  struct Button {
    const char* name;
    DWORD down, up, data;
    MouseReading held;
  };
  // The first X button is the last input and the second the one before it, the same crossing as
  // for the fourth and fifth buttons of the records above.
  const Button buttons[] = {
    {"left", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, {0, 0, 0, 1, 0, 0, 0, 0}},
    {"right", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, {0, 0, 0, 0, 0, 1, 0, 0}},
    {"first X button", MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1, {0, 0, 0, 0, 0, 0, 0, 1}},
    {"second X button", MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2, {0, 0, 0, 0, 0, 0, 1, 0}},
  };
  for(auto& button : buttons) {
    SCOPED_TRACE(button.name);
    ASSERT_EQ(sendMouse(button.down, 0, 0, button.data), 1u);
    EXPECT_TRUE(pollUntil([&] { return reading(driver->mouse) == button.held; })) << reading(driver->mouse);
    ASSERT_EQ(sendMouse(button.up, 0, 0, button.data), 1u);
    // Waiting for the release keeps this button out of the next row's reading.
    EXPECT_TRUE(pollUntil([&] { return reading(driver->mouse) == MouseReading{}; })) << reading(driver->mouse);
  }
}

namespace {
// The cursor's display counter, left as it was.
auto cursorCounter() -> int {
  // ShowCursor answers the counter after its change, so one is taken off: from 0 it answers 1, and
  // the second call brings it back to 0.
  int counter = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  return counter;
}
}

TEST_F(DriverTest, CaptureHidesTheCursorOnceAndReleaseShowsItOnce) {
  start();
  int before = cursorCounter();
  RECT screen;
  // The clip rectangle before the capture, which the release has to bring back.
  GetClipCursor(&screen);

  EXPECT_TRUE(driver->acquire());
  EXPECT_TRUE(driver->acquire());
  // Two acquires lower the counter by one only. A second step down would leave the cursor hidden
  // after the single release.
  EXPECT_EQ(cursorCounter(), before - 1);
  EXPECT_EQ(GetCapture(), window);
  RECT clip, frame;
  GetClipCursor(&clip);
  GetWindowRect(window, &frame);
  // The cursor is confined to the whole window frame, borders and title included, not just the
  // client area.
  EXPECT_TRUE(EqualRect(&clip, &frame));
  EXPECT_TRUE(driver->acquired());

  EXPECT_TRUE(driver->release());
  EXPECT_EQ(cursorCounter(), before);
  EXPECT_EQ(GetCapture(), nullptr);
  GetClipCursor(&clip);
  EXPECT_TRUE(EqualRect(&clip, &screen));
  EXPECT_FALSE(driver->acquired());

  EXPECT_TRUE(driver->release()) << "release answers true even when not acquired";
  EXPECT_EQ(cursorCounter(), before);

  // Not acquired: acquired only reports whose the capture is.
  SetCapture(window);
  // The capture was set here without acquire, yet the answer is true: it follows the system's
  // capture, and the cursor counter does not move.
  EXPECT_TRUE(driver->acquired());
  ReleaseCapture();
  EXPECT_FALSE(driver->acquired());
  EXPECT_EQ(cursorCounter(), before);
}

TEST_F(DriverTest, EndingTheDriverReleasesAHeldCapture) {
  start();
  int before = cursorCounter();
  driver->acquire();
  delete driver;
  // Cleared because TearDown deletes the pointer again, which is harmless only for null.
  driver = nullptr;
  EXPECT_EQ(cursorCounter(), before);
  EXPECT_EQ(GetCapture(), nullptr);
}
