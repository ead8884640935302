// Pseudo full screen on tarquil.exe, by Shift+Enter and by the Settings
// menu's Size entry: the main window borderless over the whole monitor
// without its menu line, the game's picture over the screen at the output
// rules' size; left again (Escape, Shift+Enter), the window is back at its
// place and size with its frame and menu. Pictures are read from the screen.
// Also with each video driver on a busy machine, after another program's
// window came and went, and after Wine's desktop process ended.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "screen-session.hpp"
#include "x-display.hpp"

namespace {

using namespace screen;

struct PseudoFullScreen : OnScreen {
  PseudoFullScreen() { driver = {"GDI", "None"}; }

  RECT before{}, viewportBefore{};
  // The status row under the viewport, as tall in both modes.
  int statusRows = 0;

  auto remember() -> void {
    GetWindowRect(window, &before);
    RECT client{};
    GetClientRect(window, &client);
    viewportBefore = viewportArea();
    statusRows = client.bottom - viewportBefore.bottom;
  }
  auto viewportArea() -> RECT {
    RECT area{};
    GetClientRect(viewport(), &area);
    return area;
  }
  auto viewportOrigin() -> POINT {
    POINT origin{0, 0};
    ClientToScreen(viewport(), &origin);
    return origin;
  }
  auto covers() -> bool {
    RECT r{};
    GetWindowRect(window, &r);
    return r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN) && r.bottom == GetSystemMetrics(SM_CYSCREEN);
  }
  auto back() -> bool {
    RECT r{};
    GetWindowRect(window, &r);
    return EqualRect(&r, &before);
  }
  // Borderless over the screen without its menu line, the viewport at the
  // screen's top left over all of it but the status row.
  auto covering() -> bool {
    auto origin = viewportOrigin();
    auto area = viewportArea();
    return covers() && !(GetWindowLongPtrW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) && !GetMenu(window)
        && origin.x == 0 && origin.y == 0 && area.right == GetSystemMetrics(SM_CXSCREEN)
        && area.bottom == GetSystemMetrics(SM_CYSCREEN) - statusRows;
  }
  // At its place with its frame and menu line, the viewport as large as before.
  auto windowed() -> bool {
    auto area = viewportArea();
    return back() && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) && GetMenu(window)
        && EqualRect(&area, &viewportBefore);
  }
  // The frame and the viewport as they are, for a failure's message.
  auto frame() -> std::string {
    RECT r{};
    GetWindowRect(window, &r);
    auto origin = viewportOrigin();
    auto area = viewportArea();
    char text[160];
    snprintf(text, sizeof(text), "window %ld,%ld %ldx%ld%s%s, viewport %ld,%ld %ldx%ld", r.left, r.top,
             r.right - r.left, r.bottom - r.top, GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION ? " with caption" : "",
             GetMenu(window) ? " with menu" : "", origin.x, origin.y, area.right, area.bottom);
    return text;
  }
  // The screen's top left as large as the viewport.
  auto atScreenCorner() -> Shown {
    auto area = viewportArea();
    return shown(screenArea(0, 0, area.right, area.bottom), area.right, area.bottom);
  }
  // Style, menu line, place and the viewport's size settle first, then the
  // game is drawn for the viewport's new size: the checks wait for the last.
  // A click through the cover shows a one-pixel window at the main window's
  // corner that Wine takes up to 2 s to remove without a window manager.
  auto coveringShown() -> bool {
    auto area = viewportArea();
    auto shown = atScreenCorner();
    return covering() && laidOut(shown, area.right, area.bottom) && shown.stray == 0;
  }
  auto windowedShown() -> bool {
    auto shown = inViewport();
    return windowed() && laidOut(shown, viewportBefore.right, viewportBefore.bottom) && shown.stray == 0;
  }
  auto expectCovering() -> void {
    waitFor([&] { return coveringShown(); }, 15000);
    ASSERT_TRUE(covering()) << frame();
    auto area = viewportArea();
    expectGame(atScreenCorner(), area.right, area.bottom);
    ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE));
  }
  auto expectWindowed() -> void {
    waitFor([&] { return windowedShown(); }, 15000);
    ASSERT_TRUE(windowed()) << frame();
    expectGameInViewport();
    EXPECT_TRUE(running());
  }
  auto shiftEnter() -> void {
    foreground();
    pressChord({VK_SHIFT, VK_RETURN});
  }
};

