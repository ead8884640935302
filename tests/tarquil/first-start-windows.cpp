// What a new user meets, on tarquil.exe in a process of its own: the first
// start writes a settings file whose default keys play a game that shows
// its joypad bits on the screen; files that are no game, opened while a
// game runs, say why and leave it running; a folder on the command line
// says the same; one game opened by two names is one recent entry.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <headless/rom-builder.hpp>
#include <molv/encode/zip.hpp>

#include "program-session.hpp"
#include "../support/test-files.hpp"

namespace {

using namespace session;
using testfiles::readFile;
using testfiles::writeFile;

// Reads port 1's pad by hand every vertical blank and shows its 16 bits,
// shifted right by one, as the backdrop colour: each button lights a bit of
// its own in one of the three colour channels; no button is black.
auto joypadImage() -> std::string {
  Headless::LoROMBuilder rom;
  rom.put(0x8000, {
    0x78, 0x18, 0xfb,              // sei; clc; xce
    0xc2, 0x10, 0xe2, 0x20,        // rep #$10; sep #$20
    0xa9, 0x8f, 0x8d, 0x00, 0x21,  // forced blank
    0x9c, 0x2c, 0x21,              // nothing on the main screen: the backdrop
    0x9c, 0x00, 0x42,              // no interrupts, no automatic read
    0xa9, 0x0f, 0x8d, 0x00, 0x21,  // full brightness
    // $8017: wait for the vertical blank
    0xad, 0x12, 0x42, 0x10, 0xfb,
    0xa9, 0x01, 0x8d, 0x16, 0x40, 0x9c, 0x16, 0x40,  // latch the pads
    0xa2, 0x10, 0x00,                                // 16 bits
    // $8027: one bit into $00-$01, first bit (B) ending at the top
    0xad, 0x16, 0x40, 0x4a, 0x26, 0x00, 0x26, 0x01, 0xca, 0xd0, 0xf5,
    0xc2, 0x20, 0xa5, 0x00, 0x4a, 0xe2, 0x20,        // A = bits >> 1
    0x9c, 0x21, 0x21, 0x8d, 0x22, 0x21, 0xeb, 0x8d, 0x22, 0x21,  // colour 0
    // $8043: wait for the blank to end, then again
    0xad, 0x12, 0x42, 0x30, 0xfb, 0x80, 0xcd,
  });
  auto image = rom.build();
  return std::string((const char*)image.data(), image.size());
}

// A key by its scan code; arrows come with the E0 prefix.
auto key(WORD scanCode, bool extended, bool up) -> void { session::sendKey(scanCode, extended, up); }

// The title names the game, then the program, once a game runs.
auto gameOpened(HWND window) -> bool {
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  return std::wstring(title).find(L" \u2014 ") != std::wstring::npos;
}

auto widen(const std::string& text) -> std::wstring { return std::wstring(text.begin(), text.end()); }

// A settings file names the game in one recent entry only.
auto listedOnce(const std::string& written, const char* name) -> ::testing::AssertionResult {
  auto first = written.find(name);
  if(first == std::string::npos) return ::testing::AssertionFailure() << "not listed:\n" << written;
  if(written.find(name, first + 1) != std::string::npos) return ::testing::AssertionFailure() << "twice:\n" << written;
  return ::testing::AssertionSuccess();
}

constexpr const char* GDI = "Driver: GDI";

struct FirstStart : ::testing::Test {
  std::string scratch = environment("TARQUIL_SCRATCH");
  std::string game = scratch + "/joypad.sfc";
  Session run;
  HWND window = nullptr;

