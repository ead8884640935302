// The settings window natively on the toolkit's recording backend, built
// as the program's start builds it, beside a main window of its own.

#include "../frontend-presentation/program-windows-fixture.hpp"

#include <frontend/presentation/main-window.hpp>
#include <frontend/settings/settings-window.hpp>
#include "visible-pages.hpp"

namespace {

using namespace tarquil::test;

// Runs the settings window through the toolkit's own calls instead of native messages: a test
// shows a page or changes a widget, then reads the title, the visible pages and the global
// settings. Set-up creates the main window first, because the settings window is created against
// it, and fills the driver sections last, when their widgets exist. Teardown destroys the settings
// window before the base fixture's own teardown runs.
struct SettingsWindowPages : ProgramWindows {
  void SetUp() override {
    ProgramWindows::SetUp();
    mainWindow.create(program);
    buildSettingsWindow();
    settingsWindow.create(program, mainWindow);
    settingsWindow.drivers.videoDriverChanged();
    settingsWindow.drivers.audioDriverChanged();
    settingsWindow.drivers.inputDriverChanged();
  }
  void TearDown() override {
    destroySettingsWindow();
    ProgramWindows::TearDown();
  }
  auto title() -> std::string { return settingsWindow.window->title().data(); }
  auto visiblePages() -> std::vector<int> { return visibleSettingsPages(); }
  // A row's offset equals its page number, which lets the tests compare it with the index they
  // passed to show; -1 means that no row is selected.
  auto listSelection() -> int {
    auto selected = settingsWindow.pageList->selected();
    return selected ? int(selected->offset()) : -1;
  }
  auto click(halvex::CheckLabel& box) -> void {
    // The state is flipped before doToggle, so whatever the toggle runs already reads the new
    // value.
    box.setChecked(!box->checked());
    box->doToggle();
  }

  MainWindow mainWindow;
};

TEST_F(SettingsWindowPages, ShowOpensOnePageWithItsTitleAndKeepsTheListsSelectionForHome) {
  const char* titles[] = {"Video", "Audio", "Input", "Hotkeys", "Hotkeys (built-in)", "Paths",
                          "Emulator", "Enhancements", "Compatibility", "Drivers"};
  for(int n = 0; n < SettingsWindow::PageCount; n++) {
    settingsWindow.show(n);
    // The three escaped bytes are the left arrow U+2190 in UTF-8.
    EXPECT_EQ(title(), std::string(titles[n]) + " \xe2\x86\x90 Settings") << n;
    EXPECT_EQ(visiblePages(), std::vector<int>{n});
    EXPECT_EQ(listSelection(), n);
    EXPECT_TRUE(settingsWindow.window->visible());
  }
  settingsWindow.show(SettingsWindow::Home);
  EXPECT_EQ(title(), "Settings");
  EXPECT_EQ(visiblePages(), std::vector<int>{-1});
  // Home has no row in the list, so row 9, the last one the loop chose, stays selected.
  EXPECT_EQ(listSelection(), 9);
  // Beyond the list: no page, the title stays.
  settingsWindow.show(SettingsWindow::Audio);
  for(int index : {10, -2}) {
    settingsWindow.show(index);
    EXPECT_EQ(title(), "Audio \xe2\x86\x90 Settings") << index;
    EXPECT_TRUE(visiblePages().empty()) << index;
  }
}

TEST_F(SettingsWindowPages, ChoosingInTheListShowsThePageAndClearingItShowsHome) {
  settingsWindow.show(SettingsWindow::Home);
  settingsWindow.pageList->item(7)->setSelected();
  // The selection is made from code, so the change is reported by hand, as a user's choice would
  // report it.
  settingsWindow.pageList->doChange();
  EXPECT_EQ(visiblePages(), std::vector<int>{7});
  EXPECT_EQ(title(), "Enhancements \xe2\x86\x90 Settings");
  settingsWindow.pageList->selectNone();
  settingsWindow.pageList->doChange();
  EXPECT_EQ(visiblePages(), std::vector<int>{-1});
  EXPECT_EQ(title(), "Settings");
}

TEST_F(SettingsWindowPages, VideoBoxesStoreAndSnowHidesTheMainWindowsIdlePicture) {
  auto& page = settingsWindow.video;
  settingsWindow.show(SettingsWindow::Video);
  EXPECT_TRUE(page.dimmingOption->checked());
  click(page.dimmingOption);
  EXPECT_FALSE(settings.video.dimming);
  EXPECT_TRUE(mainWindow.idleColumn->visible());
  click(page.snowOption);
  EXPECT_TRUE(settings.video.snow);
  EXPECT_FALSE(mainWindow.idleColumn->visible());
  click(page.snowOption);
  EXPECT_FALSE(settings.video.snow);
  EXPECT_TRUE(mainWindow.idleColumn->visible());
}

// Closed (Escape and the close button both close it this way), the window
// leaves what its pages changed in the settings file.
TEST_F(SettingsWindowPages, ClosingTheWindowWritesWhatItsPagesChanged) {
  settingsWindow.show(SettingsWindow::Video);
  click(settingsWindow.video.dimmingOption);
  settingsWindow.window->doClose();
  EXPECT_FALSE(settingsWindow.window->visible());
  // The indent and the line end belong to the search, so only a nested Dimming line with exactly
  // this value matches.
  EXPECT_NE(contents("settings.qel").find("  Dimming: false\n"), std::string::npos);
}

TEST_F(SettingsWindowPages, PresetsRefuseDriversThatCannotSynchroniseWithAnErrorOwnedByTheWindow) {
  auto& page = settingsWindow.drivers;
  settingsWindow.show(SettingsWindow::Drivers);
  bool exclusive = settings.video.exclusive, blocking = settings.audio.blocking;
  // Both buttons are pressed before the record is read, hence two boxes below, one for each.
  for(auto* button : {&page.adaptiveSyncButton, &page.dynamicRateButton}) (*button)->doActivate();
  auto& shown = shellkit::messageRecord().shown;
  ASSERT_EQ(shown.size(), 2u);
  for(auto& box : shown) {
    EXPECT_EQ(box.caption, shellkit::translate("Common.Failure"));
    EXPECT_NE(box.text.find("Sorry"), std::string::npos) << box.text;
    EXPECT_EQ(box.type, shellkit::box::TopMost | shellkit::box::IconError);
    EXPECT_EQ(box.owner, (void*)settingsWindow.window->handle());
  }
  // A refused preset must leave both values as they were read before the presses.
  EXPECT_EQ(settings.video.exclusive, exclusive);
  EXPECT_EQ(settings.audio.blocking, blocking);
}

}
