// The Windows bodies under Wine: message boxes and the task dialog closed
// from a helper thread, the keyboard hook fed by SendInput, GDI+ PNG output,
// the program's resource and the locale.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <molv/image/image.hpp>

#include <shellkit/about.hpp>
#include <shellkit/keyboard-hook.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/message-box.hpp>
#include <shellkit/png-writer.hpp>
#include <shellkit/text.hpp>

namespace {

using namespace shellkit;
namespace fs = std::filesystem;

// What a helper thread saw of the first dialog of a thread before closing it.
struct Seen {
  std::wstring caption, text;
  bool topmost = false;
  int defaultButton = 0;
  bool hasLink = false;
  bool found = false;
  // The press closed the dialog (not the fallback below).
  bool closed = false;
};

auto findDialog(DWORD thread) -> HWND {
  HWND found = nullptr;
  EnumThreadWindows(thread, [](HWND window, LPARAM data) -> BOOL {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if(std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
      *(HWND*)data = window;
      return FALSE;
    }
    return TRUE;
  }, (LPARAM)&found);
  return found;
}

// A dialog takes a click once it and the button are shown and enabled; a
// message posted before that can be lost.
auto ready(HWND dialog, int button) -> bool {
  HWND item = GetDlgItem(dialog, button);
  return IsWindowVisible(dialog) && IsWindowEnabled(dialog) && item && IsWindowVisible(item) && IsWindowEnabled(item);
}

auto note(HWND dialog, Seen& seen) -> void {
  seen.found = true;
  wchar_t buffer[4096] = {};
  GetWindowTextW(dialog, buffer, 4096);
  seen.caption = buffer;
  buffer[0] = 0;
  GetDlgItemTextW(dialog, 0xffff, buffer, 4096);
  seen.text = buffer;
  seen.topmost = GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST;
  // The default button is the push button drawn as the default one.
  for(int id : {IDOK, IDYES, IDNO}) {
    if(HWND item = GetDlgItem(dialog, id); item && (GetWindowLongW(item, GWL_STYLE) & 0x0f) == BS_DEFPUSHBUTTON) seen.defaultButton = id;
  }
  EnumChildWindows(dialog, [](HWND child, LPARAM data) -> BOOL {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if(std::wstring(name) == L"SysLink") *(bool*)data = true;
    return TRUE;
  }, (LPARAM)&seen.hasLink);
}

// For its lifetime a helper thread waits for the dialog of `thread`,
// records it, then presses `button` until the dialog is gone. Whatever
// happens the dialog ends: when none shows up in time, or the presses do
// not close it, WM_QUIT ends the thread's modal loop and `seen` says so,
// so a test fails instead of blocking for ever.
struct Closer {
  Closer(DWORD thread, int button, Seen& seen) : thread(thread) {
    helper = std::thread([this, button, &seen] {
      using clock = std::chrono::steady_clock;
      // A loaded machine can take seconds to show the first box.
      auto deadline = clock::now() + std::chrono::seconds(30);
      HWND dialog = nullptr;
      while(!dialog && clock::now() < deadline) {
        dialog = findDialog(this->thread);
        if(!dialog || !ready(dialog, button)) dialog = nullptr, Sleep(10);
      }
      if(dialog) {
        Sleep(50);
        note(dialog, seen);
        deadline = clock::now() + std::chrono::seconds(30);
        while(IsWindow(dialog) && clock::now() < deadline) {
          PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
          for(int n = 0; n < 100 && IsWindow(dialog); n++) Sleep(10);
        }
        seen.closed = !IsWindow(dialog);
        if(seen.closed) return;
      }
      while(!shown) {
        PostThreadMessageW(this->thread, WM_QUIT, 0, 0);
        Sleep(100);
      }
    });
  }
  // Called once the dialog's call has returned.
  ~Closer() {
    shown = true;
    helper.join();
    MSG message;
    while(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
  }
  DWORD thread;
  std::atomic<bool> shown = false;
  std::thread helper;
};

struct ShellkitDesktop : ::testing::Test {
  void SetUp() override {
    setLocalisationPlatform(systemLocalisationPlatform());
    initializeLocalization();
  }
  void TearDown() override { translations.clear(), currentLanguage.clear(); }
};

TEST_F(ShellkitDesktop, ResourceTableLoads) {
  EXPECT_EQ(translations.size(), 412u);
  EXPECT_EQ(translate("Common.Yes"), "Yes");
  EXPECT_EQ(loadResource(201, 255), "");
  // The common-controls manifest and the icon group of six sizes.
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)), nullptr);
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), nullptr);
  HRSRC group = FindResourceW(nullptr, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14));
  ASSERT_NE(group, nullptr);
  auto directory = (const uint16_t*)LockResource(LoadResource(nullptr, group));
  ASSERT_NE(directory, nullptr);
  EXPECT_EQ(directory[2], 6);  // idCount
}