  void SetUp() override {
    ASSERT_FALSE(environment("TARQUIL_EXE").empty());
    writeFile(game, joypadImage());
  }
  auto start(const std::vector<std::wstring>& arguments) -> void {
    ASSERT_TRUE(run.start(arguments));
    ASSERT_TRUE(waitFor([&] { return (window = run.window()) != nullptr; }, 20000));
    SetForegroundWindow(window);
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 5000));
  }
  // Started on a game: the game runs, its first frames shown.
  auto play(const std::vector<std::wstring>& arguments) -> void {
    start(arguments);
    ASSERT_TRUE(waitFor([&] { return gameOpened(window); }, 20000));
    Sleep(1500);
    ASSERT_TRUE(steady(0, 10000)) << std::hex << colour();
  }
  // A settings file of a first start, with the GDI driver (whose picture
  // reaches the screen under Wine) in place of the default one.
  auto firstSettings(const char* name) -> std::string {
    auto path = scratch + "/" + name;
    DeleteFileA(path.c_str());
    Session first;
    EXPECT_TRUE(first.start({L"--settings=" + windowsPath(path)}));
    HWND main = nullptr;
    EXPECT_TRUE(waitFor([&] { return (main = first.window()) != nullptr; }, 20000));
    EXPECT_TRUE(settled(main));
    first.quit(main);
    EXPECT_EQ(first.finish(15000), 0u);
    auto text = readFile(path);
    auto driver = text.find("Driver: Direct3D 9.0");
    EXPECT_NE(driver, std::string::npos);
    if(driver != std::string::npos) text.replace(driver, 20, GDI);
    writeFile(path, text);
    return path;
  }
  // The game's backdrop, in the middle of the viewport.
  auto colour() -> uint32_t {
    HWND viewport = run.viewport(window);
    RECT client{};
    GetClientRect(viewport, &client);
    POINT middle{client.right / 2, client.bottom / 2};
    ClientToScreen(viewport, &middle);
    HDC screen = GetDC(nullptr);
    COLORREF pixel = GetPixel(screen, middle.x, middle.y);
    ReleaseDC(nullptr, screen);
    return uint32_t(GetRValue(pixel)) << 16 | uint32_t(GetGValue(pixel)) << 8 | GetBValue(pixel);
  }
  auto steady(uint32_t wanted, int milliseconds) -> bool {
    return waitFor([&] { return colour() == wanted; }, milliseconds);
  }
  // Holds a key until the picture changes; the colour it showed, or 0.
  // The game runs only with the focus: after a box or dialog closes, Wine
  // gives it back a few seconds later on a busy machine.
  auto held(WORD scanCode, bool extended) -> uint32_t {
    waitFor([&] { return GetForegroundWindow() == window; }, 10000);
    key(scanCode, extended, false);
    uint32_t seen = 0;
    waitFor([&] { return (seen = colour()) != 0; }, 10000);
    key(scanCode, extended, true);
    EXPECT_TRUE(steady(0, 3000));
    return seen;
  }
  // The open dialog of Ctrl+O, given a path.
  auto openThroughTheDialog(const std::string& path) -> bool {
    SetForegroundWindow(window);
    waitFor([&] { return GetForegroundWindow() == window; }, 2000);
    INPUT keys[4] = {};
    WORD codes[4] = {VK_CONTROL, 'O', 'O', VK_CONTROL};
    for(int n = 0; n < 4; n++) {
      keys[n].type = INPUT_KEYBOARD;
      keys[n].ki.wVk = codes[n];
      keys[n].ki.dwFlags = n >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
    HWND dialog = nullptr;
    if(!waitFor([&] { return (dialog = run.dialog()) != nullptr; }, 10000)) {
      ADD_FAILURE() << "no open dialog";
      return false;
    }
    Sleep(300);
    HWND field = fileNameField(dialog);
    if(!field) {
      ADD_FAILURE() << "no file name field";
      return false;
    }
    auto wide = windowsPath(path);
    SendMessageW(field, WM_SETTEXT, 0, (LPARAM)wide.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return waitFor([&] { return !IsWindow(dialog); }, 5000);
  }
  auto errorBox() -> std::wstring {
    HWND box = nullptr;
    if(!waitFor([&] { return (box = run.dialog()) != nullptr; }, 10000)) return {};
    Sleep(200);
    auto text = dialogText(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    waitFor([&] { return !IsWindow(box); }, 5000);
    return text;
  }
};

struct Button {
  const char* name;
  WORD scanCode;
  bool extended;
  uint32_t channel;  // the colour channel its bit lies in
};

constexpr uint32_t Red = 0xff0000, Green = 0x00ff00, Blue = 0x0000ff;

TEST_F(FirstStart, TheDefaultKeysPlayAndAQuickTapCounts) {
  auto settings = firstSettings("first.qel");
  auto written = readFile(settings);
  EXPECT_NE(written.find("Gamepad\n      Up: 0x1/0/86\n"), std::string::npos) << written;
  play({L"--settings=" + windowsPath(settings), windowsPath(game)});

  const Button buttons[] = {
    {"Up", 0x48, true, Blue},        {"Down", 0x50, true, Green},   {"Left", 0x4b, true, Green},
    {"Right", 0x4d, true, Green},    {"Z: B", 0x2c, false, Blue},   {"X: A", 0x2d, false, Green},
    {"A: Y", 0x1e, false, Blue},     {"S: X", 0x1f, false, Green},  {"Q: L", 0x10, false, Red},
    {"W: R", 0x11, false, Red},      {"Return: Start", 0x1c, false, Blue},
    {"Right Shift: Select", 0x36, false, Blue},
  };
  std::map<uint32_t, std::string> colours;
  for(auto& button : buttons) {
    SCOPED_TRACE(button.name);
    uint32_t seen = held(button.scanCode, button.extended);
    EXPECT_NE(seen, 0u);
    EXPECT_EQ(seen & ~button.channel, 0u) << std::hex << seen;
    EXPECT_TRUE(colours.emplace(seen, button.name).second) << "the same colour as " << colours[seen];
  }

  // A tap far shorter than a frame still reaches the game.
  uint32_t tapped = 0;
  key(0x2c, false, false);
  Sleep(5);
  key(0x2c, false, true);
  // The picture shows it for a few frames: looked at without a pause.
  for(auto end = GetTickCount() + 1000; GetTickCount() < end && (tapped = colour()) == 0;) Sleep(1);
  EXPECT_EQ(tapped, colours.count(tapped) ? tapped : ~0u) << std::hex << tapped;
  EXPECT_TRUE(steady(0, 3000));

  // P pauses: the pad no longer reaches the picture; P again goes on.
  key(0x19, false, false), Sleep(80), key(0x19, false, true);
  Sleep(300);
  key(0x2c, false, false);
  Sleep(500);
  EXPECT_EQ(colour(), 0u);
  key(0x2c, false, true);
  key(0x19, false, false), Sleep(80), key(0x19, false, true);
  EXPECT_NE(held(0x2c, false), 0u);

  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
}

TEST_F(FirstStart, FilesThatAreNoGameSayWhyAndTheGameKeepsRunning) {
  auto settings = firstSettings("bad.qel");
  writeFile(scratch + "/empty.sfc", "");
  writeFile(scratch + "/text.smc", "This is a text file, not a game.\r\n");
  {
    std::ofstream zeros(scratch + "/zeros.sfc", std::ios::binary);
    zeros.seekp((64 << 20) - 1);
    zeros.put('\0');
  }
  // A .zip of a game cut short; one holding a text only.
  auto zip = [&](const char* name, const char* entry, const std::string& bytes) {
    molv::Encode::ZIP archive((scratch + "/" + name).c_str());
    archive.append(entry, (const uint8_t*)bytes.data(), bytes.size());
  };
  zip("whole.zip", "game.sfc", joypadImage());
  writeFile(scratch + "/truncated.zip", readFile(scratch + "/whole.zip").substr(0, 0x3000));
  zip("nogame.zip", "readme.txt", std::string(0x9000, 'x'));
  // One 6-byte text alone in an archive of either kind: the archive's message
  // for both. The .7z as 7-Zip stores it ("7zz a -m0=Copy", no times).
  zip("note.zip", "note.txt", "hello\n");
  {
    static const uint8_t note7z[] = {
      0x37, 0x7a, 0xbc, 0xaf, 0x27, 0x1c, 0x00, 0x04, 0x65, 0xc7, 0x62, 0x55, 0x06, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x3e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe1, 0x41, 0x1c, 0x6b, 0x68, 0x65,
      0x6c, 0x6c, 0x6f, 0x0a, 0x01, 0x04, 0x06, 0x00, 0x01, 0x09, 0x06, 0x00, 0x07, 0x0b, 0x01, 0x00, 0x01,
      0x01, 0x00, 0x0c, 0x06, 0x00, 0x08, 0x0a, 0x01, 0x20, 0x30, 0x3a, 0x36, 0x00, 0x00, 0x05, 0x01, 0x11,
      0x13, 0x00, 0x6e, 0x00, 0x6f, 0x00, 0x74, 0x00, 0x65, 0x00, 0x2e, 0x00, 0x74, 0x00, 0x78, 0x00, 0x74,
      0x00, 0x00, 0x00, 0x19, 0x00, 0x15, 0x06, 0x01, 0x00, 0x20, 0x80, 0xa4, 0x81, 0x00, 0x00};
    writeFile(scratch + "/note.7z", std::string((const char*)note7z, sizeof note7z));
  }
  // A Game Boy game opened as the console's own.
  writeFile(scratch + "/game.gb", std::string(0x8000, '\0'));
  // One known by the logo its header carries for the boot code, named as ours.
  {
    static const uint8_t logo[24] = {0xce, 0xed, 0x66, 0x66, 0xcc, 0x0d, 0x00, 0x0b, 0x03, 0x73, 0x00, 0x83,
                                     0x00, 0x0c, 0x00, 0x0d, 0x00, 0x08, 0x11, 0x1f, 0x88, 0x89, 0x00, 0x0e};
    std::string image(0x8000, '\0');
    image.replace(0x104, sizeof(logo), (const char*)logo, sizeof(logo));
    writeFile(scratch + "/handheld.sfc", image);
  }

  play({L"--settings=" + windowsPath(settings), windowsPath(game)});
  struct Case {
    const char* file;
    const wchar_t* reason;
  };
  const Case cases[] = {
    {"empty.sfc", L"is empty: there is no game in it."},
    {"truncated.zip", L"is a damaged archive."},
    {"nogame.zip", L"There is no game in the archive"},
    {"note.zip", L"There is no game in the archive"},
    {"note.7z", L"There is no game in the archive"},
    {"text.smc", L"is too small to be a game."},
    {"zeros.sfc", L"is too large to be a game."},
    {"game.gb", L"is a Game Boy game. Game Boy games play through the Super Game Boy cartridge"},
    {"handheld.sfc", L"is a Game Boy game. Game Boy games play through the Super Game Boy cartridge"},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.file);
    ASSERT_TRUE(openThroughTheDialog(scratch + "/" + item.file));
    auto text = errorBox();
    EXPECT_NE(text.find(item.reason), std::wstring::npos) << std::string(text.begin(), text.end());
    // Beside the running game: named by its name alone.
    EXPECT_NE(text.find(widen(item.file)), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_EQ(text.find(windowsPath(scratch)), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_EQ(text.find(L"Z:/"), std::wstring::npos);
    // Still the game, still running: a key still lights the picture.
    EXPECT_NE(held(0x2c, false), 0u);
  }
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
  auto written = readFile(settings);
  for(auto& item : cases) EXPECT_EQ(written.find(item.file), std::string::npos) << item.file;
  EXPECT_NE(written.find("joypad.sfc"), std::string::npos);
}

TEST_F(FirstStart, AFolderOnTheCommandLineSaysItHoldsNoGame) {
  auto folder = scratch + "/no-game-here";
  CreateDirectoryA(folder.c_str(), nullptr);
  writeFile(folder + "/readme.txt", "nothing");
  ASSERT_TRUE(run.start({L"--settings=" + windowsPath(scratch + "/folder.qel"), windowsPath(folder)}));
  auto text = errorBox();
  EXPECT_NE(text.find(L"There is no game in the folder"), std::wstring::npos) << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(windowsPath(folder) + L"\\."), std::wstring::npos) << std::string(text.begin(), text.end());
  ASSERT_TRUE(waitFor([&] { return (window = run.window()) != nullptr; }, 10000));
  Sleep(1500);
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
}

TEST_F(FirstStart, OneGameByTwoNamesIsOneRecentEntry) {
  auto settings = scratch + "/recent.qel";
  DeleteFileA(settings.c_str());
  // As Wine's Z: drive shows it, then as the host's own path.
  std::wstring unix = widen(game);
  for(auto& name : {windowsPath(game), unix}) {
    Session once;
    ASSERT_TRUE(once.start({L"--settings=" + windowsPath(settings), name}));
    HWND main = nullptr;
    ASSERT_TRUE(waitFor([&] { return (main = once.window()) != nullptr; }, 20000));
    ASSERT_TRUE(waitFor([&] { return gameOpened(main); }, 20000));
    // The title comes before the open has put the game in the list.
    Sleep(1500);
    once.quit(main);
    EXPECT_EQ(once.finish(15000), 0u);
  }
  auto written = readFile(settings);
  EXPECT_TRUE(listedOnce(written, "joypad.sfc"));
}

// Dragged by its title bar, the window comes back there at the next start;
// a kept place off the screen comes back inside the work area.
TEST_F(FirstStart, TheWindowComesBackWhereItWasLeft) {
  auto settings = firstSettings("position.qel");
  auto frame = [&] {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  };
  start({L"--settings=" + windowsPath(settings)});
  ASSERT_TRUE(settled(window));
  RECT before = frame();
  // Moved as a user moves it by hand: the move command of the window's
  // menu (Alt+Space, M), then arrow keys and Return.
  auto tap = [](WORD virtualKey) {
    INPUT keys[2] = {};
    for(int n = 0; n < 2; n++) {
      keys[n].type = INPUT_KEYBOARD;
      keys[n].ki.wVk = virtualKey;
      keys[n].ki.dwFlags = n ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(2, keys, sizeof(INPUT));
    Sleep(60);
  };
  INPUT alt[4] = {};
  WORD codes[4] = {VK_MENU, VK_SPACE, VK_SPACE, VK_MENU};
  for(int n = 0; n < 4; n++) {
    alt[n].type = INPUT_KEYBOARD;
    alt[n].ki.wVk = codes[n];
    alt[n].ki.dwFlags = n >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, alt, sizeof(INPUT));
  Sleep(500);
  tap('M');
  Sleep(300);
  for(int n = 0; n < 6; n++) tap(VK_LEFT);
  for(int n = 0; n < 4; n++) tap(VK_DOWN);
  tap(VK_RETURN);
  ASSERT_TRUE(waitFor([&] { return frame().left != before.left; }, 3000));
  Sleep(500);
  RECT moved = frame();
  EXPECT_LT(moved.left, before.left);
  EXPECT_GT(moved.top, before.top);
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);

  Session again;
  ASSERT_TRUE(again.start({L"--settings=" + windowsPath(settings)}));
  HWND second = nullptr;
  ASSERT_TRUE(waitFor([&] { return (second = again.window()) != nullptr; }, 20000));
  ASSERT_TRUE(settled(second));
  RECT back{};
  GetWindowRect(second, &back);
  EXPECT_EQ(back.left, moved.left);
  EXPECT_EQ(back.top, moved.top);
  again.quit(second);
  EXPECT_EQ(again.finish(15000), 0u);

  // Kept far off the screen: back inside the work area.
  auto text = readFile(settings);
  auto at = text.find("WindowPosition: ");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, text.find('\n', at) - at, "WindowPosition: 30000,-30000");
  writeFile(settings, text);
  Session offScreen;
  ASSERT_TRUE(offScreen.start({L"--settings=" + windowsPath(settings)}));
  HWND third = nullptr;
  ASSERT_TRUE(waitFor([&] { return (third = offScreen.window()) != nullptr; }, 20000));
  ASSERT_TRUE(settled(third));
  RECT inside{}, work{};
  GetWindowRect(third, &inside);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(inside.left, work.left);
  EXPECT_GE(inside.top, work.top);
  EXPECT_LE(inside.right, work.right);
  EXPECT_LE(inside.bottom, work.bottom);
  offScreen.quit(third);
  EXPECT_EQ(offScreen.finish(15000), 0u);
}

// Opened from the command line by the host's path, then through the
// dialog, which names it Z:\... and gives another option part: one entry,
// in the dialog's form.
TEST_F(FirstStart, TheCommandLineAndTheDialogGiveOneRecentEntry) {
  auto settings = firstSettings("recent-dialog.qel");
  play({L"--settings=" + windowsPath(settings), widen(game)});
  ASSERT_TRUE(openThroughTheDialog(game));
  // Open again: the game runs, and a key still lights its picture.
  Sleep(2000);
  EXPECT_EQ(run.dialog(), nullptr);
  EXPECT_NE(held(0x2c, false), 0u);
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
  auto written = readFile(settings);
  EXPECT_TRUE(listedOnce(written, "joypad.sfc"));
  EXPECT_NE(written.find("Z:/"), std::string::npos) << written;
}

// The two forms a game was stored in, from the command line and from the
// dialog, left from an earlier version: one entry after a start, the newer.
TEST_F(FirstStart, AGameStoredInTwoFormsIsOneRecentEntryAfterAStart) {
  auto settings = firstSettings("two-forms.qel");
  auto dialogForm = game;
  if(dialogForm.rfind("/", 0) == 0) dialogForm = "Z:" + dialogForm;
  writeFile(settings, readFile(settings) + "Game\n  Recent\n    1: Auto;" + game + "\n    2: ;" + dialogForm + "\n");
  start({L"--settings=" + windowsPath(settings)});
  ASSERT_TRUE(settled(window));
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
  auto written = readFile(settings);
  EXPECT_TRUE(listedOnce(written, "joypad.sfc"));
  EXPECT_NE(written.find("1: Auto;" + game), std::string::npos) << written;
}

// The control of the main window whose text begins so (the status bar's
// message label among them); none when there is none.
auto labelStarting(HWND window, const std::wstring& start) -> HWND {
  for(HWND child : childWindows(window)) {
    if(IsWindowVisible(child) && textOf(child).rfind(start, 0) == 0) return child;
  }
  return nullptr;
}

// What the status bar's label shows of its text: as the label draws it, in
// the toolkit's bold 8-point Tahoma with an ellipsis where it is cut.
auto visiblePart(HWND label) -> std::wstring {
  std::wstring text = textOf(label);
  RECT area{};
  GetClientRect(label, &area);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(area.right, 1), std::max<LONG>(area.bottom, 1));
  HFONT font = CreateFontW(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSX), 72), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, L"Tahoma");
  auto oldBitmap = SelectObject(dc, bitmap);
  auto oldFont = SelectObject(dc, font);
  // Drawn as the label draws it; the string then holds what was drawn.
  std::wstring shown = text + std::wstring(8, L'\0');
  DrawTextW(dc, shown.data(), -1, &area, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return shown.c_str();
}

