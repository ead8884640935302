// The control peers on real native controls under the Windows backend:
// messages as Windows sends them, input through SendInput, pictures read
// back from the screen.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <halvex/windows/backend.hpp>
#include <halvex/windows/control-peers.hpp>

#include "gui.hpp"

using namespace halvex;
using gui::pumpFor;
using gui::pumpUntil;

namespace {

struct Controls : ::testing::Test {
  // The suite's setup runs before the first fixture is constructed. That matters because the
  // window and layout members are built with the fixture and need the backend by then.
  static void SetUpTestSuite() { setBackend(&windowsBackend()); }

  // A shown window on top of everything, so that the screen shows its controls.
  auto show(Geometry geometry = {200, 150, 320, 200}) -> HWND {
    window->setGeometry(geometry);
    window->setVisible(true);
    HWND hwnd = gui::bring(window);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return hwnd;
  }
  auto repaintNow() -> void {
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in the controls. The
    // pumping afterwards gives the new picture time to reach the screen, from which the tests read
    // it.
    RedrawWindow((HWND)window->handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpFor(100);
  }
  // Layouts place nothing themselves here: each widget is placed by hand.
  template<typename W> auto add(W& widget, Geometry geometry) -> void {
    layout->append(widget, geometry);
    widget->setGeometry(geometry);
  }
  // Asks the peer each time instead of keeping a handle, so a control that has been rebuilt gives
  // its present native window.
  template<typename W> static auto control(const W& widget) -> HWND { return (HWND)((pWidget*)widget->peer())->handle(); }

  Window window;
  FixedLayout layout;
  Controls() { window->append(layout); }
};

// Red, green and blue as plain numbers, so that a failed comparison prints something readable.
auto rgb(COLORREF c) -> std::vector<int> { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Every BM_SETCHECK sent on this thread, in order: (control, state).
struct CheckSpy {
  // A WH_CALLWNDPROC hook sees a sent message before the window procedure does. The callback is
  // static and gets no object pointer, so it finds the spy through active; a second spy alive at
  // the same time would take over the first one's messages.
  CheckSpy() { hook = SetWindowsHookExW(WH_CALLWNDPROC, record, nullptr, GetCurrentThreadId()); active = this; }
  ~CheckSpy() { UnhookWindowsHookEx(hook); active = nullptr; }
  static auto CALLBACK record(int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
    auto message = (CWPSTRUCT*)lParam;
    if(code == HC_ACTION && active && message->message == BM_SETCHECK) active->sent.push_back({message->hwnd, int(message->wParam)});
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook;
  std::vector<std::pair<HWND, int>> sent;
  static inline CheckSpy* active = nullptr;
};

// Reads the native state, to be compared with what the widgets themselves say.
auto checks(std::initializer_list<HWND> controls) -> std::vector<int> {
  std::vector<int> result;
  for(auto hwnd : controls) result.push_back(int(SendMessageW(hwnd, BM_GETCHECK, 0, 0)));
  return result;
}

}

TEST_F(Controls, CanvasGradientReachesTheScreen) {
  Canvas canvas;
  add(canvas, {10, 10, 100, 50});
  canvas->setGradient({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}});
  show();
  repaintNow();
  HWND hwnd = control(canvas);
  // The far corners stop short of their colours because the fractions stay below 1. At x = 99 of
  // 100 the fraction is 0.99, so red is 255 * 0.01 = 2 and green 255 * 0.99 = 252, both cut to
  // whole numbers. At y = 49 of 50 it is 0.98, which gives 5 and 249.
  struct Case { int x, y; std::vector<int> color; } corners[] = {
    {0, 0, {255, 0, 0}}, {99, 0, {2, 252, 0}}, {0, 49, {5, 0, 249}}, {99, 49, {247, 252, 249}},
  };
  for(auto& c : corners) EXPECT_EQ(rgb(gui::pixel(hwnd, c.x, c.y)), c.color) << c.x << "," << c.y;

  // A transparent colour shows the window behind it.
  window->setBackgroundColor({0, 128, 255});
  canvas->setColor({255, 0, 0, 0});
  repaintNow();
  EXPECT_EQ(rgb(gui::pixel(hwnd, 50, 25)), (std::vector<int>{0, 128, 255}));
}

TEST_F(Controls, CanvasIconIsCutByTheAlignmentAndFocusSwallowsKeys) {
  Canvas canvas;
  add(canvas, {10, 10, 20, 20});
  // 40 x 40: the left half red, the right half blue, all opaque.
  molv::image icon;
  icon.allocate(40, 40);
  auto pixels = (uint32_t*)icon.data();
  for(int y = 0; y < 40; y++) for(int x = 0; x < 40; x++) pixels[y * 40 + x] = x < 20 ? 0xffff0000 : 0xff0000ff;
  // The canvas shows 20 of the icon's 40 columns. Aligned to {1, 1} these are columns 20 to 39, so
  // the pixel read at 10 is icon column 30, in the blue half; aligned to {0, 0} it is column 10,
  // in the red half. The minimum size follows the icon, not the canvas.
  canvas->setIcon(icon).setAlignment({1, 1});
  EXPECT_EQ(canvas->minimumSize(), Size(40, 40));
  HWND hwnd = show();
  repaintNow();
  EXPECT_EQ(rgb(gui::pixel(control(canvas), 10, 10)), (std::vector<int>{0, 0, 255}));
  canvas->setAlignment({0, 0});
  repaintNow();
  EXPECT_EQ(rgb(gui::pixel(control(canvas), 10, 10)), (std::vector<int>{255, 0, 0}));

  int presses = 0;
  window->onKeyPress([&](int) { presses++; });
  canvas->setFocusable(true);
  // The point 20, 20 lies inside the canvas, which covers 10 to 29 both ways, so the click has to
  // move the focus to it.
  gui::click(hwnd, 20, 20);
  ASSERT_TRUE(pumpUntil([&] { return GetFocus() == control(canvas); }));
  // A result of 1 says that the canvas took the key. Once it is no longer focusable the same
  // message gives 0.
  EXPECT_EQ(SendMessageW(control(canvas), WM_KEYDOWN, 'A', 0), 1);
  EXPECT_EQ(SendMessageW(control(canvas), WM_GETDLGCODE, 0, 0), DLGC_STATIC | DLGC_WANTCHARS);
  canvas->setFocusable(false);
  EXPECT_EQ(SendMessageW(control(canvas), WM_KEYDOWN, 'A', 0), 0);
}

TEST_F(Controls, ViewportNeverErasesAndPaintsBlack) {
  Viewport viewport;
  add(viewport, {10, 10, 80, 60});
  // A yellow window makes it visible if the viewport leaves its area unpainted or lets the
  // background through.
  window->setBackgroundColor({255, 255, 0});
  show();
  HWND hwnd = control(viewport);
  EXPECT_NE(viewport->handle(), 0u);
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  // Zero tells Windows that the background was not erased.
  EXPECT_EQ(SendMessageW(hwnd, WM_ERASEBKGND, (WPARAM)GetDC(hwnd), 0), 0);
  repaintNow();
  EXPECT_EQ(rgb(gui::pixel(hwnd, 40, 30)), (std::vector<int>{0, 0, 0}));
}

TEST_F(Controls, MenuBarEntriesMarksAndCommands) {
  MenuBar bar(&window);
  auto menu = Menu(&bar).setText("Menu");
  int activated = 0, toggled = 0, picked = 0;
  auto item = MenuItem(&menu).setText("item").onActivate([&] { activated++; });
  auto check = MenuCheckItem(&menu).setText("check").onToggle([&] { toggled++; });
  auto group = Group();
  molv::vector<MenuRadioItem> radios;
  for(auto name : {"r0", "r1", "r2"}) {
    radios.append(MenuRadioItem(&menu).setText(name).onActivate([&] { picked++; }));
    // The group takes the shared objects, so it works on the same radio items as the wrappers kept
    // in radios.
    group->append(Object(radios.last().shared()));
  }
  HWND hwnd = show();
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.bottom, 200) << "the menu line takes no room from the client area";
  HMENU native = GetMenu(hwnd);
  ASSERT_NE(native, nullptr);
  HMENU popup = GetSubMenu(native, 0);
  ASSERT_EQ(GetMenuItemCount(popup), 5);
  auto state = [&](int position) { return GetMenuState(popup, position, MF_BYPOSITION) & MF_CHECKED ? 1 : 0; };
  // The test has checked no radio item yet, so the mark on r0 shows that the first member of a
  // group starts out checked.
  EXPECT_EQ((std::vector<int>{state(2), state(3), state(4)}), (std::vector<int>{1, 0, 0}));
  radios[1].setChecked();
  EXPECT_EQ((std::vector<int>{state(2), state(3), state(4)}), (std::vector<int>{0, 1, 0}));

