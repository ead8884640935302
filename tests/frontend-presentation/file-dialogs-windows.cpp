// The program's file dialogs in this process, and a movie of a game with
// save RAM recorded and played back through its Tools menu: the game writes
// its save RAM every frame and shows it, so each replayed picture, read from
// the screen one frame advance at a time, must be the recorded one. The
// system's file dialogs answer through their seam, which keeps what they
// were asked to show.

#include "main-window-fixture.hpp"

#include <halvex/windows/dialogs-windows.hpp>
#include <halvex/windows/windows-peers.hpp>

#include <algorithm>

#include "../headless/rom-builder.hpp"

namespace {

using namespace mainwindow;

std::string moviePath;
// The filter list (its NULs as "|"), start folder and offered name of each
// dialog asked for.
struct Asked {
  std::wstring filter, folder, name;
};
std::vector<Asked> asked;

auto record(OPENFILENAMEW* request) -> void {
  std::wstring filter;
  for(const wchar_t* c = request->lpstrFilter; c[0] || c[1]; c++) filter += c[0] ? c[0] : L'|';
  asked.push_back({filter, request->lpstrInitialDir ? request->lpstrInitialDir : L"", request->lpstrFile});
}
auto answer(OPENFILENAMEW* request) -> BOOL {
  record(request);
  std::wstring path(moviePath.begin(), moviePath.end());
  wcscpy(request->lpstrFile, path.c_str());
  return TRUE;
}
auto cancel(OPENFILENAMEW* request) -> BOOL {
  record(request);
  return FALSE;
}
auto windows(std::string path) -> std::wstring {
  for(auto& c : path) if(c == '/') c = '\\';
  return std::wstring(path.begin(), path.end());
}

// Each frame adds one to the first byte of save RAM ($700000) and shows it
// as the backdrop.
auto saveRamCounter() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  rom.chipset = 0x02;
  rom.ramSize = 0x01;
  Headless::putCounterStart(rom);
  rom.put(Headless::NmiBody, {
    0xaf, 0x00, 0x00, 0x70, 0x1a, 0x8f, 0x00, 0x00, 0x70,  // lda $700000; inc; sta $700000
    0x9c, 0x21, 0x21, 0x8d, 0x22, 0x21,  // stz $2121; sta $2122
    0xa9, 0x00, 0x8d, 0x22, 0x21,        // lda #0; sta $2122
    0xc2, 0x20, 0x68, 0x40,              // rep #$20; pla; rti
  });
  return rom.build(0x8000, 0x8100);
}

struct ProgramFileDialogs : MainWindowFixture {
  static auto SetUpTestSuite() -> void {
    start("tarquil-file-dialogs-test", [] { settings.general.nativeFileDialogs = true; });
  }
  auto toolsMenu() -> HMENU { return submenu(bar(), L"Tools"); }
  auto movieMenu() -> HMENU { return submenu(toolsMenu(), L"Movie"); }
  // The save RAM counter written as the game of that name in a folder of its
  // own, and opened.
  auto openCounter(const std::string& folder, const std::string& name) -> void {
    CreateDirectoryA(folder.c_str(), nullptr);
    auto image = saveRamCounter();
    std::ofstream out(folder + name, std::ios::binary);
    out.write((const char*)image.data(), image.size());
    out.close();
    program.gameQueue.append(molv::string{"Auto;", (folder + name).c_str()});
    program.openGame();
    ASSERT_TRUE(program.emulator->loaded());
  }
  // One frame advance, then the picture as the screen shows it.
  auto step() -> std::vector<uint32_t> {
    program.runner.frameAdvanceLock = false;
    pump(150);
    int width = 0, height = 0;
    return picture(viewport(), width, height);
  }
};