TEST_F(PseudoFullScreen, ShiftEnterCoversTheScreenAndEscapeOrShiftEnterPutTheWindowBack) {
  ASSERT_NO_FATAL_FAILURE(play());
  remember();
  ASSERT_FALSE(covers());
  for(bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "left with Escape" : "left with Shift+Enter");
    shiftEnter();
    ASSERT_NO_FATAL_FAILURE(expectCovering());
    EXPECT_TRUE(running());
    if(escape) foreground(), pressChord({VK_ESCAPE});
    else shiftEnter();
    ASSERT_NO_FATAL_FAILURE(expectWindowed());
  }
  quit();
}

// Settings, Size, its last entry: Pseudo-Full-Screen Mode.
TEST_F(PseudoFullScreen, TheSizeMenuEntryCoversTheScreen) {
  ASSERT_NO_FATAL_FAILURE(play());
  remember();
  foreground();
  pressChord({VK_F10});
  Sleep(200);
  for(WORD key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_UP, VK_RETURN}) {
    pressChord({key});
    Sleep(200);
  }
  ASSERT_NO_FATAL_FAILURE(expectCovering());
  shiftEnter();
  ASSERT_NO_FATAL_FAILURE(expectWindowed());
  quit();
}

// Busy loops beside the program while it lives: on every core but one, or
// so many.
struct BusyMachine {
  std::atomic<bool> stop{false};
  std::vector<std::thread> loops;
  explicit BusyMachine(unsigned count = std::max(2u, std::thread::hardware_concurrency()) - 1) {
    for(unsigned n = 0; n < count; n++) {
      loops.emplace_back([this] {
        volatile uint64_t sum = 0;
        while(!stop.load(std::memory_order_relaxed)) sum = sum + 1;
      });
    }
  }
  ~BusyMachine() {
    stop = true;
    for(auto& loop : loops) loop.join();
  }
};

// Under Wine the desktop window's process owns the X window that confines
// the cursor; it was seen to end on a busy machine after another program's
// window closed. The program must go on without it.
inline auto endWineDesktop() -> bool {
  DWORD id = 0;
  GetWindowThreadProcessId(GetDesktopWindow(), &id);
  HANDLE desktop = id ? OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id) : nullptr;
  if(!desktop) return true;  // ended by an earlier case
  bool ended = TerminateProcess(desktop, 0) && WaitForSingleObject(desktop, 10000) == WAIT_OBJECT_0;
  CloseHandle(desktop);
  return ended;
}

struct PseudoFullScreenBusy : PseudoFullScreen, ::testing::WithParamInterface<const char*> {
  PseudoFullScreenBusy() { driver = {GetParam(), "None"}; }