  // A choice arrives by position; hiding an entry shifts the others up.
  item.setVisible(false);
  // The popup is asked for again after each change to the entries, as an update may put another
  // menu in its place.
  popup = GetSubMenu(GetMenu(hwnd), 0);
  ASSERT_EQ(GetMenuItemCount(popup), 4);
  // WM_MENUCOMMAND carries the position in wParam and the menu's handle in lParam. With the first
  // entry hidden, position 0 is the check item and 1 to 3 are the radio items.
  SendMessageW(hwnd, WM_MENUCOMMAND, 0, (LPARAM)popup);
  EXPECT_EQ(toggled, 1);
  EXPECT_TRUE(check->checked());
  EXPECT_TRUE(GetMenuState(popup, 0, MF_BYPOSITION) & MF_CHECKED);
  // Position 2 is r1, which was checked above, so choosing it changes nothing; position 3 is r2.
  SendMessageW(hwnd, WM_MENUCOMMAND, 2, (LPARAM)popup);
  EXPECT_EQ(picked, 0) << "the checked radio item calls nothing";
  SendMessageW(hwnd, WM_MENUCOMMAND, 3, (LPARAM)popup);
  EXPECT_EQ(picked, 1);
  EXPECT_TRUE(radios[2]->checked());
  EXPECT_EQ((std::vector<int>{state(1), state(2), state(3)}), (std::vector<int>{0, 0, 1}));
  item.setVisible(true);
  popup = GetSubMenu(GetMenu(hwnd), 0);
  SendMessageW(hwnd, WM_MENUCOMMAND, 0, (LPARAM)popup);
  EXPECT_EQ(activated, 1);