auto narrow(const std::wstring& text) -> std::string {
  std::string result;
  for(wchar_t c : text) result += c < 0x80 ? char(c) : '?';
  return result;
}

// The state keys and the movie's Stop say on the status bar what they did,
// read from the main window: F2 beside a damaged archive says first that it
// saved, then where the archive went, and F2 again and F4 save and load the
// first slot, each naming it; a screenshot names its picture first and its
// folder after it. At the default window size the label shows the start of
// a long message; its tool tip shows it whole, and it stays longer than
// the 2 s of a short one. A recording stopped offers the game's name in the
// save dialog's name box; with the game closed, F4, F2 and F6 each say that
// no game is open.
TEST_F(FirstStart, TheStateKeysAndTheMoviesStopSayWhatTheyDid) {
  auto settings = firstSettings("states.qel");
  // States and screenshots in folders of their own, away from the game's,
  // whose paths make the messages longer than the status bar.
  auto folders = readFile(settings);
  auto paths = folders.find("\nPath\n");
  ASSERT_NE(paths, std::string::npos) << folders;
  for(auto [key, folder] : {std::pair{"\n  States\n", "states"}, {"\n  Screenshots\n", "shots"}}) {
    auto at = folders.find(key, paths);
    ASSERT_NE(at, std::string::npos) << key;
    folders.replace(at, std::string(key).size(), std::string(key).substr(0, std::string(key).size() - 1) + ": Z:" +
                                                    scratch + "/" + folder + "/\n");
  }
  writeFile(settings, folders);
  std::string home = scratch + "/game";
  CreateDirectoryA(home.c_str(), nullptr);
  CreateDirectoryA((scratch + "/states").c_str(), nullptr);
  writeFile(home + "/joypad.sfc", joypadImage());
  for(auto name : {"joypad.vkz", "joypad.vkz.bad", "joypad.vkz.bad.1"}) {
    DeleteFileA((scratch + "/states/" + name).c_str());
  }
  writeFile(scratch + "/states/joypad.vkz", "PK damaged");
  // The pointer away from the window: it would hold a message on the status bar.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
  play({L"--settings=" + windowsPath(settings), windowsPath(home + "/joypad.sfc")});
  auto status = [&](const wchar_t* text) { return waitFor([&] { return showsText(window, text); }, 10000); };
  auto focused = [&] {
    SetForegroundWindow(window);
    return waitFor([&] { return GetForegroundWindow() == window; }, 10000);
  };
  auto function = [&](WORD scanCode) {
    ASSERT_TRUE(focused());
    pressKey(scanCode, 80);
  };
  // The pointer rested on the label: the tip's text, read from its window.
  auto tipOf = [&](HWND label) -> std::wstring {
    RECT area{};
    GetWindowRect(label, &area);
    POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    SetCursorPos(middle.x - 3, middle.y);
    Sleep(100);
    SetCursorPos(middle.x, middle.y);
    HWND tip = nullptr;
    waitFor([&] { return (tip = findWindow(run.process.dwProcessId, L"halvexToolTip")) != nullptr; }, 5000);
    std::wstring text = tip ? textOf(tip) : L"";
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    return text;
  };
  constexpr WORD F2 = 0x3c, F4 = 0x3e, F6 = 0x40, F9 = 0x43;

  // Saved, and where the damaged archive went: the label starts with that.
  function(F2);
  std::wstring saved = L"Saved [Slot 1]: the damaged state archive was kept as ";
  HWND label = nullptr;
  ASSERT_TRUE(waitFor([&] { return (label = labelStarting(window, saved)) != nullptr; }, 10000));
  std::wstring whole = saved + windowsPath(scratch + "/states/joypad.vkz.bad");
  EXPECT_EQ(narrow(textOf(label)), narrow(whole));
  auto visible = visiblePart(label);
  EXPECT_NE(visible, whole) << "not cut: " << narrow(visible);
  EXPECT_EQ(visible.rfind(L"Saved [Slot 1]: the damaged state archive", 0), 0u) << narrow(visible);
  EXPECT_EQ(narrow(tipOf(label)), narrow(whole));
  EXPECT_EQ(readFile(scratch + "/states/joypad.vkz.bad"), "PK damaged");

  function(F2);
  EXPECT_TRUE(status(L"Saved [Slot 1]"));
  function(F4);
  EXPECT_TRUE(status(L"Loaded [Slot 1]"));

  // A screenshot: its name first, its folder after it, the whole in the tip.
  function(F9);
  std::wstring captured = L"Captured screenshot [";
  ASSERT_TRUE(waitFor([&] { return (label = labelStarting(window, captured)) != nullptr; }, 10000));
  auto shownAt = GetTickCount();
  std::wstring text = textOf(label);
  auto end = text.find(L"] in ");
  ASSERT_NE(end, std::wstring::npos) << narrow(text);
  std::wstring name = text.substr(captured.size(), end - captured.size());
  EXPECT_EQ(text, captured + name + L"] in " + windowsPath(scratch + "/shots/joypad/"));
  EXPECT_NE(GetFileAttributesW((windowsPath(scratch + "/shots/joypad/") + name).c_str()), INVALID_FILE_ATTRIBUTES);
  visible = visiblePart(label);
  EXPECT_NE(visible, text) << "not cut: " << narrow(visible);
  EXPECT_EQ(visible.rfind(captured + name + L"]", 0), 0u) << narrow(visible);
  // Longer than a short message's 2 s, then gone.
  Sleep(std::max<int>(0, 3000 - int(GetTickCount() - shownAt)));
  EXPECT_EQ(textOf(label), text) << "gone within 3 s";
  EXPECT_EQ(narrow(tipOf(label)), narrow(text));
  EXPECT_TRUE(waitFor([&] { return textOf(label) != text; }, 15000)) << "still there";

  // Tools > Movie > Record, then Stop (the last entry, up from the first),
  // each menu waited for as it drops down.
  auto menusOpen = [] {
    int open = 0;
    for(HWND next = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); next;
        next = FindWindowExW(nullptr, next, L"#32768", nullptr)) {
      open += IsWindowVisible(next) != 0;
    }
    return open;
  };
  auto movieEntry = [&](WORD step) {
    ASSERT_TRUE(focused());
    for(WORD key : {VK_F10, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN}) pressChord({key});
    ASSERT_TRUE(waitFor([&] { return menusOpen() == 1; }, 10000)) << "no Tools menu";
    for(WORD key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) pressChord({key});
    ASSERT_TRUE(waitFor([&] { return menusOpen() == 2; }, 10000)) << "no Movie menu";
    pressChord({step});
    pressChord({VK_RETURN});
    ASSERT_TRUE(waitFor([&] { return menusOpen() == 0; }, 10000));
  };
  movieEntry(VK_DOWN);
  EXPECT_TRUE(status(L"Movie recording started"));
  movieEntry(VK_UP);
  HWND dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = run.dialog()) != nullptr; }, 10000)) << "no save dialog";
  EXPECT_EQ(textOf(dialog), L"Save Movie");
  HWND field = nullptr;
  EXPECT_TRUE(waitFor([&] { return (field = fileNameField(dialog)) && textOf(field) == L"joypad.vkv"; }, 5000))
    << (field ? std::string("the name box reads ") + std::string(textOf(field).begin(), textOf(field).end()) : "");
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(waitFor([&] { return !IsWindow(dialog); }, 5000));
  EXPECT_TRUE(status(L"Movie not recorded"));

  ASSERT_TRUE(focused());
  pressChord({VK_CONTROL, 'W'});
  ASSERT_TRUE(waitFor([&] { return !gameOpened(window); }, 10000));
  for(WORD key : {F4, F2, F6}) {
    SCOPED_TRACE(key);
    // Each key's own message: the last one has gone first.
    ASSERT_TRUE(waitFor([&] { return !showsText(window, L"No game is open"); }, 10000));
    function(key);
    EXPECT_TRUE(status(L"No game is open"));
  }
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
}