  // Keys and clicks through the X server, as a user's own.
  auto clickPicture() -> void {
    xdisplay::click(middleOf(viewport()));
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 10000)) << "the click did not bring the program back";
  }
  // Keys through the X server reach the window under the pointer (no
  // window manager gives the X focus); pictures are read with the pointer
  // in the screen's corner, off the game's picture in both modes.
  auto shiftEnterOnThePicture() -> void {
    xdisplay::run("xdotool mousemove " + std::to_string(middleOf(viewport()).x) + " "
                  + std::to_string(middleOf(viewport()).y) + " key shift+Return mousemove "
                  + std::to_string(GetSystemMetrics(SM_CXSCREEN) - 1) + " " + std::to_string(GetSystemMetrics(SM_CYSCREEN) - 1));
  }
  // A titled window of neither the program nor this test.
  auto otherProgramsWindow() -> HWND {
    return topWindow([&](DWORD owner, const RECT& r) {
      return owner != run.process.dwProcessId && owner != GetCurrentProcessId() && r.right - r.left >= 100
          && r.bottom - r.top >= 100;
    });
  }
  // Settings > Open Settings Folder: another program's window comes up;
  // clicked, then closed with Alt+F4.
  auto otherProgramCameAndWent() -> void {
    openFromMenu(2, 1);
    HWND other = nullptr;
    ASSERT_TRUE(waitFor([&] { return (other = otherProgramsWindow()) != nullptr; }, 20000))
      << "no window came up for the settings folder";
    xdisplay::click(middleOf(other));
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == other; }, 10000));
    xdisplay::key("alt+F4");
    ASSERT_TRUE(waitFor([&] { return !IsWindow(other); }, 20000)) << "the settings folder's window did not close";
  }
  auto rounds(int count) -> void {
    for(int n = 0; n < count; n++) {
      SCOPED_TRACE("round " + std::to_string(n + 1));
      ASSERT_NO_FATAL_FAILURE(clickPicture());
      shiftEnterOnThePicture();
      ASSERT_NO_FATAL_FAILURE(expectCovering());
      shiftEnterOnThePicture();
      ASSERT_NO_FATAL_FAILURE(expectWindowed());
      ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE));
    }
  }
};

// The steps a user took: another program's window comes and goes, a click
// on the picture, F2 (the state is saved), a click, Shift+Enter; each change
// finished, the picture shown and the place given back, several times.
TEST_P(PseudoFullScreenBusy, EntersAndLeavesAfterAnotherProgramsWindowCameAndWent) {
  ASSERT_NO_FATAL_FAILURE(play());
  remember();
  BusyMachine busy;
  ASSERT_NO_FATAL_FAILURE(otherProgramCameAndWent());
  ASSERT_NO_FATAL_FAILURE(clickPicture());
  // F2 saves the quick slot, as the user pressed it through the X server.
  // The Alt of the Alt+F4 that closed the other window was once held here
  // for good (its release went to that window), and F2 read as Alt+F2.
  auto archive = windowsPath(scratch + "/colours.vkz");
  DeleteFileW(archive.c_str());
  auto saved = [&] { return GetFileAttributesW(archive.c_str()) != INVALID_FILE_ATTRIBUTES; };
  EXPECT_TRUE(waitFor([&] {
    xdisplay::run("xdotool mousemove " + std::to_string(middleOf(viewport()).x) + " "
                  + std::to_string(middleOf(viewport()).y) + " key F2");
    return waitFor(saved, 1000);
  }, 15000)) << "F2 saved no state";
  ASSERT_NO_FATAL_FAILURE(rounds(3));
  quit();
}

// Where that process had ended, the program's first confinement of the
// cursor ended the program (an X error on the gone window). Wine starts a
// new desktop process with the next program.
TEST_P(PseudoFullScreenBusy, EntersAndLeavesOnceWinesDesktopProcessEnded) {
  ASSERT_NO_FATAL_FAILURE(play());
  remember();
  BusyMachine busy;
  ASSERT_TRUE(endWineDesktop());
  ASSERT_NO_FATAL_FAILURE(rounds(3));
  quit();
}

const char* const Drivers[] = {"GDI", "Direct3D 9.0", "OpenGL 3.2", "DirectDraw 7.0"};

auto driverName(const ::testing::TestParamInfo<const char*>& info) -> std::string {
  std::string out;
  for(const char* c = info.param; *c; c++) if(isalnum((unsigned char)*c)) out += *c;
  return out;
}

INSTANTIATE_TEST_SUITE_P(Drivers, PseudoFullScreenBusy,
                         ::testing::ValuesIn(Drivers), driverName);