  // Disabled entries are grayed; a hidden bar leaves the window without a
  // menu and its client size as it was.
  check.setEnabled(false);
  popup = GetSubMenu(GetMenu(hwnd), 0);
  // The plain item is visible again, so the check item is back at position 1.
  EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_GRAYED);
  RECT before, after;
  GetClientRect(hwnd, &before);
  bar.setVisible(false);
  EXPECT_EQ(GetMenu(hwnd), nullptr);
  GetClientRect(hwnd, &after);
  EXPECT_EQ(after.bottom, before.bottom);
  bar.setVisible(true);
  EXPECT_NE(GetMenu(hwnd), nullptr);
}

TEST_F(Controls, MenuIconsBecomeCheckMarkBitmaps) {
  MenuBar bar(&window);
  auto menu = Menu(&bar).setText("Menu");
  auto item = MenuItem(&menu).setText("icon");
  HWND hwnd = show();
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_CHECKMARKS;
  GetMenuItemInfoW(GetSubMenu(GetMenu(hwnd), 0), 0, TRUE, &info);
  EXPECT_EQ(info.hbmpUnchecked, nullptr);
  molv::image icon;
  icon.allocate(32, 32);
  auto pixels = (uint32_t*)icon.data();
  // Alpha 0x80 is 128 of 255, with full red. All pixels are equal, so neither the scaling to the
  // mark's size nor the order of the rows can change the pixel read below.
  for(int n = 0; n < 32 * 32; n++) pixels[n] = 0x80ff0000;
  item.setIcon(icon);
  // The bitmap has to be read again, since info still holds the values from before the icon was
  // set.
  GetMenuItemInfoW(GetSubMenu(GetMenu(hwnd), 0), 0, TRUE, &info);
  ASSERT_NE(info.hbmpUnchecked, nullptr);
  BITMAP bitmap{};
  GetObjectW(info.hbmpUnchecked, sizeof(bitmap), &bitmap);
  EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXMENUCHECK));
  EXPECT_EQ(bitmap.bmHeight, GetSystemMetrics(SM_CYMENUCHECK));
  // Half red over the menu colour, opaque.
  auto bits = (const uint32_t*)bitmap.bmBits;
  COLORREF menuColor = GetSysColor(COLOR_MENU);
  // Windows fills bmBits for a DIB section and leaves it null for other bitmaps, so this has to
  // hold before the pixels are read.
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits[0] >> 24, 0xffu);
  // Each channel is icon * 128 + menu * 127, divided by 255. For a menu colour of 240, red is
  // (32640 + 30480) / 255 = 247 and blue 30480 / 255 = 119. The margin of 2 leaves room for other
  // rounding.
  EXPECT_NEAR(int(bits[0] >> 16 & 0xff), (255 * 128 + GetRValue(menuColor) * 127) / 255, 2);
  EXPECT_NEAR(int(bits[0] & 0xff), GetBValue(menuColor) * 127 / 255, 2);
}

TEST_F(Controls, PopupMenuShowsMarksAndReportsTheChoice) {
  PopupMenu popupMenu;
  int toggled = 0;
  auto check = MenuCheckItem().setText("hidden files").onToggle([&] { toggled++; });
  popupMenu.append(check);
  check.setChecked(true);
  show();
  bool marked = false;
  Timer timer;
  // An open popup menu runs a message loop of its own, so code after setVisible would come too
  // late to look at it. The timer fires inside that loop and disables itself first, so that it
  // acts once.
  timer.onActivate([&] {
    timer->setEnabled(false);
    auto handle = (HMENU)((pPopupMenu*)popupMenu->peer())->handle;
    marked = GetMenuState(handle, 0, MF_BYPOSITION) & MF_CHECKED;
    // The choice as the open menu reports it to its owner.
    PostMessageW(((wPopupMenu*)popupMenu->peer())->hwnd, WM_MENUCOMMAND, 0, (LPARAM)handle);
    // Closes the menu without choosing, so the posted message is the one choice made.
    EndMenu();
  });
  timer.setInterval(50);
  timer->setEnabled(true);
  popupMenu.setVisible(true);
  pumpUntil([&] { return toggled > 0; });
  EXPECT_TRUE(marked);
  EXPECT_EQ(toggled, 1);
  // The item was checked before the menu opened, so one toggle leaves it unchecked.
  EXPECT_FALSE(check->checked());
}