// The widest gap between ink columns of a band of rows, against the widest
// of the others: a key in its own column stands far apart from the words of
// its label, which are a space apart.
struct Gaps {
  int widest = 0;
  int next = 0;
};
auto gapsOf(const std::vector<uint32_t>& picture, int width, int top, int bottom) -> Gaps {
  uint32_t background = picture[size_t(top + bottom) / 2 * width + width - 4];
  Gaps gaps;
  int run = 0;
  bool inked = false;
  // Inside the menu's frame.
  for(int x = 4; x < width - 4; x++) {
    bool ink = false;
    for(int y = top; y < bottom && !ink; y++) ink = picture[size_t(y) * width + x] != background;
    if(!ink) {
      run++;
      continue;
    }
    if(inked && run > gaps.widest) gaps.next = gaps.widest, gaps.widest = run;
    else if(inked && run > gaps.next) gaps.next = run;
    inked = true;
    run = 0;
  }
  return gaps;
}

// Tools > Run Mode: the Pause/Break key of "Pause Emulation", that menu's
// longest label, shows in a column of its own as every other key does.
TEST_F(FirstStart, ThePauseKeyShowsInTheShortcutColumn) {
  auto settings = firstSettings("pause-key.qel");
  play({L"--settings=" + windowsPath(settings), windowsPath(game)});
  // Tools, then Save State, Load State, Speed and Run Mode, then its items.
  for(WORD key : {VK_F10, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) {
    pressChord({key});
    Sleep(200);
  }
  // The smallest menu open is Run Mode's, of three items.
  HWND menu = nullptr;
  waitFor([&] {
    menu = nullptr;
    int smallest = 1 << 30;
    for(HWND next = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); next;
        next = FindWindowExW(nullptr, next, L"#32768", nullptr)) {
      RECT r{};
      GetWindowRect(next, &r);
      if(IsWindowVisible(next) && r.bottom - r.top < smallest) smallest = r.bottom - r.top, menu = next;
    }
    return menu && smallest < 120;
  }, 3000);
  ASSERT_NE(menu, nullptr);
  Sleep(500);
  int width = 0, height = 0;
  auto shown = picture(menu, width, height);
  ASSERT_GT(height, 12);
  // The middle item, clear of the frame.
  auto gaps = gapsOf(shown, width, height / 3 + 3, height * 2 / 3 - 3);
  EXPECT_GT(gaps.next, 0);
  EXPECT_GE(gaps.widest, 2 * gaps.next) << gaps.widest << " " << gaps.next;
  for(int n = 0; n < 3; n++) {
    pressChord({VK_ESCAPE});
    Sleep(150);
  }
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
}