// Under Wine, Direct3D and DirectDraw once drew on a thread of Wine's own
// that shared an X connection with the program's thread; on a busy machine
// an X error met there while a window changed left both waiting for each
// other, and the program stood dead still for good: the picture frozen, no
// window opening, no CPU time taken.
struct WindowChangesBusy : PseudoFullScreenBusy {
  // A command for each Unix process id of the program ($p): its Wine
  // process has the program's command line, and the pattern's [.] keeps
  // the shell that asks from matching itself.
  auto forTheProgram(const std::string& command) -> std::string {
    auto name = scratch.substr(scratch.find_last_of('/') + 1);
    return xdisplay::run("for p in $(pgrep -f '" + name + ".screen[.]qel'); do " + command + "; done");
  }
  // The program's CPU time in clock ticks; -1 when not found.
  auto cpuTicks() -> long {
    auto answer = forTheProgram("awk '{print $14 + $15}' /proc/$p/stat");
    return answer.find_first_of("0123456789") == 0 ? std::strtol(answer.c_str(), nullptr, 10) : -1;
  }
  // The names of the program's threads, Wine's own among them.
  auto threads() -> std::string { return forTheProgram("cat /proc/$p/task/*/comm"); }
  // Dead still: its window answers no message for 20 s, a paused program's
  // too, and it took hardly any CPU time meanwhile (a running one under load
  // takes seconds of it).
  auto hung() -> bool {
    long before = cpuTicks();
    DWORD_PTR answer = 0;
    if(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &answer)) return false;
    long after = cpuTicks();
    return before < 0 || after < 0 || after - before < 100;
  }
  // A state not reached in time: a program dead still is ended, and the
  // case fails saying so.
  auto reach(const std::string& what, const std::function<bool()>& state) -> void {
    if(waitFor(state, 20000)) return;
    if(run.finish(0) != DWORD(STILL_ACTIVE)) FAIL() << "the program ended waiting for " << what;
    if(hung()) {
      TerminateProcess(run.process.hProcess, 1);
      FAIL() << "the program hung waiting for " << what;
    }
    FAIL() << "no " << what << ": " << frame();
  }
  auto inFront() -> bool {
    SetForegroundWindow(window);
    return waitFor([&] { return GetForegroundWindow() == window; }, 2000);
  }
  // Three times into pseudo full screen and out, each time the game's
  // picture shown; then Settings > Drivers... opened and closed.
  auto set() -> void {
    for(int n = 0; n < 3; n++) {
      ASSERT_NO_FATAL_FAILURE(reach("main window in front", [&] { return inFront(); }));
      pressChord({VK_SHIFT, VK_RETURN});
      ASSERT_NO_FATAL_FAILURE(reach("pseudo full screen", [&] { return coveringShown(); }));
      pressChord({VK_SHIFT, VK_RETURN});
      ASSERT_NO_FATAL_FAILURE(reach("window back", [&] { return windowedShown(); }));
    }
    HWND settings = openFromMenu(2, 2);
    ASSERT_NO_FATAL_FAILURE(reach("settings window", [&] {
      HWND front = GetForegroundWindow();
      DWORD owner = 0;
      GetWindowThreadProcessId(front, &owner);
      if(!settings && front != window && owner == run.process.dwProcessId && IsWindowVisible(front)) settings = front;
      return settings != nullptr;
    }));
    pressChord({VK_ESCAPE});
    ASSERT_NO_FATAL_FAILURE(reach("settings window closed", [&] { return !IsWindowVisible(settings); }));
  }
};

TEST_P(WindowChangesBusy, PseudoFullScreenAndTheSettingsWindowNeverHangTheProgram) {
  ASSERT_NO_FATAL_FAILURE(play());
  remember();
  // Direct3D and DirectDraw draw on the program's thread, as OpenGL does.
  auto names = threads();
  EXPECT_NE(names.find("tarquil.exe"), std::string::npos) << names;
  EXPECT_EQ(names.find("wined3d_cs"), std::string::npos) << "Wine's Direct3D draws on a thread of its own";
  BusyMachine busy(2 * std::max(1u, std::thread::hardware_concurrency()));
  for(int n = 0; n < 12; n++) {
    SCOPED_TRACE("set " + std::to_string(n + 1));
    ASSERT_NO_FATAL_FAILURE(set());
  }
  EXPECT_EQ(threads().find("wined3d_cs"), std::string::npos) << "Wine's Direct3D draws on a thread of its own";
  quit();
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowChangesBusy,
                         ::testing::ValuesIn(Drivers), driverName);

}