TEST_F(ShellkitDesktop, MessageBoxes) {
  struct Case {
    const char* what;
    std::function<int()> show;
    int button;
    std::wstring caption, text;
    bool topmost;
    int defaultButton;
    int result;
  };
  const Case cases[] = {
    {"error with the default caption", [] { showError("It failed", "", nullptr); return 0; }, IDOK, L"Error", L"It failed", true, IDOK, 0},
    {"warning keeps an empty caption", [] { showWarning("Careful", "", nullptr); return 0; }, IDOK, L"", L"Careful", true, IDOK, 0},
    {"notice", [] { showInfo("Done \xe2\x80\xa2 ok", "Info", nullptr); return 0; }, IDOK, L"Info", L"Done \u2022 ok", true, IDOK, 0},
    {"question answered yes", [] { return int(askYesNo("Go on?", "", nullptr)); }, IDYES, L"Are you sure?", L"Go on?", false, IDNO, 1},
    {"question answered no", [] { return int(askYesNo("Go on?", "Mine", nullptr)); }, IDNO, L"Mine", L"Go on?", false, IDNO, 0},
    {"confirmation with its own title", [] { return int(confirm("Settings.Drivers.changeConfirm", nullptr)); }, IDYES, L"Change driver?",
     toUtf16(translate("Settings.Drivers.changeConfirm")), false, IDNO, 1},
    {"confirmation of a missing key", [] { return int(confirm("No.Such.Key", nullptr)); }, IDYES, L"Are you sure?", L"", false, IDNO, 1},
  };
  for(auto& c : cases) {
    Seen seen;
    int result = 0;
    {
      Closer helper(GetCurrentThreadId(), c.button, seen);
      result = c.show();
    }
    ASSERT_TRUE(seen.found) << c.what;
    ASSERT_TRUE(seen.closed) << c.what;
    EXPECT_EQ(seen.caption, c.caption) << c.what;
    EXPECT_EQ(seen.text, c.text) << c.what;
    // Questions are never topmost. (Wine does not make boxes with MB_TOPMOST
    // topmost windows, so the other rows cannot be checked here.)
    if(!c.topmost) {
      EXPECT_FALSE(seen.topmost) << c.what;
    }
    EXPECT_EQ(seen.defaultButton, c.defaultButton) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
}

TEST_F(ShellkitDesktop, AboutIsATaskDialogWithLinks) {
  Seen seen;
  {
    Closer helper(GetCurrentThreadId(), IDOK, seen);
    showAbout(nullptr);
  }
  ASSERT_TRUE(seen.found);
  ASSERT_TRUE(seen.closed);
  EXPECT_EQ(seen.caption, L"About tarquil");
  EXPECT_TRUE(seen.hasLink) << "the common-controls 6 task dialog, not the fallback box";
  EXPECT_EQ(aboutLinkCallback(nullptr, 0, 0, 0, 0), S_OK);
}

TEST(ShellkitWindows, WorkAreaAndRoots) {
  auto area = workAreaSize();
  EXPECT_GT(area.width, 0);
  EXPECT_GT(area.height, 0);
  HWND top = CreateWindowExW(0, L"STATIC", L"top", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  EXPECT_TRUE(isRootWindow(top));
  EXPECT_FALSE(isRootWindow(child));
  EXPECT_FALSE(isRootWindow(nullptr));
  DestroyWindow(top);
}

struct Key {
  uint64_t key;
  bool fresh, shift, ctrl, alt;
};
std::vector<Key> keys;
void record(uint64_t key, bool fresh, bool shift, bool ctrl, bool alt) { keys.push_back({key, fresh, shift, ctrl, alt}); }
std::vector<UINT> windowKeys;

auto pump(int milliseconds) -> void {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while(std::chrono::steady_clock::now() < end) {
    MSG message;
    while(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  }
}

auto send(WORD key, bool up) -> void {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

TEST(ShellkitWindows, KeyboardHookSeesKeysBeforeTheWindow) {
  WNDCLASSW type = {};
  type.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if(message == WM_KEYDOWN || message == WM_KEYUP) windowKeys.push_back(UINT(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
  };
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"ShellkitHookTest";
  RegisterClassW(&type);
  HWND window = CreateWindowExW(0, L"ShellkitHookTest", L"hook", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  SetFocus(window);
  pump(200);
  keys.clear(), windowKeys.clear();

  // Other test programs share the display and may take the focus: the keys
  // are sent again until the window had it throughout.
  for(int attempt = 0; attempt < 5; attempt++) {
    SetForegroundWindow(window);
    SetFocus(window);
    pump(100);
    keys.clear(), windowKeys.clear();
    installKeyboardHook(record);
    send(VK_CONTROL, false);
    send('O', false);
    send('O', false);  // held: a repeat
    send('O', true);
    send(VK_CONTROL, true);
    pump(300);
    EXPECT_TRUE(removeKeyboardHook());
    send('P', false);
    send('P', true);
    pump(200);
    if(GetForegroundWindow() == window && std::count(windowKeys.begin(), windowKeys.end(), UINT('O')) >= 3) break;
  }
  DestroyWindow(window);

  std::vector<Key> letters;
  for(auto& key : keys) {
    if(key.key == 'O' || key.key == 'P') letters.push_back(key);
  }
  ASSERT_EQ(letters.size(), 3u) << "no key after the hook is gone";
  EXPECT_TRUE(letters[0].fresh);
  EXPECT_TRUE(letters[0].ctrl);
  EXPECT_FALSE(letters[0].shift);
  EXPECT_FALSE(letters[0].alt);
  EXPECT_FALSE(letters[1].fresh);  // repeat
  EXPECT_FALSE(letters[2].fresh);  // release
  // The hook swallows nothing: the window got the keys too.
  EXPECT_GE(std::count(windowKeys.begin(), windowKeys.end(), UINT('O')), 3);
}

TEST(ShellkitWindows, GdiplusPng) {
  auto folder = fs::temp_directory_path() / "shellkit-gdiplus";
  fs::remove_all(folder);
  fs::create_directories(folder);
  auto path = folder / L"shot \u00fc.png";
  auto pathText = toUtf8(path.wstring());
  std::vector<uint32_t> pixels(256 * 224);
  for(uint32_t y = 0; y < 224; y++) {
    for(uint32_t x = 0; x < 256; x++) pixels[y * 256 + x] = (x * 7 + y) << 24 | x << 16 | y << 8 | ((x ^ y) & 0xff);
  }
  ASSERT_TRUE(saveScreenshotPng(pixels.data(), 256, 224, pathText));

  std::ifstream stream(path, std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  stream.close();
  std::vector<std::string> types;
  for(int64_t position = 8; position + 12 <= int64_t(png.size());) {
    auto chunk = PngChunk::parse(png, position);
    types.push_back(chunk.type);
    if(chunk.isHeader()) {
      EXPECT_EQ(chunk.data.substr(0, 8), std::string("\0\0\1\0\0\0\0\xe0", 8));
      EXPECT_EQ(chunk.data[8], 8);  // bit depth
      EXPECT_EQ(chunk.data[9], 2);  // RGB, no alpha
    }
    position += chunk.size();
  }
  ASSERT_GE(types.size(), 4u);
  EXPECT_EQ(types[0], "IHDR");
  EXPECT_EQ(types[1], "tEXt");
  for(size_t n = 2; n + 1 < types.size(); n++) EXPECT_EQ(types[n], "IDAT");
  EXPECT_EQ(types.back(), "IEND");
  EXPECT_EQ(png.substr(33, pngTextChunk.size()), std::string(pngTextChunk.begin(), pngTextChunk.end()));

  // The pixels come back; the fourth byte had no effect.
  molv::image image((const uint8_t*)png.data(), uint32_t(png.size()));
  ASSERT_EQ(image.width(), 256u);
  ASSERT_EQ(image.height(), 224u);
  image.transform(false, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
  for(uint32_t y = 0; y < 224; y += 37) {
    for(uint32_t x = 0; x < 256; x += 29) {
      auto value = uint32_t(image.read(image.data() + (uint64_t(y) * 256 + x) * 4));
      EXPECT_EQ(value, 0xff000000 | (pixels[y * 256 + x] & 0xffffff)) << x << "," << y;
    }
  }

  // A second save to the same path fails and leaves the file alone.
  std::fill(pixels.begin(), pixels.end(), 0);
  EXPECT_FALSE(saveScreenshotPng(pixels.data(), 256, 224, pathText));
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), png);
  again.close();
  // A zero-sized picture writes nothing.
  EXPECT_FALSE(saveScreenshotPng(pixels.data(), 0, 224, toUtf8((folder / "empty.png").wstring())));
  EXPECT_FALSE(fs::exists(folder / "empty.png"));
  fs::remove_all(folder);
}

// Run by its own test entry with LC_ALL set (see CMakeLists.txt).
TEST(ShellkitWindowsLocale, FromTheEnvironment) {
  auto expected = std::getenv("TARQUIL_EXPECT_LOCALE");
  if(!expected) GTEST_SKIP() << "run with LC_ALL by its own test entry";
  setLocalisationPlatform(systemLocalisationPlatform());
  EXPECT_EQ(userLocaleName(), expected);
  EXPECT_EQ(userLanguage(), std::string(expected).substr(0, 2));
}

}