TEST_F(Controls, ButtonsActivateOnClickAndEnter) {
  Button button;
  int activated = 0;
  button.setText("Press").onActivate([&] { activated++; });
  add(button, {10, 10, 100, 30});
  HWND hwnd = show();
  gui::click(hwnd, 50, 25);
  ASSERT_TRUE(pumpUntil([&] { return activated == 1; }));
  SetFocus(control(button));
  gui::tap(VK_RETURN);
  // Pumps for a fixed time instead of waiting for the count to reach 2, so that a second
  // activation from the same key press would still be counted.
  pumpFor(200);
  EXPECT_GE(activated, 2);
  EXPECT_EQ(activated, 2) << "Enter activates once";
  gui::tap('X');
  pumpFor(100);
  EXPECT_EQ(activated, 2);

  // The button rule, measured in the button's font.
  auto text = native::fontSize(button->font(true), "Press");
  auto blank = native::fontSize(button->font(true), " ");
  // The text gets 20 more in width and 10 more in height, and the height of a blank is the least
  // that counts. A text of 30 by 15 makes a button of 50 by 25, and one without a border is 40
  // wide.
  EXPECT_EQ(button->minimumSize(), Size(text.width() + 20, std::max(text.height(), blank.height()) + 10));
  button.setBordered(false);
  EXPECT_EQ(button->minimumSize().width(), text.width() + 10);
}

TEST_F(Controls, CheckControlsToggleOnClick) {
  CheckButton button;
  CheckLabel label;
  int buttonToggles = 0, labelToggles = 0;
  button->setText("push").onToggle([&] { buttonToggles++; });
  label.setText("label").onToggle([&] { labelToggles++; });
  // Checked before the native control is shown, so the first comparison tells whether the control
  // takes over a state set earlier.
  button->setChecked(true);
  add(button, {10, 10, 100, 30});
  add(label, {10, 50, 100, 24});
  HWND hwnd = show();
  EXPECT_EQ(checks({control(button), control(label)}), (std::vector<int>{1, 0}));
  // The push button starts checked and the label unchecked, so the two clicks try both directions.
  // The points lie inside the button and the label.
  gui::click(hwnd, 50, 25);
  ASSERT_TRUE(pumpUntil([&] { return buttonToggles == 1; }));
  gui::click(hwnd, 20, 62);
  ASSERT_TRUE(pumpUntil([&] { return labelToggles == 1; }));
  EXPECT_FALSE(button->checked());
  EXPECT_TRUE(label->checked());
  EXPECT_EQ(checks({control(button), control(label)}), (std::vector<int>{0, 1}));

  // A checked push button shows its face pressed wherever the mouse is.
  SetCursorPos(0, 0);
  button->setChecked(false);
  repaintNow();
  // Near the top edge, away from the caption in the middle, so the colour read is that of the
  // button's face.
  auto raised = gui::pixel(control(button), 50, 4);
  button->setChecked(true);
  repaintNow();
  EXPECT_NE(gui::pixel(control(button), 50, 4), raised);

  // A rebuilt control keeps the state.
  button->setChecked(true);
  // The native control is made anew and has to be given the state again from the widget.
  button->peer()->reconstruct();
  EXPECT_EQ(checks({control(button)}), (std::vector<int>{1}));
  wchar_t text[16] = {};
  GetWindowTextW(control(label), text, 16);
  EXPECT_STREQ(text, L"label");
}

TEST_F(Controls, RadioGroupsKeepTheirCheckedMember) {
  RadioButton a, b, c;
  RadioLabel label;
  auto group = Group();
  // Three radio buttons and one radio label share the group. Checking a member clears those of its
  // own kind, so b and the label can both be checked, which gives 0, 1, 0, 1 below.
  for(auto& radio : {a, b, c}) group->append(Object(radio.shared()));
  group->append(Object(label.shared()));
  b->setChecked();
  label.setChecked();
  int activations = 0;
  // The list holds copies of the wrappers, but a copy refers to the same widget, so the callbacks
  // reach a, b and c.
  for(auto& radio : {a, b, c}) radio->onActivate([&] { activations++; });
  add(a, {10, 10, 60, 30});
  add(b, {80, 10, 60, 30});
  add(c, {150, 10, 60, 30});
  add(label, {10, 60, 100, 24});
  HWND hwnd = show();
  // The flagged member stays checked when the controls are made.
  EXPECT_EQ(checks({control(a), control(b), control(c), control(label)}), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_TRUE(b->checked());

  // Checking the third: 0, 0, 1 in member order; the label is left alone.
  {
    // The spy lives in a block of its own, so its hook is gone before the clicks further down.
    CheckSpy spy;
    c->setChecked();
    // The others are cleared before the new member is set, and a is sent its 0 although it was not
    // checked.
    std::vector<std::pair<HWND, int>> expected{{control(a), 0}, {control(b), 0}, {control(c), 1}};
    EXPECT_EQ(spy.sent, expected);
  }
  EXPECT_TRUE(label->checked());
  EXPECT_EQ(checks({control(a), control(b), control(c), control(label)}), (std::vector<int>{0, 0, 1, 1}));

  // A click on the checked one calls nothing; on another it checks and activates.
  gui::click(hwnd, 180, 25);
  // The click lands on c, which is checked. Nothing should happen, so there is no condition to
  // wait for and a fixed time has to pass.
  pumpFor(200);
  EXPECT_EQ(activations, 0);
  gui::click(hwnd, 40, 25);
  ASSERT_TRUE(pumpUntil([&] { return activations == 1; }));
  EXPECT_TRUE(a->checked());
  EXPECT_EQ(checks({control(a), control(b), control(c)}), (std::vector<int>{1, 0, 0}));
}

TEST_F(Controls, LabelAlignsItsText) {
  Label label;
  label.setText("abc").setForegroundColor({0, 0, 0});
  label->setBackgroundColor({255, 255, 255});
  add(label, {10, 10, 200, 30});
  show();
  HWND hwnd = control(label);
  // The columns that hold text, leftmost and rightmost.
  auto extent = [&] {
    repaintNow();
    int left = -1, right = -1;
    for(int x = 0; x < 200; x++) {
      bool ink = false;
      // Counts a column as text as soon as one of its pixels is not pure white, which is why the
      // label was given a white background. Without any such column both ends stay at -1.
      for(int y = 0; y < 30 && !ink; y++) ink = gui::pixel(hwnd, x, y) != RGB(255, 255, 255);
      if(ink && left < 0) left = x;
      if(ink) right = x;
    }
    return std::pair{left, right};
  };
  auto [left, leftEnd] = extent();
  ASSERT_GE(left, 0);
  EXPECT_LT(left, 3);
  int width = leftEnd - left;
  label.setAlignment({0.5f, 0.5f});
  auto centre = extent();
  // A text 20 wide in the 200 wide label should start at (200 - 20) / 2 = 90. The margin allows
  // for the blank edges of the letters.
  EXPECT_NEAR(centre.first, (200 - width) / 2, 3);
  label.setAlignment({1, 0.5f});
  auto right = extent();
  EXPECT_GT(right.second, 195);
  EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), 0x180);

  // Without a colour of its own the label shows its window's.
  window->setBackgroundColor({0, 128, 0});
  // An empty colour counts as not set. The pixel at 2, 2 is clear of the text, which now stands at
  // the right and half way down.
  label->setBackgroundColor({});
  repaintNow();
  EXPECT_EQ(rgb(gui::pixel(hwnd, 2, 2)), (std::vector<int>{0, 128, 0}));
}