TEST_F(ProgramFileDialogs, TheOpenDialogNamesItsFilters) {
  auto& calls = halvex::native::dialogCalls();
  auto saved = calls;
  calls.open = cancel;
  asked.clear();
  pick(submenu(bar(), L"File"), L"Open Game");
  calls = saved;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].filter, L"Super Famicom ROMs (*.sfc;*.smc;*.zip;*.7z)|*.sfc;*.smc;*.zip;*.7z|All Files (*)|*");
}

TEST_F(ProgramFileDialogs, AResetRecordingReplaysPictureByPicture) {
  auto folder = temporaryFolder() + "movie-round-trip/";
  moviePath = folder + "saver.vkv";
  DeleteFileA(moviePath.c_str());
  ASSERT_NO_FATAL_FAILURE(openCounter(folder, "saver.sfc"));
  pump(300);  // the save RAM moves on before the recording

  auto& calls = halvex::native::dialogCalls();
  auto saved = calls;
  calls.save = answer;
  calls.open = answer;
  asked.clear();

  pick(submenu(toolsMenu(), L"Run Mode"), L"Frame Advance");
  pick(movieMenu(), L"Reset and Record");
  ASSERT_EQ(program.movie.mode, 2u);
  std::vector<std::vector<uint32_t>> recorded;
  for(int n = 0; n < 8; n++) recorded.push_back(step());
  pick(movieMenu(), L"Stop");
  ASSERT_EQ(program.movie.mode, 0u);
  ASSERT_EQ(GetFileAttributesA(moviePath.c_str()) != INVALID_FILE_ATTRIBUTES, true) << moviePath;
  EXPECT_NE(recorded.front(), recorded.back()) << "the pictures follow the save RAM";

  for(int n = 0; n < 5; n++) step();  // the save RAM moves on again
  pick(movieMenu(), L"Play");
  ASSERT_EQ(program.movie.mode, 1u);
  for(size_t n = 0; n < recorded.size(); n++) {
    EXPECT_TRUE(step() == recorded[n]) << "frame " << n;
  }
  calls = saved;
  pick(submenu(toolsMenu(), L"Run Mode"), L"Normal");
  // Both dialogs start beside the game and name their one filter; the save
  // dialog offers the game's name.
  ASSERT_EQ(asked.size(), 2u);
  for(auto& dialog : asked) {
    EXPECT_EQ(dialog.filter, L"Movies (*.vkv)|*.vkv");
    EXPECT_EQ(dialog.folder, windows(folder));
  }
  EXPECT_EQ(asked[0].name, L"saver.vkv");
  EXPECT_EQ(asked[1].name, L"");
}

}

namespace {

using namespace mainwindow;

// The toolkit's own browser, in place of the system's dialog, offers the
// game's name in its name box too.
TEST_F(ProgramFileDialogs, TheToolkitsSaveDialogOffersTheGamesName) {
  auto folder = temporaryFolder() + "movie-name/";
  ASSERT_NO_FATAL_FAILURE(openCounter(folder, "counter.sfc"));
  pick(movieMenu(), L"Record");
  ASSERT_EQ(program.movie.mode, 2u);

  settings.general.nativeFileDialogs = false;
  bool browser = false;
  std::vector<std::wstring> boxes;
  gui::Driver save([&](HWND hwnd) {
    browser = halvex::native::object(hwnd) != nullptr;
    EnumChildWindows(hwnd, [](HWND child, LPARAM data) -> BOOL {
      wchar_t name[16] = {};
      GetClassNameW(child, name, 16);
      if(std::wstring(name) == L"Edit") ((std::vector<std::wstring>*)data)->push_back(gui::textOf(child));
      return TRUE;
    }, (LPARAM)&boxes);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  }, nullptr, L"Save Movie");
  pick(movieMenu(), L"Stop");
  settings.general.nativeFileDialogs = true;
  ASSERT_TRUE(save.done());
  EXPECT_TRUE(browser);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), L"counter.vkv"), boxes.end());
  EXPECT_EQ(program.movie.mode, 0u);
  program.closeGame();
}

}
