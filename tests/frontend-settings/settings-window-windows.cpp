// The settings window as the program builds it, in this process, with the
// GDI video driver and the "None" audio and input drivers: each page is
// opened, its controls are changed through the messages Windows sends for
// a user's action, and the settings and core options that result are read
// back. Each case builds the window anew from the settings it sets up.

#include <gtest/gtest.h>

#include <molv/path.hpp>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <frontend/presentation/recent-games.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <frontend/presentation/main-window.hpp>
#include <frontend/presentation/presentation-windows.hpp>
#include <frontend/settings/settings-utilities.hpp>
#include <frontend/settings/settings-window.hpp>
#include <halvex/windows/windows-peers.hpp>
#include <shellkit/localisation.hpp>
#include "../support/test-files.hpp"
#include "../support/window-program.hpp"
#include "visible-pages.hpp"

namespace {

using testfiles::temporaryFolder;
using testfiles::readFile;

// Drives the settings window with window messages and checks what its controls show, what the
// global settings hold and, where a setting has an effect at once, what the core, the mixer or the
// palette received. The program starts once for the suite; before each case the game is closed, a
// saved copy of the settings is restored and the window is built anew. A case that needs other
// starting values sets them and calls rebuild. The tests run on the window's own thread, so a
// modal box has to be answered from the helper thread of Answer, and posted messages take effect
// only while pump runs.
auto hwndOf(const halvex::Sizable& widget) -> HWND {
  return widget->peer() ? (HWND)((halvex::pWidget*)widget->peer())->handle() : nullptr;
}

// Copies by pointer and length, so that results compare with plain literals and print readably
// when a check fails.
auto text(const molv::string& value) -> std::string { return std::string(value.data(), value.size()); }

// The user's actions, as the controls report them to the window.
auto click(const halvex::Sizable& control) -> void { SendMessageW(hwndOf(control), BM_CLICK, 0, 0); }
// SendMessageW returns after the control has handled the key, so a caller can read the changed
// setting on its next line without pumping messages.
auto key(const halvex::Sizable& control, WPARAM code) -> void {
  SendMessageW(hwndOf(control), WM_KEYDOWN, code, 0);
  SendMessageW(hwndOf(control), WM_KEYUP, code, 0);
}
auto choose(const halvex::ComboButton& list, int index) -> void {
  HWND combo = hwndOf(list);
  // CB_SETCURSEL moves the selection without a CBN_SELCHANGE, so that notification is sent to the
  // parent by hand. Without it the page would not learn of the choice.
  SendMessageW(combo, CB_SETCURSEL, index, 0);
  SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), (LPARAM)combo);
}
// Reads the entries from the toolkit's list, while comboSelection asks the native control. Tests
// that index one with the other rely on both keeping the same order.
auto comboTexts(const halvex::ComboButton& list) -> std::vector<std::string> {
  std::vector<std::string> texts;
  for(auto& item : list->items()) texts.push_back(text(item->text()));
  return texts;
}
// CB_GETCURSEL gives -1 when the box has no selection.
auto comboSelection(const halvex::ComboButton& list) -> int {
  return int(SendMessageW(hwndOf(list), CB_GETCURSEL, 0, 0));
}
// Asks the native control and not the toolkit's stored state, so a box drawn differently from what
// the toolkit believes is noticed.
auto nativeChecked(const halvex::Sizable& box) -> bool {
  return SendMessageW(hwndOf(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Answers the next message box of the UI thread from a helper thread, as a
// user would, and keeps its text; a box that never comes is noted.
struct Answer {
  // The search starts at once, so an Answer must be constructed before the action that opens the
  // box: that action does not return while the box is open. With the default of 200 waits of 25 ms
  // it looks for about five seconds. The button is the command the dialog is closed with, and
  // before runs while the dialog is still open.
  Answer(DWORD thread, int button, std::function<void(HWND)> before = {}, int waits = 200)
  : worker([this, thread, button, before, waits] {
      for(int tries = 0; tries < waits && !dialog; tries++) {
        Sleep(25);
        // Only windows of the given thread are looked at, so a dialog belonging to another thread
        // or program is not answered.
        EnumThreadWindows(thread, find, (LPARAM)this);
      }
      // No box came in time. The handle stays null, and that is what a test checks to tell the two
      // outcomes apart.
      if(!dialog) return;
      // The text is read before the button is posted, because the dialog's controls are gone once
      // it closes.
      EnumChildWindows(dialog, readText, (LPARAM)this);
      if(before) before(dialog);
      // Posted and not sent, so the helper thread does not wait while the UI thread closes the
      // dialog.
      PostMessageW(dialog, WM_COMMAND, button, 0);
    }) {}
  // Destroying a std::thread that is still joinable ends the process, so the join also happens
  // when a failed assertion leaves the test early.
  ~Answer() { finish(); }
  // Has to be called before the message is read: it is a plain string filled by the helper thread,
  // and the join is what makes it complete. A second call, such as the destructor's, finds nothing
  // to join.
  auto finish() -> void {
    if(worker.joinable()) worker.join();
  }
  static auto CALLBACK find(HWND window, LPARAM data) -> BOOL {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // #32770 is the window class of the system's dialogs, message boxes included. A dialog that is
    // not yet visible is passed over and found by a later try.
    if(std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    ((Answer*)data)->dialog = window;
    // FALSE ends the enumeration, so the first match is kept.
    return FALSE;
  }
  // Joins the text of the Static children in the order they are enumerated; the class test keeps
  // button captions out of the message. A text of more than 1023 characters is cut to fit the
  // buffer.
  static auto CALLBACK readText(HWND window, LPARAM data) -> BOOL {
    wchar_t name[64] = {}, line[1024] = {};
    GetClassNameW(window, name, 64);
    GetWindowTextW(window, line, 1024);
    if(std::wstring(name) == L"Static") ((Answer*)data)->message += line;
    return TRUE;
  }
  std::atomic<HWND> dialog{nullptr};
  std::wstring message;
  // Declared last on purpose: members are constructed in the order of declaration, and the thread
  // starts using the handle and the message as soon as it exists.
  std::thread worker;
};

// What the cases share is static, because the suite's set-up is static and runs once, before the
// first of them.
struct SettingsWindowRun : ::testing::Test {
  static inline Presentation* presentation = nullptr;
  static inline std::string settingsPath;

  static auto SetUpTestSuite() -> void {
    settingsPath = temporaryFolder() + "tarquil-settings-window-test.qel";
    // The program builds the settings window too.
    presentation = windowprogram::start(settingsPath, "None", [] {
      // States and saves go to a temporary folder, so the cases that load a game do not write
      // among the user's own files. A file named after the test game is deleted first, so none is
      // left from an earlier run.
      auto states = temporaryFolder() + "tarquil-settings-window-states/";
      CreateDirectoryA(states.c_str(), nullptr);
      DeleteFileA((states + "Mode1Png.vkz").c_str());
      settings.path.states = states.c_str();
      settings.path.saves = states.c_str();
      // Copied after the folders are set, so each case that starts from this copy keeps the
      // temporary ones.
      defaults = settings;
    });
  }

  // Sets the stored names only and loads nothing. It is for a case that has filled the settings
  // from the document again and needs the suite's driver names back before it rebuilds the window.
  static auto useDrivers() -> void {
    settings.video.driver = "GDI";
    settings.audio.driver = "None";
    settings.input.driver = "None";
  }

  static inline Settings defaults;

  // Every case starts from the same settings and a window built from them,
  // as the program's start builds it; the drivers' sections are filled.
  auto SetUp() -> void override {
    // The game goes first, so that closing it still runs under the settings of the case that
    // opened it.
    closeGame();
    // The file's location is carried across the copy, so the program keeps writing to the file it
    // uses now, whatever the saved copy holds.
    auto location = settings.location;
    settings = defaults;
    settings.location = location;
    rebuild();
  }

  // The pages take their starting values when they are created, so a case that changes settings
  // directly calls this afterwards to see them in the window.
  static auto rebuild() -> void {
    destroySettingsWindow();
    buildSettingsWindow();
    settingsWindow.create(program, presentation->window);
    // These fill sections of a window that exists, so they come after create.
    settingsWindow.drivers.videoDriverChanged();
    settingsWindow.drivers.audioDriverChanged();
    settingsWindow.drivers.inputDriverChanged();
  }

  static auto closeGame() -> void {
    if(program.emulator->loaded()) program.closeGame();
  }

  auto window() -> HWND { return (HWND)settingsWindow.window->handle(); }
  // The tests run on the thread that built the window, and its message boxes open there too, so
  // this is the thread an Answer has to search.
  auto uiThread() -> DWORD { return GetCurrentThreadId(); }
  auto title() -> std::wstring {
    wchar_t line[256] = {};
    GetWindowTextW(window(), line, 256);
    return line;
  }
  // Handles messages for the whole time given, even when the queue is empty, so that posted
  // messages and what follows from them are done before the next check.
  auto pump(int milliseconds) -> void {
    for(auto end = GetTickCount() + milliseconds; GetTickCount() < DWORD(end);) halvex::Application::processEvents();
  }
  auto openGame() -> void {
    molv::string path{"Z:", TARQUIL_TESTDATA, "/snes/homebrew/Mode1Png.sfc"};
    // The queue is filled before openGame is called, in the form that a file dropped on the
    // program gives it.
    program.gameQueue = RecentGames::droppedQueue({path});
    program.openGame();
    ASSERT_TRUE(program.emulator->loaded());
  }
  auto visiblePages() -> std::vector<int> { return visibleSettingsPages(); }
  // Reads a settings key the way the next start reads it: from the file.
  auto savedValue(const char* path) -> std::string {
    // Saves first, so the result tells what a save would keep, not whether one had already
    // happened. Tests that ask whether an action saved by itself read the file directly instead.
    EXPECT_TRUE(settings.save());
    molv::Markup::Node root;
    molv::string contents = readFile(settingsPath).c_str();
    molv::qel::parseDocument(root, contents, " ");
    return text(root[path].text());
  }
};

TEST_F(SettingsWindowRun, TheWindowIsScaledByTheScreensDpiFactor) {
  settingsWindow.show(SettingsWindow::Video);
  // The client area above the status bar.
  RECT client{}, status{};
  GetClientRect(window(), &client);
  HWND bar = FindWindowExW(window(), nullptr, STATUSCLASSNAMEW, nullptr);
  ASSERT_TRUE(bar);
  GetWindowRect(bar, &status);
  // The client rectangle includes the status bar, so the bar's height is taken off before the
  // comparison with the page area.
  int width = client.right, height = client.bottom - (status.bottom - status.top);
  double factor = halvex::dpiFactor(halvex::Monitor::dpi().y());
  // The conversion to int drops any fraction. At a factor of 1.5 the sizes are 750 * 1.5 = 1125
  // and 400 * 1.5 = 600, the numbers expected below.
  EXPECT_EQ(width, int(750 * factor));
  EXPECT_EQ(height, int(400 * factor));
  // A prefix with 144 pixels per inch asks for the 1.5 factor.
  if(auto expected = std::getenv("TARQUIL_EXPECT_DPI")) {
    EXPECT_EQ(halvex::Monitor::dpi().x(), float(std::atoi(expected)));
    EXPECT_EQ(width, 1125);
    EXPECT_EQ(height, 600);
  }
  // Left edge and bottom edge of the work area, frame included.
  RECT frame{}, work{};
  GetWindowRect(window(), &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(frame.left, work.left);
  EXPECT_EQ(frame.bottom, work.bottom);
}

TEST_F(SettingsWindowRun, ShowOpensOnePageWithItsTitleAndKeepsTheListsSelectionForHome) {
  const wchar_t* titles[] = {L"Video", L"Audio", L"Input", L"Hotkeys", L"Hotkeys (built-in)", L"Paths",
                             L"Emulator", L"Enhancements", L"Compatibility", L"Drivers"};
  for(int n = 0; n < SettingsWindow::PageCount; n++) {
    settingsWindow.show(n);
    EXPECT_EQ(title(), std::wstring(titles[n]) + L" \u2190 Settings") << n;
    EXPECT_EQ(visiblePages(), std::vector<int>{n});
    // Searching from -1 begins at the first row, so this gives the topmost selected row, or -1 if
    // there is none.
    EXPECT_EQ(ListView_GetNextItem(hwndOf(settingsWindow.pageList), -1, LVNI_SELECTED), n);
    EXPECT_TRUE(IsWindowVisible(window()));
  }
  settingsWindow.show(SettingsWindow::Home);
  EXPECT_EQ(title(), L"Settings");
  EXPECT_EQ(visiblePages(), std::vector<int>{-1});
  // Home selects no row and clears none, so the last row the loop opened is still selected.
  EXPECT_EQ(ListView_GetNextItem(hwndOf(settingsWindow.pageList), -1, LVNI_SELECTED), 9);
  // Beyond the list: no page, the title stays.
  settingsWindow.show(SettingsWindow::Audio);
  // 10 is one past the last page. -2 is used for the low side because -1 is what the visible pages
  // report for Home.
  for(int index : {10, -2}) {
    settingsWindow.show(index);
    EXPECT_EQ(title(), L"Audio \u2190 Settings");
    EXPECT_TRUE(visiblePages().empty());
  }
}

TEST_F(SettingsWindowRun, ChoosingInTheListShowsThePageAndClearingItShowsHome) {
  settingsWindow.show(SettingsWindow::Home);
  HWND list = hwndOf(settingsWindow.pageList);
  LVITEMW item{};
  // Only the bits named in the mask are changed; the same mask serves below to clear what is set
  // here.
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, 7, (LPARAM)&item);
  // The list's change is given time in the message loop, since the page need not have followed by
  // the time the message returns.
  pump(100);
  EXPECT_EQ(visiblePages(), std::vector<int>{7});
  EXPECT_EQ(title(), L"Enhancements \u2190 Settings");
  item.state = 0;
  // An index of -1 applies the state to all rows, so the selection is cleared without knowing
  // which row holds it.
  SendMessageW(list, LVM_SETITEMSTATE, -1, (LPARAM)&item);
  pump(100);
  EXPECT_EQ(visiblePages(), std::vector<int>{-1});
  EXPECT_EQ(title(), L"Settings");
  // Closing only hides the window; the page stays chosen.
  settingsWindow.show(SettingsWindow::Paths);
  SendMessageW(window(), WM_CLOSE, 0, 0);
  pump(50);
  EXPECT_FALSE(IsWindowVisible(window()));
  // 5 is the Paths page, counted from 0 in the list of titles.
  EXPECT_EQ(visiblePages(), std::vector<int>{5});
  // Escape closes it too, unless a page has turned that off.
  for(bool dismissable : {false, true}) {
    settingsWindow.show(SettingsWindow::Paths);
    settingsWindow.window->setDismissable(dismissable);
    // Posted, so that the key passes through the message loop like a typed one. Sent directly, it
    // would reach the list's window procedure without going through the loop.
    PostMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0);
    pump(100);
    // The first round leaves the window open and the second closes it, so it is visible exactly
    // when it is not dismissable.
    EXPECT_EQ(IsWindowVisible(window()), !dismissable) << dismissable;
  }
}

TEST_F(SettingsWindowRun, VideoSlidersStoreTheirPercentagesAndRebuildThePalette) {
  auto& page = settingsWindow.video;
  settingsWindow.show(SettingsWindow::Video);
  EXPECT_EQ(text(page.luminance.value->text()), "100%");
  EXPECT_EQ(text(page.saturation.value->text()), "100%");
  EXPECT_EQ(text(page.gamma.value->text()), "150%");
  // The gamma slider counts from a base of 100: position 50 stands for 150%, and its two ends for
  // 100% and 200%. Saturation has no such base, so its position is the percentage itself.
  EXPECT_EQ(SendMessageW(hwndOf(page.gamma.slider), TBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(SendMessageW(hwndOf(page.saturation.slider), TBM_GETRANGEMAX, 0, 0), 200);
  EXPECT_EQ(text(page.luminance.name->text()), "Luminance:");

  key(page.gamma.slider, VK_HOME);
  EXPECT_EQ(settings.video.gamma, 100u);
  EXPECT_EQ(text(page.gamma.value->text()), "100%");
  key(page.gamma.slider, VK_END);
  EXPECT_EQ(settings.video.gamma, 200u);
  EXPECT_EQ(text(page.gamma.value->text()), "200%");

  // Pure red turns grey without saturation, at once.
  uint32_t red = program.palette[0x001f];
  key(page.saturation.slider, VK_HOME);
  EXPECT_EQ(settings.video.saturation, 0u);
  uint32_t grey = program.palette[0x001f];
  EXPECT_NE(grey, red);
  // Grey has equal channels, so bits 16 to 23 must match bits 0 to 7; without saturation the
  // difference between them is gone.
  EXPECT_EQ(grey >> 16 & 0xff, grey & 0xff);
  EXPECT_EQ(savedValue("Video/Saturation"), "0");
}

TEST_F(SettingsWindowRun, VideoBoxesStoreAndSnowHidesTheIdlePicture) {
  auto& page = settingsWindow.video;
  settingsWindow.show(SettingsWindow::Video);
  // The suite starts with dimming on and snow off, so the first click on each box turns it to the
  // opposite.
  EXPECT_TRUE(nativeChecked(page.dimmingOption));
  click(page.dimmingOption);
  EXPECT_FALSE(settings.video.dimming);
  auto& idle = presentation->window.idleColumn;
  EXPECT_TRUE(idle->visible());
  click(page.snowOption);
  EXPECT_TRUE(settings.video.snow);
  EXPECT_FALSE(idle->visible());
  click(page.snowOption);
  EXPECT_FALSE(settings.video.snow);
  EXPECT_TRUE(idle->visible());
}

TEST_F(SettingsWindowRun, AudioSlidersShowTheSkewSignedAndDriveTheMixer) {
  auto& page = settingsWindow.audio;
  settingsWindow.show(SettingsWindow::Audio);
  EXPECT_EQ(text(page.skew.value->text()), "0");
  EXPECT_EQ(text(page.volume.value->text()), "100%");
  EXPECT_EQ(text(page.balance.value->text()), "50%");
  // The slider cannot go below zero, so the skew is its position less 5000: position 5000 is a
  // skew of 0, and position 0 is -5000.
  EXPECT_EQ(SendMessageW(hwndOf(page.skew.slider), TBM_GETPOS, 0, 0), 5000);
  EXPECT_FALSE(text(page.skew.name->toolTip()).empty());

  // With the "None" driver the skew is stored and shown, nothing more.
  double rate = program.mixer->frequency;
  key(page.skew.slider, VK_RIGHT);
  EXPECT_EQ(settings.audio.skew, 1);
  // A positive skew is shown with its sign, while zero has none.
  EXPECT_EQ(text(page.skew.value->text()), "+1");
  key(page.skew.slider, VK_LEFT);
  key(page.skew.slider, VK_LEFT);
  // Two steps to the left from +1 pass through zero and end at -1.
  EXPECT_EQ(settings.audio.skew, -1);
  EXPECT_EQ(text(page.skew.value->text()), "-1");
  key(page.skew.slider, VK_HOME);
  EXPECT_EQ(settings.audio.skew, -5000);
  EXPECT_EQ(text(page.skew.value->text()), "-5000");
  EXPECT_EQ(program.mixer->frequency, rate);

  key(page.volume.slider, VK_END);
  EXPECT_EQ(settings.audio.volume, 200u);
  EXPECT_EQ(text(page.volume.value->text()), "200%");
  // The mixer takes a factor and not a percentage: 200 / 100 = 2.0.
  EXPECT_DOUBLE_EQ(program.mixer->volume, 2.0);
  key(page.balance.slider, VK_HOME);
  // The stored balance runs from 0 to 100 and the mixer's from -1 to 1 around the middle value of
  // 50: (0 - 50) / 50 = -1 and (100 - 50) / 50 = 1.
  EXPECT_DOUBLE_EQ(program.mixer->balance, -1.0);
  key(page.balance.slider, VK_END);
  EXPECT_DOUBLE_EQ(program.mixer->balance, 1.0);
  click(page.muteUnfocusedOption);
  EXPECT_TRUE(settings.audio.muteUnfocused);
}

// Values beyond a slider's range, read from the settings document through
// the binding that reads the file, before any clamping.
TEST_F(SettingsWindowRun, SliderCreationPushesOnlyValuesTheSliderCanStandFor) {
  // The values are text, as a settings file holds them. They lie above the range, below it, or,
  // like 4000000000, beyond what a signed 32-bit number can hold.
  struct Case {
    const char* key;
    const char* stored;
  };
  const Case cases[] = {
    {"Emulator/Hack/CPU/Overclock", "5000"}, {"Emulator/Hack/SA1/Overclock", "7"},
    {"Emulator/Hack/SuperFX/Overclock", "50"}, {"Audio/Volume", "100000"}, {"Audio/Balance", "4000000000"},
    {"Audio/Skew", "-99999"}, {"Video/Gamma", "50"}, {"Video/Luminance", "300"},
  };
  for(auto& c : cases) settings.document(c.key)->value = c.stored;
  // Takes the texts from the document into the typed settings; until this call the assignments
  // above have changed only the document.
  settings.process(true);
  // Comes after the document has been read, because that reading may replace the driver names too.
  useDrivers();
  rebuild();
  auto& hack = settings.emulator.hack;
  auto& enhancements = settingsWindow.enhancements;
  // The overclock sliders count from 100%, so the limit of 400% is position 400 - 100 = 300. The
  // stored 5000 is replaced by that limit in the settings and in the core.
  EXPECT_EQ(enhancements.cpu.slider->position(), 300u);
  EXPECT_EQ(hack.cpu.overclock, 400u);
  EXPECT_EQ(text(program.emulator->configuration("Hacks/CPU/Overclock")), "400");
  // 7 is below the base of 100, so the slider goes to its lowest position and the setting becomes
  // 100.
  EXPECT_EQ(enhancements.sa1.slider->position(), 0u);
  EXPECT_EQ(hack.sa1.overclock, 100u);
  EXPECT_EQ(text(program.emulator->configuration("Hacks/SA1/Overclock")), "100");
  // Below the base the step count is negative, not a wrapped huge position.
  EXPECT_EQ(enhancements.superFX.slider->position(), 0u);
  EXPECT_EQ(hack.superFX.overclock, 100u);
  EXPECT_EQ(text(program.emulator->configuration("Hacks/SuperFX/Overclock")), "100");
  // Each value ends at the limit it passed: 100000 becomes 200, the huge balance 100, and the skew
  // -5000.
  EXPECT_EQ(settings.audio.volume, 200u);
  EXPECT_DOUBLE_EQ(program.mixer->volume, 2.0);
  EXPECT_EQ(settings.audio.balance, 100u);
  EXPECT_EQ(settings.audio.skew, -5000);
  EXPECT_EQ(settingsWindow.video.gamma.slider->position(), 0u);
  // Gamma is the one raised here: 50 lies under its base of 100. Luminance is lowered, from 300 to
  // 100.
  EXPECT_EQ(settings.video.gamma, 100u);
  EXPECT_EQ(settings.video.luminance, 100u);
}

TEST_F(SettingsWindowRun, SuperFXStepsByFiveAndAStoredOddValueRoundsDown) {
  settings.emulator.hack.superFX.overclock = 103;
  settings.emulator.hack.cpu.overclock = 400;
  rebuild();
  auto& page = settingsWindow.enhancements;
  // (103 - 100) / 5 is 0 in whole steps, so the slider stands at the base and the setting follows
  // it, merely by building the window.
  EXPECT_EQ(settings.emulator.hack.superFX.overclock, 100u);
  EXPECT_EQ(text(page.cpu.value->text()), "400%");
  settingsWindow.show(SettingsWindow::Enhancements);
  key(page.superFX.slider, VK_RIGHT);
  EXPECT_EQ(settings.emulator.hack.superFX.overclock, 105u);
  key(page.superFX.slider, VK_END);
  // The far end is 140 steps from the base: 100 + 140 * 5 = 800.
  EXPECT_EQ(settings.emulator.hack.superFX.overclock, 800u);
  EXPECT_EQ(text(page.superFX.value->text()), "800%");
  EXPECT_EQ(text(program.emulator->configuration("Hacks/SuperFX/Overclock")), "800");
}

TEST_F(SettingsWindowRun, EnhancementControlsStoreAndPushTheirCoreOptions) {
  auto& page = settingsWindow.enhancements;
  settingsWindow.show(SettingsWindow::Enhancements);
  EXPECT_EQ(comboTexts(page.hdMode7ScaleList),
            (std::vector<std::string>{"240p", "480p", "720p", "960p", "1200p", "1440p", "1680p", "1920p"}));
  choose(page.hdMode7ScaleList, 2);
  // The scale is the item's index plus one, and the label is 240 times the scale: item 2 is scale
  // 3, shown as 720p.
  EXPECT_EQ(settings.emulator.hack.ppu.mode7.scale, 3u);
  EXPECT_EQ(text(program.emulator->configuration("Hacks/PPU/Mode7/Scale")), "3");

  click(page.supersampleBox);
  EXPECT_TRUE(settings.emulator.hack.ppu.mode7.supersample);
  EXPECT_EQ(text(program.emulator->configuration("Hacks/PPU/Mode7/Supersample")), "true");
  click(page.cubicBox);
  EXPECT_EQ(text(program.emulator->configuration("Hacks/DSP/Cubic")), "true");
  // Stored only: the running game keeps what it has.
  auto hotfixes = program.emulator->configuration("Hacks/Hotfixes");
  click(page.hotfixesBox);
  EXPECT_FALSE(settings.emulator.hack.hotfixes);
  // Compared with the value read before the click, so the check holds whatever the core started
  // with.
  EXPECT_EQ(program.emulator->configuration("Hacks/Hotfixes"), hotfixes);

  // Without the fast PPU its options are greyed out and keep their values.
  click(page.ppuFastBox);
  EXPECT_FALSE(settings.emulator.hack.ppu.fast);
  for(auto* control : std::initializer_list<halvex::Sizable*>{&page.deinterlaceBox, &page.spriteLimitBox,
                                                              &page.hdMode7ScaleList, &page.perspectiveBox,
                                                              &page.supersampleBox, &page.mosaicBox})
    EXPECT_FALSE(IsWindowEnabled(hwndOf(*control)));
  // Ticked earlier in this test; the greying must not clear it, or the choice would be lost when
  // the fast PPU comes back.
  EXPECT_TRUE(settings.emulator.hack.ppu.mode7.supersample);
  click(page.ppuFastBox);
  EXPECT_TRUE(IsWindowEnabled(hwndOf(page.mosaicBox)));

  EXPECT_TRUE(nativeChecked(page.runAheadOff));
  click(page.runAhead2);
  EXPECT_EQ(settings.emulator.runAhead.frames, 2u);
  EXPECT_EQ(text(page.runAhead2->text()), "Two frames");
  EXPECT_EQ(text(page.runAhead1->text()), "One frame");
  EXPECT_EQ(savedValue("Emulator/RunAhead/Frames"), "2");
}

// The hotkeys reach the same widgets a click does: the Mute Audio item,
// the Supersampling box, the HD Mode 7 scale list and the cheat editor's
// Enable box.
TEST_F(SettingsWindowRun, HotkeysFlipTheWindowsOwnWidgets) {
  auto& page = settingsWindow.enhancements;
  EXPECT_EQ(presentation->hdMode7Count(), 8);
  presentation->selectHDMode7(2);
  EXPECT_EQ(presentation->hdMode7Index(), 2);
  // The host's index, the list's selection, the setting and the core's option are all checked,
  // since a hotkey that changed only some of them would leave the window wrong.
  EXPECT_EQ(page.hdMode7ScaleList->selected()->offset(), 2);
  EXPECT_EQ(settings.emulator.hack.ppu.mode7.scale, 3u);
  EXPECT_EQ(text(program.emulator->configuration("Hacks/PPU/Mode7/Scale")), "3");
  // With eight items 8 is one past the last, and -1 lies before the first. Both calls are ignored,
  // so the scale stays at 3.
  presentation->selectHDMode7(8);
  presentation->selectHDMode7(-1);
  EXPECT_EQ(settings.emulator.hack.ppu.mode7.scale, 3u);

  bool before = settings.emulator.hack.ppu.mode7.supersample;
  presentation->setChecked(HotkeyHost::Check::Supersampling, !before);
  EXPECT_EQ(presentation->checked(HotkeyHost::Check::Supersampling), !before);
  EXPECT_EQ(page.supersampleBox->checked(), !before);
  EXPECT_EQ(settings.emulator.hack.ppu.mode7.supersample, !before);

  presentation->setChecked(HotkeyHost::Check::MuteAudio, true);
  EXPECT_TRUE(presentation->checked(HotkeyHost::Check::MuteAudio));
  EXPECT_TRUE(settings.audio.mute);
  // Only the bit of value 2 is tested, the one that follows the Mute Audio item; other bits of the
  // same number do not affect the check.
  EXPECT_TRUE(program.mute & 2);
  presentation->setChecked(HotkeyHost::Check::MuteAudio, false);
  EXPECT_FALSE(settings.audio.mute);
  EXPECT_FALSE(program.mute & 2);

  bool cheats = presentation->checked(HotkeyHost::Check::CheatCodes);
  EXPECT_EQ(cheats, settings.emulator.cheats.enable);
  presentation->setChecked(HotkeyHost::Check::CheatCodes, !cheats);
  EXPECT_EQ(presentation->checked(HotkeyHost::Check::CheatCodes), !cheats);
  EXPECT_EQ(settings.emulator.cheats.enable, !cheats);
  // Put back by hand. SetUp restores the setting, but rebuild makes only the settings window again
  // and does not touch the cheat editor's box.
  presentation->setChecked(HotkeyHost::Check::CheatCodes, cheats);
  EXPECT_EQ(settings.emulator.cheats.enable, cheats);
}

TEST_F(SettingsWindowRun, EnhancementChoicesOutsideTheirRangeSelectNothingAndStoreNothing) {
  settings.emulator.runAhead.frames = 7;
  // Scale 9 would be item 8, one past the last of the eight, so the list falls back to its first
  // item while the setting keeps the 9.
  settings.emulator.hack.ppu.mode7.scale = 9;
  settings.emulator.hack.ppu.fast = false;
  rebuild();
  auto& page = settingsWindow.enhancements;
  // The toolkit keeps one choice of a group ticked; the page stores nothing.
  EXPECT_EQ(settings.emulator.runAhead.frames, 7u);
  EXPECT_EQ(page.hdMode7ScaleList->selected()->offset(), 0);
  EXPECT_EQ(settings.emulator.hack.ppu.mode7.scale, 9u);
  // The fast PPU was off before the window was built, so the greying has to happen at creation and
  // not only on a click.
  EXPECT_FALSE(page.hdMode7ScaleList->enabled(true));
}

TEST_F(SettingsWindowRun, PathRowsShowPlaceholdersAndChangeOnlyThroughTheFolderChooser) {
  auto& page = settingsWindow.paths;
  // The suite points saves at a temporary folder, so the path is emptied before the rebuild to
  // make row 2 show its placeholder.
  settings.path.saves = "";
  rebuild();
  settingsWindow.show(SettingsWindow::Paths);
  EXPECT_EQ(text(page.rows[0].field->text()), "(last recently used)");
  EXPECT_EQ(text(page.rows[2].field->text()), "(same as loaded game)");
  auto grey = page.rows[2].field->foregroundColor();
  EXPECT_EQ(grey.red(), 128);
  EXPECT_EQ(grey.alpha(), 255);
  EXPECT_TRUE(GetWindowLongW(hwndOf(page.rows[0].field), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(text(page.rows[0].assign->text()), "Assign...");

  // Cancelled: nothing changes.
  {
    // Created before the click, since the click returns only when the chooser has closed.
    Answer cancel(uiThread(), IDCANCEL);
    click(page.rows[1].assign);
    cancel.finish();
    ASSERT_TRUE(cancel.dialog.load());
  }
  EXPECT_EQ(text(settings.path.patches), "");
  EXPECT_EQ(text(page.rows[1].field->text()), "(same as loaded game)");

  // A folder chosen in the system's chooser.
  {
    Answer accept(uiThread(), IDOK, [](HWND dialog) {
      // TRUE tells the folder chooser that the last argument is a path and not an item identifier.
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, (LPARAM)L"C:\\windows");
      // Gives the chooser time to take up the selection before OK is posted.
      Sleep(200);
    });
    click(page.rows[1].assign);
    accept.finish();
    ASSERT_TRUE(accept.dialog.load());
  }
  std::string chosen = text(settings.path.patches);
  // The system may return the folder's name in another case than the one asked for, so the
  // comparison is made in lower case.
  for(auto& c : chosen) c = char(tolower(c));
  // The backslash has become a slash, and one has been added at the end.
  EXPECT_EQ(chosen, "c:/windows/");
  // Shown as the system writes it, kept with "/".
  EXPECT_EQ(page.rows[1].field->text(), molv::Path::shown(settings.path.patches));
  // An assigned path has no colour of its own; the grey belongs to the placeholder, so it must be
  // taken off again here.
  EXPECT_FALSE(page.rows[1].field->foregroundColor());
  EXPECT_EQ(savedValue("Path/Patches"), text(settings.path.patches));

  click(page.rows[1].reset);
  EXPECT_EQ(text(settings.path.patches), "");
  EXPECT_EQ(text(page.rows[1].field->text()), "(same as loaded game)");
}

TEST_F(SettingsWindowRun, EmulatorListsMapTheirItemsToValues) {
  auto& page = settingsWindow.emulator;
  settingsWindow.show(SettingsWindow::Emulator);
  auto skips = comboTexts(page.frameSkipList);
  ASSERT_EQ(skips.size(), 10u);
  EXPECT_EQ(skips[0], "None");
  EXPECT_EQ(skips[1], "1 frame");
  EXPECT_EQ(skips[9], "9 frames");
  EXPECT_EQ(comboSelection(page.frameSkipList), 9);
  choose(page.frameSkipList, 3);
  // The number of skipped frames is the item's index, from None at 0 to nine frames at 9.
  EXPECT_EQ(settings.fastForward.frameSkip, 3u);

  struct Case {
    int item;
    uint32_t limiter;
  };
  // Item 0 stands for 0. In the other two cases the value is one more than the index, so 2 gives 3
  // and 7 gives 8.
  for(auto c : {Case{2, 3}, Case{0, 0}, Case{7, 8}}) {
    choose(page.limiterList, c.item);
    EXPECT_EQ(settings.fastForward.limiter, c.limiter) << c.item;
  }
  EXPECT_EQ(comboTexts(page.rewindFrequencyList)[6], "Every 60 frames");
  EXPECT_EQ(comboSelection(page.rewindLengthList), 3);  // 80 states
  choose(page.rewindLengthList, 4);
  EXPECT_EQ(settings.rewind.length, 160u);
  choose(page.rewindFrequencyList, 2);
  // The frequency goes in tens: item 2 is 20 frames, item 6 is 60, and item 0 stores 0.
  EXPECT_EQ(settings.rewind.frequency, 20u);
  choose(page.rewindFrequencyList, 0);
  EXPECT_EQ(settings.rewind.frequency, 0u);
  EXPECT_EQ(savedValue("Rewind/Length"), "160");
}

TEST_F(SettingsWindowRun, EmulatorValuesThatMatchNoItemShowTheFirst) {
  settings.fastForward.frameSkip = 12;
  // A limiter of 1 falls into the gap between the values of the first two items, 0 and 2, so no
  // item matches it.
  settings.fastForward.limiter = 1;
  settings.rewind.frequency = 75;
  settings.rewind.length = 33;
  rebuild();
  auto& page = settingsWindow.emulator;
  for(auto* list : {&page.frameSkipList, &page.limiterList, &page.rewindFrequencyList, &page.rewindLengthList})
    EXPECT_EQ(comboSelection(*list), 0);
  // Falling back to the first item is only a matter of display: the stored length is still 33.
  EXPECT_EQ(settings.rewind.length, 33u);
  settings.rewind.frequency = 15;
  rebuild();
  // 15 / 10 is 1 in whole numbers, so an uneven frequency shows the item below it. The 75 used
  // above would be item 7, and the list showed its first item instead.
  EXPECT_EQ(comboSelection(settingsWindow.emulator.rewindFrequencyList), 1);
}

TEST_F(SettingsWindowRun, UndoStateOnUnloadGovernsResumeOnLoad) {
  settings.emulator.autoSaveStateOnUnload = false;
  settings.emulator.autoLoadStateOnLoad = true;
  rebuild();
  auto& page = settingsWindow.emulator;
  EXPECT_TRUE(nativeChecked(page.resumeOnLoadBox));
  EXPECT_FALSE(IsWindowEnabled(hwndOf(page.resumeOnLoadBox)));
  // Building the window greys the box but keeps the stored choice. Only switching the undo state
  // off by a click clears it, as the second click below does.
  EXPECT_TRUE(settings.emulator.autoLoadStateOnLoad);
  settingsWindow.show(SettingsWindow::Emulator);
  click(page.saveUndoOnUnloadBox);
  EXPECT_TRUE(IsWindowEnabled(hwndOf(page.resumeOnLoadBox)));
  click(page.saveUndoOnUnloadBox);
  EXPECT_FALSE(settings.emulator.autoSaveStateOnUnload);
  EXPECT_FALSE(settings.emulator.autoLoadStateOnLoad);
  EXPECT_FALSE(nativeChecked(page.resumeOnLoadBox));
  EXPECT_FALSE(IsWindowEnabled(hwndOf(page.resumeOnLoadBox)));
  // The box can be used again, but the cleared choice does not come back by itself.
  click(page.saveUndoOnUnloadBox);
  EXPECT_TRUE(IsWindowEnabled(hwndOf(page.resumeOnLoadBox)));
  EXPECT_FALSE(nativeChecked(page.resumeOnLoadBox));
  click(page.nativeDialogsBox);
  EXPECT_FALSE(settings.general.nativeFileDialogs);
}

TEST_F(SettingsWindowRun, CompatibilityEntropyMatchesExactlyAndFastMathReachesTheCore) {
  // Lower case on purpose: the names are compared exactly, so this one matches no choice.
  settings.emulator.hack.entropy = "low";
  rebuild();
  auto& page = settingsWindow.compatibility;
  EXPECT_FALSE(page.entropyLow->checked());
  settingsWindow.show(SettingsWindow::Compatibility);
  // Showing the page must not replace a name it does not know; only a click on a choice does.
  EXPECT_EQ(text(settings.emulator.hack.entropy), "low");
  click(page.entropyHigh);
  EXPECT_EQ(text(settings.emulator.hack.entropy), "High");
  click(page.fastMathBox);
  EXPECT_TRUE(settings.emulator.hack.cpu.fastMath);
  EXPECT_EQ(text(program.emulator->configuration("Hacks/CPU/FastMath")), "true");
  click(page.vramBlockingBox);
  EXPECT_EQ(text(program.emulator->configuration("Hacks/PPU/NoVRAMBlocking")), "true");
  click(page.echoShadowBox);
  EXPECT_TRUE(settings.emulator.hack.dsp.echoShadow);
  EXPECT_EQ(text(page.processorHeading->text()), "CPU (processor)");
  EXPECT_EQ(savedValue("Emulator/Hack/Entropy"), "High");
}

TEST_F(SettingsWindowRun, DriverSectionsShowTheRunningDrivers) {
  auto& page = settingsWindow.drivers;
  settingsWindow.show(SettingsWindow::Drivers);
  EXPECT_EQ(comboTexts(page.videoDriverList)[comboSelection(page.videoDriverList)], "GDI");
  EXPECT_EQ(text(page.videoDriverActive->text()), "Active driver: GDI");
  EXPECT_EQ(text(page.videoDriverChange->text()), "Reload");
  EXPECT_EQ(text(page.audioDriverActive->text()), "Active driver: None");
  EXPECT_EQ(comboTexts(page.videoFormatList), std::vector<std::string>{"ARGB24"});
  // With a single format there is nothing to choose, and the box is greyed.
  EXPECT_FALSE(IsWindowEnabled(hwndOf(page.videoFormatList)));
  EXPECT_EQ(comboTexts(page.audioDeviceList), std::vector<std::string>{"Default"});
  EXPECT_EQ(comboTexts(page.audioFrequencyList), std::vector<std::string>{"48000 Hz"});
  EXPECT_EQ(comboTexts(page.audioLatencyList), std::vector<std::string>{"0"});
  // Every box shows its longest entry whole: the text area the control
  // lays out holds it, with the font the control draws in.
  for(auto* list : {&page.videoDriverList, &page.videoMonitorList, &page.videoFormatList, &page.audioDriverList,
                    &page.audioDeviceList, &page.audioFrequencyList, &page.audioLatencyList, &page.inputDriverList}) {
    HWND box = hwndOf(*list);
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the size of the structure is filled in first.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    HDC dc = GetDC(box);
    // A fresh device context has the system's default font, so the box's own is selected; measured
    // with another font, the widths would say nothing about this box.
    auto old = SelectObject(dc, (HFONT)SendMessageW(box, WM_GETFONT, 0, 0));
    for(auto& entry : comboTexts(*list)) {
      SIZE extent{};
      std::wstring wide(entry.begin(), entry.end());
      GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &extent);
      // Four pixels more than the text are asked for, so an entry that only just fits does not
      // pass.
      EXPECT_GE(info.rcItem.right - info.rcItem.left, extent.cx + 4) << entry;
    }
    // The former font goes back before the context is released, so the box's font is not left
    // selected in it.
    SelectObject(dc, old);
    ReleaseDC(box, dc);
  }
  // "Primary" names no monitor: the first, primary one is written.
  EXPECT_EQ(settings.video.monitor, kestrin::Video::hasMonitors()[0].name);
  EXPECT_FALSE(IsWindowEnabled(hwndOf(page.videoSyncBox)));

  // Choosing only changes the caption.
  choose(page.videoDriverList, 0);
  // The caption compares the chosen entry with the running driver: Change when they differ, Reload
  // when they are the same.
  EXPECT_EQ(text(page.videoDriverChange->text()), "Change");
  EXPECT_EQ(text(settings.video.driver), "GDI");
  choose(page.videoDriverList, comboTexts(page.videoDriverList).size() - 2);  // GDI, before None
  EXPECT_EQ(text(page.videoDriverChange->text()), "Reload");
}

TEST_F(SettingsWindowRun, WithoutAGameADriverChangesWithoutAQuestionAndIsSaved) {
  auto& page = settingsWindow.drivers;
  settingsWindow.show(SettingsWindow::Drivers);
  choose(page.inputDriverList, 0);  // Windows
  Answer none(uiThread(), IDNO);
  click(page.inputDriverChange);
  // Waits out the full five seconds or so, since only then is it certain that no box came. Had one
  // come, No would have closed it and left the driver as it was.
  none.finish();
  EXPECT_FALSE(none.dialog.load());
  EXPECT_EQ(text(program.input->driver()), "Windows");
  EXPECT_EQ(text(page.inputDriverActive->text()), "Active driver: Windows");
  EXPECT_EQ(text(page.inputDriverChange->text()), "Reload");
  // Read straight from the file, because savedValue would write it first and so hide a missing
  // save.
  EXPECT_EQ(readFile(settingsPath).find("Windows") != std::string::npos, true);
  choose(page.inputDriverList, 1);  // None
  click(page.inputDriverChange);
  EXPECT_EQ(text(program.input->driver()), "None");
  EXPECT_EQ(savedValue("Input/Driver"), "None");
}

TEST_F(SettingsWindowRun, WithAGameTheDriverChangesOnlyAfterYes) {
  openGame();
  auto& page = settingsWindow.drivers;
  settingsWindow.show(SettingsWindow::Drivers);
  choose(page.inputDriverList, 0);  // Windows
  {
    Answer no(uiThread(), IDNO);
    click(page.inputDriverChange);
    no.finish();
    ASSERT_TRUE(no.dialog.load());
    EXPECT_NE(no.message.find(L"incompatible drivers"), std::wstring::npos);
  }
  // Refused: neither the running driver nor the one the next start uses.
  EXPECT_EQ(text(program.input->driver()), "None");
  EXPECT_EQ(text(settings.input.driver), "None");
  EXPECT_EQ(savedValue("Input/Driver"), "None");
  // The list still stands on Windows while None runs, so the second click below needs no new
  // choice.
  EXPECT_EQ(text(page.inputDriverChange->text()), "Change");
  {
    Answer yes(uiThread(), IDYES);
    click(page.inputDriverChange);
    yes.finish();
    ASSERT_TRUE(yes.dialog.load());
  }
  EXPECT_EQ(text(program.input->driver()), "Windows");
  EXPECT_EQ(text(settings.input.driver), "Windows");
  EXPECT_NE(readFile(settingsPath).find("Windows"), std::string::npos);
  // With a game loaded, an accepted change leaves an undo state behind.
  EXPECT_TRUE(program.hasState("Quick/Undo"));
  choose(page.inputDriverList, 1);  // None asks nothing
  Answer none(uiThread(), IDNO);
  click(page.inputDriverChange);
  none.finish();
  EXPECT_FALSE(none.dialog.load());
  EXPECT_EQ(text(program.input->driver()), "None");
}

TEST_F(SettingsWindowRun, PresetsRefuseDriversThatCannotSynchronise) {
  auto& page = settingsWindow.drivers;
  settingsWindow.show(SettingsWindow::Drivers);
  bool exclusive = settings.video.exclusive;
  for(auto* button : {&page.adaptiveSyncButton, &page.dynamicRateButton}) {
    // An Answer deals with one box and then ends, so each button gets its own.
    Answer ok(uiThread(), IDOK);
    click(*button);
    ok.finish();
    ASSERT_TRUE(ok.dialog.load());
    EXPECT_NE(ok.message.find(L"Sorry"), std::wstring::npos);
  }
  EXPECT_EQ(settings.video.exclusive, exclusive);
  EXPECT_EQ(settings.audio.blocking, defaults.audio.blocking);
}

TEST_F(SettingsWindowRun, ShortcutNamesGoOnceIntoAMainWindowItemsText) {
  auto& item = presentation->window.openGameItem;
  auto original = item->text();
  addShortcut(item, "Ctrl+O");
  // The item already carries Ctrl+O, so adding it again changes nothing.
  EXPECT_EQ(item->text(), original);
  addShortcut(item, "Ctrl+W");
  addShortcut(item, "Ctrl+W");
  // The names follow a tab and are joined by commas; Ctrl+W appears once although it was added
  // twice.
  EXPECT_EQ(text(item->text()), "Open Game...\tCtrl+O, Ctrl+W");
  removeShortcut(item, "Ctrl+W");
  EXPECT_EQ(item->text(), original);
  // The native menu shows what the toolkit item holds, its key a gap apart.
  wchar_t line[64] = {};
  // Both indexes are positions: the first item of the first menu.
  GetMenuStringW(GetSubMenu(GetMenu((HWND)presentation->window->handle()), 0), 0, line, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(line), L"Open Game...   \tCtrl+O");
}

TEST_F(SettingsWindowRun, TheHomePictureKeepsItsColoursAtAQuarterOfTheirOpacity) {
  auto original = idleImage();
  auto shown = settingsWindow.home.picture->icon();
  ASSERT_EQ(shown.width(), original.width());
  ASSERT_EQ(shown.height(), original.height());
  auto pixel = [](const molv::image& image, uint64_t n) { return ((const uint32_t*)image.data())[n]; };
  bool opaque = false;
  for(uint64_t n = 0; n < uint64_t(original.width()) * original.height(); n++) {
    uint32_t before = pixel(original, n), after = pixel(shown, n);
    ASSERT_EQ(after & 0xffffff, before & 0xffffff) << n;
    // Whole-number division: an opacity of 255 becomes 63.
    ASSERT_EQ(after >> 24, (before >> 24) / 4) << n;
    opaque |= before >> 24 == 255;
  }
  // Makes sure that the picture had at least one fully opaque pixel; with a wholly transparent one
  // the loop would pass without testing the fading.
  EXPECT_TRUE(opaque);
}

// A translation whose words differ from the names the drivers report: what
// is stored is the name an item stands for, never the text it shows.
TEST_F(SettingsWindowRun, DriverChoicesStoreNamesNotTheirTranslations) {
  auto english = shellkit::systemLocalisationPlatform();
  auto french = english;
  french.commandLine = [] { return std::string("tarquil --locale=fr"); };
  // Compares only the end of the path, so it does not matter in which folder the program looks.
  // The length is checked first, because the subtraction would wrap round for a shorter path.
  auto isFrench = [](const std::string& path) {
    std::string name = "translations/fr.txt";
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
  };
  // The copies captured here pass each other path on to the ordinary platform.
  french.fileExists = [=](const std::string& path) { return isFrench(path) || english.fileExists(path); };
  french.readFile = [=](const std::string& path, std::string& content) {
    if(!isFrench(path)) return english.readFile(path, content);
    // Only two texts are translated; the rest stay English, as the caption checked below shows. In
    // the second, c3 a9 is one accented letter, and the f and a after it are escaped too, since a
    // hex escape would otherwise take them in as further digits.
    content = "Common.None = \"Aucun\"\n"
              "Common.Default = \"Par d\xc3\xa9\x66\x61ut\"\n";
    return true;
  };
  shellkit::setLocalisationPlatform(french);
  shellkit::initializeLocalization();
  rebuild();
  // English returns as soon as the window is built, so later cases are not affected, while the
  // widgets made here keep their French texts.
  shellkit::setLocalisationPlatform(english);
  shellkit::initializeLocalization();

  auto& page = settingsWindow.drivers;
  settingsWindow.show(SettingsWindow::Drivers);
  EXPECT_EQ(comboTexts(page.inputDriverList), (std::vector<std::string>{"Windows", "Aucun"}));
  EXPECT_EQ(text(page.inputDriverActive->text()), "Active driver: Aucun");
  EXPECT_EQ(comboTexts(page.audioDeviceList), std::vector<std::string>{"Par d\xc3\xa9\x66\x61ut"});
  choose(page.audioDeviceList, 0);
  EXPECT_EQ(text(settings.audio.device), "Default");
  choose(page.inputDriverList, 0);
  // Item 1 shows the French word, but it is None that must reach the settings and the driver
  // below.
  choose(page.inputDriverList, 1);
  click(page.inputDriverChange);
  EXPECT_EQ(text(settings.input.driver), "None");
  EXPECT_EQ(text(program.input->driver()), "None");
}

// Drivers that can synchronise: Direct3D 9 and waveOut, which plays into the
// test's sound server; without one the case has nothing to work on.
TEST_F(SettingsWindowRun, PresetsSetTheBoxesThroughTheirOwnHandlers) {
  auto start = [](const char* video, const char* audio) {
    settings.video.driver = video;
    settings.audio.driver = audio;
    // Closes the message a driver that cannot start may open, which would otherwise hold up the
    // run. 40 waits of 25 ms limit the search to about one second, and leaving the lambda joins
    // the helper.
    Answer failure(GetCurrentThreadId(), IDOK, {}, 40);
    program.updateVideoDriver();
    program.updateAudioDriver();
  };
  start("Direct3D 9.0", "waveOut");
  // The running names are compared and not the settings, because another driver may be running if
  // the one asked for did not start.
  if(program.video->driver() != "Direct3D 9.0" || program.audio->driver() != "waveOut") {
    start("GDI", "None");
    GTEST_SKIP() << "no synchronising drivers here";
  }
  // A known start, with both blocking boxes opposite to what the first preset sets, so each has to
  // move.
  settings.video.exclusive = false;
  settings.video.blocking = false;
  settings.audio.blocking = true;
  // The settings alone do not reach the running drivers; these calls pass them on before the
  // window is built from them.
  program.updateVideoExclusive();
  program.updateVideoBlocking();
  program.updateAudioBlocking();
  rebuild();
  auto& page = settingsWindow.drivers;
  auto& speed = presentation->window.speedMenu;
  settingsWindow.show(SettingsWindow::Drivers);
  EXPECT_FALSE(page.audioExclusiveBox->enabled());
  {
    Answer ok(uiThread(), IDOK);
    click(page.dynamicRateButton);
    ok.finish();
    EXPECT_NE(ok.message.find(L"Dynamic rate control requires"), std::wstring::npos);
  }
  EXPECT_TRUE(settings.video.blocking);
  EXPECT_TRUE(program.video->blocking());
  EXPECT_FALSE(settings.audio.blocking);
  EXPECT_TRUE(settings.audio.dynamic);
  EXPECT_TRUE(program.audio->dynamic());
  EXPECT_FALSE(settings.audio.exclusive);  // not offered: skipped
  // The preset leaves video sync on and audio sync off, the reverse of what the speed menu needs.
  // The menu is disabled and its text gives the reason.
  EXPECT_FALSE(speed->enabled());
  EXPECT_EQ(std::string(speed->text().data()), "Speed (only with audio sync on and video sync off)");
  {
    Answer ok(uiThread(), IDOK);
    click(page.adaptiveSyncButton);
    ok.finish();
    EXPECT_NE(ok.message.find(L"Adaptive sync"), std::wstring::npos);
  }
  EXPECT_TRUE(settings.video.exclusive);
  // The second preset starts from the result of the first, so it also has to undo video sync and
  // dynamic rate, not only set its own boxes.
  EXPECT_FALSE(settings.video.blocking);
  EXPECT_TRUE(settings.audio.blocking);
  EXPECT_FALSE(settings.audio.dynamic);
  EXPECT_TRUE(nativeChecked(page.audioSyncBox));
  EXPECT_TRUE(speed->enabled());
  EXPECT_EQ(std::string(speed->text().data()), "Speed");
  // SetUp restores settings but does not change the running drivers, so the suite's own are
  // started again for the cases that follow.
  start("GDI", "None");
}

}

// A page shows each setting as it is whenever it is shown: a setting
// changed while the page was away (by a title's own settings, a hotkey, a
// driver's fallback), and a list whose box was left showing an entry that
// is not in effect. Nothing is stored or pushed by the showing.
TEST_F(SettingsWindowRun, EachPageShowsItsSettingsAsTheyAreWhenShown) {
  // One page each: what changes while it is away, and what its controls must show once it is back.
  struct Case {
    const char* name;
    int page;
    std::function<void()> change;
    std::function<void()> expect;
  };
  auto& video = settingsWindow.video;
  auto& audio = settingsWindow.audio;
  auto& input = settingsWindow.input;
  auto& builtin = settingsWindow.builtinHotkeys;
  auto& paths = settingsWindow.paths;
  auto& emulator = settingsWindow.emulator;
  auto& enhancements = settingsWindow.enhancements;
  auto& compatibility = settingsWindow.compatibility;
  auto& drivers = settingsWindow.drivers;
  // The box left on another entry, as the control shows it, with no report.
  auto showOther = [](halvex::ComboButton& list, int index) { SendMessageW(hwndOf(list), CB_SETCURSEL, index, 0); };
  const Case cases[] = {
    {"video", SettingsWindow::Video,
     [] {
       settings.video.luminance = 40;
       settings.video.dimming = false;
     },
     [&] {
       EXPECT_EQ(SendMessageW(hwndOf(video.luminance.slider), TBM_GETPOS, 0, 0), 40);
       EXPECT_EQ(text(video.luminance.value->text()), "40%");
       EXPECT_FALSE(nativeChecked(video.dimmingOption));
     }},
    {"audio", SettingsWindow::Audio,
     [] {
       settings.audio.volume = 150;
       settings.audio.muteUnfocused = !settings.audio.muteUnfocused;
     },
     [&] {
       EXPECT_EQ(SendMessageW(hwndOf(audio.volume.slider), TBM_GETPOS, 0, 0), 150);
       EXPECT_EQ(text(audio.volume.value->text()), "150%");
       EXPECT_EQ(nativeChecked(audio.muteUnfocusedOption), settings.audio.muteUnfocused);
     }},
    {"input", SettingsWindow::Input,
     [&] {
       settings.input.turbo.frequency = 6;
       settings.input.defocus = Defocus::Allow;
       showOther(input.turboCombo, 1);
     },
     [&] {
       // The list begins at a frequency of 1, so 6 is item 5. The box had been left on item 1, so
       // this also checks that the showing corrects it.
       EXPECT_EQ(comboSelection(input.turboCombo), 5);
       EXPECT_TRUE(nativeChecked(input.defocusAllow));
     }},
    {"built-in hotkeys", SettingsWindow::BuiltinHotkeys, [] { settings.builtinHotkeys.resetEmulationF5 = false; },
     [&] {
       EXPECT_FALSE(nativeChecked(builtin.resetEmulationF5));
       // The effect reaches the main window as well: the key has to vanish from its Reset item.
       EXPECT_FALSE(presentation->window.resetItem->text().find("F5"));
     }},
    {"paths", SettingsWindow::Paths, [] { settings.path.cheats = "Z:/cheats/"; },
     [&] { EXPECT_EQ(text(paths.rows[3].field->text()), "Z:\\cheats\\"); }},
    {"emulator", SettingsWindow::Emulator,
     [&] {
       settings.fastForward.frameSkip = 3;
       settings.rewind.length = 160;
       settings.fastForward.limiter = 3;
       settings.emulator.autoSaveStateOnUnload = false;
       showOther(emulator.limiterList, 4);
     },
     [&] {
       EXPECT_EQ(comboSelection(emulator.frameSkipList), 3);
       EXPECT_EQ(comboSelection(emulator.rewindLengthList), 4);
       // A limiter of 3 is item 2, although the box had been left on item 4 without a report.
       EXPECT_EQ(comboSelection(emulator.limiterList), 2);  // 300%
       EXPECT_FALSE(nativeChecked(emulator.saveUndoOnUnloadBox));
       // The dependent box must follow the changed setting too, though nobody clicked the one that
       // governs it.
       EXPECT_FALSE(IsWindowEnabled(hwndOf(emulator.resumeOnLoadBox)));
     }},
    {"enhancements", SettingsWindow::Enhancements,
     [] {
       settings.emulator.runAhead.frames = 2;
       settings.emulator.hack.ppu.mode7.scale = 3;
       settings.emulator.hack.cpu.overclock = 150;
     },
     [&] {
       EXPECT_TRUE(nativeChecked(enhancements.runAhead2));
       EXPECT_EQ(comboSelection(enhancements.hdMode7ScaleList), 2);
       // 150% is 50 steps above the base of 100.
       EXPECT_EQ(SendMessageW(hwndOf(enhancements.cpu.slider), TBM_GETPOS, 0, 0), 50);
       EXPECT_EQ(text(program.emulator->configuration("Hacks/CPU/Overclock")), "150");
     }},
    {"compatibility", SettingsWindow::Compatibility,
     [] {
       settings.emulator.hack.entropy = "High";
       settings.emulator.hack.cpu.fastMath = true;
     },
     [&] {
       EXPECT_TRUE(nativeChecked(compatibility.entropyHigh));
       EXPECT_TRUE(nativeChecked(compatibility.fastMathBox));
     }},
    {"drivers", SettingsWindow::Drivers, [&] { choose(drivers.videoDriverList, 0); },
     [&] {
       // The change for this page is a choice in the list that was never applied, so showing it
       // must return to the running driver.
       EXPECT_EQ(comboTexts(drivers.videoDriverList)[comboSelection(drivers.videoDriverList)], "GDI");
       EXPECT_EQ(text(drivers.videoDriverChange->text()), "Reload");
     }},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    settingsWindow.show(c.page);
    // Going to Home takes the page away, so that the change happens while it is hidden and the
    // next show has something to catch up on.
    settingsWindow.show(SettingsWindow::Home);
    c.change();
    // Copied after the change, so a difference found below can come only from the showing.
    auto before = settings;
    settingsWindow.show(c.page);
    c.expect();
    // The showing stores nothing of its own.
    EXPECT_EQ(settings.input.turbo.frequency, before.input.turbo.frequency);
    EXPECT_EQ(settings.fastForward.limiter, before.fastForward.limiter);
    EXPECT_EQ(settings.video.luminance, before.video.luminance);
  }
}