TEST_F(Controls, FramePlacesItsBoxAndContent) {
  Frame frame;
  Canvas inside;
  frame->setText("Group");
  frame.append(inside);
  add(frame, {20, 30, 200, 100});
  HWND hwnd = show();
  RECT box;
  GetWindowRect(control(frame), &box);
  // GetWindowRect gives screen coordinates, while the widget geometry is relative to the window's
  // client area.
  MapWindowPoints(nullptr, hwnd, (POINT*)&box, 2);
  EXPECT_EQ(box.left, 20);
  // The native box reaches above the widget's geometry and is taller than it: at a scale of one it
  // starts at 27 and is 104 high.
  EXPECT_EQ(box.top, 30 - int(scaleY(3)));
  EXPECT_EQ(box.bottom - box.top, 100 + int(scaleY(4)));
  auto caption = native::textSize(((wFrame*)frame->peer())->hfont, "Group");
  // The content is inset by 5 on the left, right and bottom and by the caption's height at the
  // top. At a scale of one and a caption 15 high that is x 25, y 45, width 190, height 100 - 20 =
  // 80.
  EXPECT_EQ(inside->geometry(), Geometry(20 + scaleX(5), 30 + caption.height(), 200 - scaleX(10), 100 - (caption.height() + scaleY(5))));
  frame->setText("");
  // Setting the geometry again places the content anew. Without a caption the inset is 5 on all
  // sides, which gives 25, 35, 190 and 90 at a scale of one.
  frame->setGeometry({20, 30, 200, 100});
  EXPECT_EQ(inside->geometry(), Geometry(20 + scaleX(5), 30 + scaleY(5), 200 - scaleX(10), 100 - scaleY(10)));
}

TEST_F(Controls, SlidersPageByAnEighth) {
  HorizontalSlider slider;
  VerticalSlider vertical;
  add(slider, {10, 10, 200, 30});
  add(vertical, {250, 10, 30, 150});
  int changes = 0;
  slider->onChange([&] { changes++; });
  show();
  HWND hwnd = control(slider);
  // The page is the length divided by 8 and cut to a whole number, so 100 gives 12 and 7 gives 0.
  // The maximum is the length less one and stays at 0 for an empty slider.
  struct Case { uint32_t length; int page, maximum; } cases[] = {{100, 12, 99}, {8, 1, 7}, {7, 0, 6}, {1, 0, 0}, {0, 0, 0}};
  for(auto& c : cases) {
    slider.setLength(c.length);
    EXPECT_EQ(SendMessageW(hwnd, TBM_GETPAGESIZE, 0, 0), c.page) << c.length;
    EXPECT_EQ(SendMessageW(hwnd, TBM_GETRANGEMAX, 0, 0), c.maximum) << c.length;
  }
  EXPECT_TRUE(GetWindowLongW(control(vertical), GWL_STYLE) & TBS_VERT);
  slider.setLength(100).setPosition(10);
  // Moving the slider from code is not reported; just the user's Page Down below is, and it goes
  // from 10 to 10 + 12 = 22.
  EXPECT_EQ(changes, 0);
  SetFocus(hwnd);
  gui::tap(VK_NEXT);
  ASSERT_TRUE(pumpUntil([&] { return changes == 1; }));
  EXPECT_EQ(slider->position(), 22u);
}