// The console, which the script running these tests keeps: a session that
// plays, drops every menu, takes a screenshot and opens the recent list asks
// Wine for no drive's volume, which it would answer there with a line.
TEST_F(FirstStart, ASessionLeavesTheConsoleQuiet) {
  auto console = environment("TARQUIL_CONSOLE");
  ASSERT_FALSE(console.empty());
  auto settings = firstSettings("quiet.qel");
  auto before = readFile(console).size();
  // Our own line first: the console is kept as it is written.
  std::fputs("console kept\n", stderr);
  std::fflush(stderr);
  play({L"--settings=" + windowsPath(settings), windowsPath(game)});
  EXPECT_NE(held(0x2c, false), 0u);
  pressChord({VK_F9});
  Sleep(1000);
  pressChord({VK_F10});
  Sleep(200);
  pressChord({VK_DOWN});
  for(int menu = 0; menu < 6; menu++) {
    Sleep(300);
    pressChord({VK_RIGHT});
  }
  pressChord({VK_ESCAPE});
  pressChord({VK_ESCAPE});
  Sleep(500);
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
  auto written = readFile(console).substr(before);
  EXPECT_NE(written.find("console kept"), std::string::npos) << written;
  EXPECT_EQ(written.find("Read access denied"), std::string::npos) << written;
  EXPECT_EQ(written.find("wine: "), std::string::npos) << written;
}

}