TEST_F(Controls, ScrollBarsMoveByLinesAndEighths) {
  HorizontalScrollBar bar;
  VerticalScrollBar vertical;
  add(bar, {10, 10, 200, 18});
  add(vertical, {250, 10, 18, 150});
  bar->setLength(100);
  std::vector<uint32_t> reported;
  bar->onChange([&] { reported.push_back(bar->position()); });
  HWND hwnd = show();
  // Windows sends scroll requests to the bar's parent, with the bar's own handle in lParam.
  auto request = [&](WORD code) { SendMessageW(hwnd, WM_HSCROLL, code, (LPARAM)control(bar)); };
  request(SB_PAGERIGHT);
  request(SB_LINERIGHT);
  request(SB_PAGELEFT);
  request(SB_BOTTOM);
  request(SB_LINERIGHT);
  request(SB_THUMBPOSITION);
  request(SB_TOP);
  request(SB_LINELEFT);
  // The steps are 0 + 12 = 12, then 13, then 13 - 12 = 1, then the end at 99 and the start at 0.
  // The line step at 99, the thumb request and the line step at 0 do not move the bar, so eight
  // requests give five reports.
  EXPECT_EQ(reported, (std::vector<uint32_t>{12, 13, 1, 99, 0}));
  EXPECT_TRUE(GetWindowLongW(control(bar), GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongW(control(vertical), GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(bar->minimumSize(), Size(0, scaleY(18)));

  ProgressBar progress;
  add(progress, {10, 40, 200, 20});
  progress->setPosition(50);
  EXPECT_EQ(SendMessageW(control(progress), PBM_GETPOS, 0, 0), 50);
  progress->setPosition(150);
  // Positions above 100 are cut to 100.
  EXPECT_EQ(SendMessageW(control(progress), PBM_GETPOS, 0, 0), 100);
}

TEST_F(Controls, LineEditReportsTypingAndEnterOnly) {
  LineEdit edit;
  int changes = 0, activations = 0;
  std::string seen;
  edit->onChange([&] { changes++; seen = edit->text().data(); }).onActivate([&] { activations++; });
  add(edit, {10, 10, 200, 24});
  show();
  edit.setText("ab");
  EXPECT_EQ(changes, 0);
  SetFocus(control(edit));
  // Puts the caret behind both letters, so that the typed one makes abc.
  SendMessageW(control(edit), EM_SETSEL, 2, 2);
  gui::tap('C');
  ASSERT_TRUE(pumpUntil([&] { return changes == 1; }));
  EXPECT_EQ(seen, "abc");
  gui::tap(VK_RETURN);
  ASSERT_TRUE(pumpUntil([&] { return activations == 1; }));
  // Leaves time for a second activation, or for a change caused by Enter, before the counts are
  // compared.
  pumpFor(100);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(changes, 1);

  edit->setEditable(false);
  EXPECT_TRUE(GetWindowLongW(control(edit), GWL_STYLE) & ES_READONLY);
  auto blank = native::textSize(((wLineEdit*)edit->peer())->hfont, " ");
  edit.setText("");
  // An empty field is measured as if it held one blank, with 12 added to the width and 10 to the
  // height.
  EXPECT_EQ(edit->minimumSize(), Size(blank.width() + 12, blank.height() + 10));
  edit->setBackgroundColor({0, 0, 0, 255});
  EXPECT_NE(((wLineEdit*)edit->peer())->colors.brush, nullptr);
}

TEST_F(Controls, TextEditPastesWithCrLfAndLeavesTheClipboard) {
  TextEdit edit;
  add(edit, {10, 10, 250, 120});
  int changes = 0;
  edit->onChange([&] { changes++; });
  HWND hwnd = show();
  (void)hwnd;
  // The local name hides the fixture's helper, so the helper has to be written as
  // Controls::control from here on.
  HWND control = Controls::control(edit);
  auto putClipboard = [&](const wchar_t* text) {
    ASSERT_TRUE(OpenClipboard(control));
    EmptyClipboard();
    size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    // The clipboard wants movable memory and owns it once SetClipboardData has taken it, so it is
    // not freed here. The size includes the closing zero.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  };
  auto clipboard = [&] {
    std::wstring text;
    if(OpenClipboard(control)) {
      if(HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The handle still belongs to the clipboard: it is locked for the copy, unlocked and not
        // freed.
        text = (const wchar_t*)GlobalLock(data);
        GlobalUnlock(data);
      }
      CloseClipboard();
    }
    return text;
  };
  auto controlText = [&] {
    // One character more for the closing zero that GetWindowTextW writes; it is cut off again
    // afterwards.
    std::wstring text(GetWindowTextLengthW(control) + 1, L'\0');
    GetWindowTextW(control, text.data(), text.size());
    text.resize(text.size() - 1);
    return text;
  };

  edit.setText("x");
  EXPECT_EQ(changes, 0);
  SetFocus(control);
  SendMessageW(control, EM_SETSEL, 1, 1);
  // One lone line feed and one lone carriage return, since a native edit control breaks lines at
  // the pair of both.
  putClipboard(L"a\nb\rc");
  gui::control('V');
  ASSERT_TRUE(pumpUntil([&] { return changes > 0; }));
  pumpFor(100);
  EXPECT_EQ(controlText(), L"xa\r\nb\r\nc");
  EXPECT_EQ(clipboard(), L"a\nb\rc");
  // The same text has three forms: line end pairs in the control, the clipboard untouched, and
  // plain line feeds from the widget.
  EXPECT_STREQ(edit->text().data(), "xa\nb\nc");

  // The context menu's paste and Shift+Insert come as WM_PASTE.
  putClipboard(L"\r\nend");
  // Moves the caret to the start, so the paste goes in front of the x.
  SendMessageW(control, EM_SETSEL, 0, 0);
  SendMessageW(control, WM_PASTE, 0, 0);
  EXPECT_EQ(controlText(), L"\r\nendxa\r\nb\r\nc");
  EXPECT_EQ(clipboard(), L"\r\nend");

  // Control+A selects everything and goes no further.
  gui::control('A');
  pumpFor(150);
  DWORD start = 0, end = 0;
  SendMessageW(control, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, DWORD(controlText().size()));

  // A cursor beyond the end selects nothing there; switching the word wrap
  // keeps the text typed.
  edit->setTextCursor({100, 5});
  SendMessageW(Controls::control(edit), EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
  EXPECT_EQ(start, DWORD(controlText().size()));
  EXPECT_EQ(end, start);
  edit->setWordWrap(false);
  // An edit control's wrapping is settled when it is created, so the handle kept in control may be
  // out of date here and the helper is asked again.
  EXPECT_TRUE(GetWindowLongW(Controls::control(edit), GWL_STYLE) & WS_HSCROLL);
  EXPECT_STREQ(edit->text().data(), "\nendxa\nb\nc");
}

TEST_F(Controls, ComboAppendSelectionCases) {
  ComboButton combo;
  add(combo, {10, 10, 150, 24});
  show();
  HWND hwnd = control(combo);
  // The native selection and the items' own flags are read separately, because the cases below
  // include one where they differ.
  auto cursel = [&] { return int(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)); };
  auto flags = [&] {
    std::vector<int> result;
    for(auto& item : combo->items()) result.push_back(item->selected());
    return result;
  };
  molv::vector<ComboButtonItem> items;
  for(auto name : {"A", "B", "C"}) {
    items.append(ComboButtonItem().setText(name));
    combo.append(items.last());
  }
  // Three unselected items: the first is selected, natively and flagged.
  EXPECT_EQ(cursel(), 0);
  EXPECT_EQ(flags(), (std::vector<int>{1, 0, 0}));
  // A flagged item appended to a box with a selection takes the native one;
  // the earlier item keeps its flag.
  auto d = ComboButtonItem().setText("D");
  // Written straight into the state, so that append meets an item that is already flagged.
  d->state.selected = true;
  combo.append(d);
  EXPECT_EQ(cursel(), 3);
  EXPECT_EQ(flags(), (std::vector<int>{1, 0, 0, 1}));
  // Unlike append, setSelected clears the flags of all other items, which ends the double flag
  // from above.
  items[1].setSelected();
  EXPECT_EQ(cursel(), 1);
  EXPECT_EQ(flags(), (std::vector<int>{0, 1, 0, 0}));

  // Removing the selected item flags the entry the box shows.
  combo->remove(items[1]);
  EXPECT_EQ(cursel(), 0);
  EXPECT_EQ(flags(), (std::vector<int>{1, 0, 0}));
  EXPECT_TRUE(combo->selected() == items[0]);

  // Renaming keeps the selection; the user's choice flags and reports once.
  items[0].setText("AA");
  EXPECT_EQ(cursel(), 0);
  wchar_t text[8] = {};
  SendMessageW(hwnd, CB_GETLBTEXT, 0, (LPARAM)text);
  EXPECT_STREQ(text, L"AA");
  int changes = 0;
  combo->onChange([&] { changes++; });
  SetFocus(hwnd);
  gui::tap(VK_DOWN);
  ASSERT_TRUE(pumpUntil([&] { return changes == 1; }));
  // Gives a second report of the same choice the time to arrive.
  pumpFor(100);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(flags(), (std::vector<int>{0, 1, 0}));

  // The box keeps its height with its bottom on the geometry's bottom.
  RECT rc;
  GetWindowRect(hwnd, &rc);
  MapWindowPoints(nullptr, (HWND)window->handle(), (POINT*)&rc, 2);
  EXPECT_EQ(rc.bottom, 34);
  // Its width is the longest entry's and the frame and arrow the control
  // lays out, with the shown entry's inset.
  auto peer = (wComboButton*)combo->peer();
  // The other entries, C and D, are narrower than AA.
  auto widest = native::textSize(peer->hfont, "AA").width();
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetComboBoxInfo(hwnd, &info));
  // The frame and arrow are what the control's width has beyond the shown entry's. If that entry
  // were 126 wide in the box of 150, the extra would be 24, plus the scaled 8.
  float chrome = float((rc.right - rc.left) - (info.rcItem.right - info.rcItem.left)) + scaleX(8);
  EXPECT_EQ(combo->minimumSize().width(), std::trunc(widest) + chrome);
  combo->reset();
  EXPECT_EQ(SendMessageW(hwnd, CB_GETCOUNT, 0, 0), 0);
}

namespace {

// Ways of closing an open list without choosing from it, after the pointer
// or the arrow keys went over another entry.
enum class Passing { Pointer, ArrowKey };
enum class Closing { Escape, ClickElsewhere };

struct Cancel {
  const char* name;
  Passing passing;
  Closing closing;
};

// googletest finds this through the type of its argument and prints the case's name where it would
// otherwise show raw bytes.
auto PrintTo(const Cancel& cancel, std::ostream* out) -> void { *out << cancel.name; }

// Takes WithParamInterface and not TestWithParam, because Controls already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
struct ComboCancel : Controls, ::testing::WithParamInterface<Cancel> {};

}

// The list closes and nothing else: the window that Escape closes stays, the
// box shows the entry it showed before, and a change the arrows reported is
// taken back. Escape with the list up then closes the window.
TEST_P(ComboCancel, ClosingTheListWithoutAChoiceKeepsTheWindowAndTheValue) {
  ComboButton combo;
  add(combo, {10, 10, 150, 24});
  molv::vector<ComboButtonItem> items;
  for(auto name : {"1", "2", "3", "4", "5", "6"}) {
    items.append(ComboButtonItem().setText(name));
    combo.append(items.last());
  }
  // The second entry, offset 1 with the text 2, is the value that has to survive.
  items[1].setSelected();
  std::vector<int> changes;
  combo->onChange([&] { changes.push_back(int(combo->selected()->offset())); });
  int closes = 0;
  window->setDismissable(true);
  // The handler counts and hides the window, so an Escape that gets past the list shows both in
  // closes and in the window's visibility.
  window->onClose([&] { closes++; window->setVisible(false); });
  HWND hwnd = show();
  HWND box = control(combo);
  auto dropped = [&] { return SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) != 0; };
  auto shownText = [&] {
    wchar_t text[8] = {};
    GetWindowTextW(box, text, 8);
    return std::wstring(text);
  };

  RECT r{};
  GetWindowRect(box, &r);
  clickOnScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  ASSERT_TRUE(pumpUntil(dropped)) << "the list did not drop down";
  // The open list is a window of its own, and its handle is needed to find an entry on the screen
  // and to ask which one is marked.
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetComboBoxInfo(box, &info));
  auto cursel = [&] { return int(SendMessageW(box, CB_GETCURSEL, 0, 0)); };
  if(GetParam().passing == Passing::Pointer) {
    RECT item{};
    SendMessageW(info.hwndList, LB_GETITEMRECT, 4, (LPARAM)&item);
    POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(info.hwndList, &p);
    // Goes one pixel beside the spot first, so that the second call is a real move even if the
    // pointer was already there.
    SetCursorPos(p.x - 1, p.y);
    pumpFor(50);
    SetCursorPos(p.x, p.y);
    // The mark is read from the list, as passing over an entry with the pointer does not yet
    // choose it for the box.
    ASSERT_TRUE(pumpUntil([&] { return SendMessageW(info.hwndList, LB_GETCURSEL, 0, 0) == 4; }))
      << "the pointer did not mark the fifth entry";
  } else {
    // Two steps down from entry 1 lead to entry 3. Unlike the pointer, the arrow keys move the
    // box's own choice while the list is open, so there is a change to take back.
    gui::tap(VK_DOWN);
    gui::tap(VK_DOWN);
    ASSERT_TRUE(pumpUntil([&] { return cursel() == 3; })) << "the arrows did not move the choice";
  }
  ASSERT_TRUE(dropped());

  if(GetParam().closing == Closing::Escape) {
    gui::tap(VK_ESCAPE);
  } else {
    // An empty spot low in the window, clear of the list.
    POINT p{300, 190};
    ClientToScreen(hwnd, &p);
    clickOnScreen(p);
  }
  ASSERT_TRUE(pumpUntil([&] { return !dropped(); })) << "the list stayed down";
  // Leaves time for a late close or change before checking that there was none.
  pumpFor(200);
  EXPECT_EQ(closes, 0) << "the window closed with its list";
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(cursel(), 1);
  EXPECT_EQ(shownText(), L"2");
  EXPECT_EQ(combo->selected()->offset(), 1u);
  // What the arrows reported is reported back.
  if(!changes.empty()) {
    // The last report has to name the first value again. Passing with the pointer need not report
    // anything, hence the condition.
    EXPECT_EQ(changes.back(), 1);
  }

  // With the list up, Escape closes the window.
  SetFocus(box);
  gui::tap(VK_ESCAPE);
  EXPECT_TRUE(pumpUntil([&] { return closes == 1; })) << "Escape no longer closes the window";
}

// Covers each way of passing with each way of closing. The names become part of the test names, so
// they must differ and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Combo, ComboCancel,
                         ::testing::Values(Cancel{"PointerThenEscape", Passing::Pointer, Closing::Escape},
                                           Cancel{"PointerThenClickElsewhere", Passing::Pointer, Closing::ClickElsewhere},
                                           Cancel{"ArrowsThenEscape", Passing::ArrowKey, Closing::Escape},
                                           Cancel{"ArrowsThenClickElsewhere", Passing::ArrowKey, Closing::ClickElsewhere}),
                         [](const auto& info) { return std::string(info.param.name); });
