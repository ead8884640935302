#pragma once

// The main window: the menu bar, the video viewport with the idle column
// beside it, and the status row. The constructor builds every widget bare;
// create() gives them texts, pictures, states and actions. The program core
// reads and writes the members by name.

#include <map>
#include <string>

#include <halvex/core/halvex.hpp>
#include <molv/function.hpp>

#include <frontend/presentation/window-size.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings-window-host.hpp>

struct MainWindow : halvex::Window, SettingsWindowHost {
  MainWindow();
  MainWindow(const MainWindow&) = default;
  // The handles go from the last member to the first, then the window's.
  ~MainWindow() = default;

  auto create(Program& program) -> void;
  // The status row's laid-out height: the layout takes it scaled.
  static auto statusHeight() -> float;
  // The window at the size menu's multiplier for the picture settings;
  // nothing in pseudo full screen.
  auto resizeWindow() -> void;
  // Empties the Shader menu and fills it for the running video driver.
  auto updateShaders() -> void;
  // Shader folders added or removed since the menu was built show when
  // the menu bar opens next.
  auto rescanShaders() -> void;
  // The window at its kept position, or centred; and the position kept
  // as the window moves.
  auto placeWindow() -> void;
  auto keepPosition() -> void;
  // The idle column shows without a game, unless the snow does.
  auto clearViewport(bool idle) -> void override;
  // The dark 16x24 icon, with the verified or unverified diamond for a game.
  auto updateStatusIcon(bool loaded) -> void;
  // The quick-state labels from the loaded game's states.
  auto updateStateMenus() -> void;
  // Speeds other than normal work only while the sound paces the emulation;
  // the greyed menu says so in its text.
  auto updateSpeedMenu(bool videoSync, bool audioSync) -> void override;
  auto builtinHotkeyMenus() -> BuiltinHotkeyMenus override;
  auto settingsPagePicture(uint32_t n) -> molv::image override;
  auto homePicture() -> molv::image override;
  auto showStatusBar(bool show) -> void;
  // The message label's text; one that the label cannot show whole is its
  // tool tip as well, again whenever the window's size changes. Whether it
  // fits the label's present width: one not laid out yet, or a hidden
  // status bar, counts as fitting.
  auto setStatusMessage(const molv::string& text) -> void;
  auto messageFits(const molv::string& text) -> bool;
  // Whether a menu action may reach the core now: never while a load or
  // another action runs; with needsGame, only with a game loaded.
  auto mayAct(bool needsGame) const -> bool;
  // The first dropped path opens as a game; an empty list does nothing.
  auto openDroppedGame(const molv::vector<molv::string>& paths) -> void;
  // The recent list: an opened game's entry goes to the top; the submenu
  // is rebuilt from the settings after the missing entries are dropped.
  auto addRecentGame(const molv::string& entry) -> void;
  auto updateRecentGames() -> void;
  // The port menus from the emulator's device lists, with the remembered
  // devices connected; the checks on the connected devices.
  auto updateDeviceMenu() -> void;
  auto updateDeviceSelections() -> void;
  // The About boxes of the Game Boy core and of the emulator, centred on
  // the window; each returns when its box is closed.
  auto showGameBoyCoreAbout() -> void;
  auto showAbout() -> void;

  // The settings window at a page (0 Video ... 9 Drivers) and the tools
  // window at a tool (0 Cheat Finder ... 3 Manifest Viewer); the shell
  // sets them, and while unset the items do nothing.
  molv::function<void(uint32_t)> showSettingsPage;
  molv::function<void(uint32_t)> showToolsPage;

  halvex::MenuBar menuBar{this};
  halvex::Menu fileMenu{&menuBar};
  halvex::MenuItem openGameItem{&fileMenu};
  halvex::Menu openRecentGameMenu{&fileMenu};
  halvex::MenuItem closeGameItem{&fileMenu};
  halvex::MenuSeparator fileSeparator{&fileMenu};
  halvex::MenuItem exitItem{&fileMenu};
  halvex::Menu systemMenu{&menuBar};
  halvex::MenuItem resetItem{&systemMenu};
  halvex::MenuSeparator systemSeparator{&systemMenu};
  halvex::Menu controllerPort1Menu{&systemMenu};
  halvex::Menu controllerPort2Menu{&systemMenu};
  halvex::Menu expansionPortMenu{&systemMenu};
  halvex::Menu settingsMenu{&menuBar};
  halvex::Menu sizeMenu{&settingsMenu};
  halvex::MenuItem fullScreenItem;
  halvex::MenuItem pseudoFullScreenItem;
  halvex::Group sizeGroup;
  halvex::Menu outputMenu{&settingsMenu};
  halvex::MenuRadioItem outputCenterItem{&outputMenu};
  halvex::MenuRadioItem outputPixelPerfectItem{&outputMenu};
  halvex::MenuRadioItem outputScaleItem{&outputMenu};
  halvex::MenuRadioItem outputStretchItem{&outputMenu};
  halvex::Group outputGroup;
  halvex::MenuSeparator outputSeparator{&outputMenu};
  halvex::MenuCheckItem aspectCorrectionItem{&outputMenu};
  halvex::MenuCheckItem parInsteadOfArItem{&outputMenu};
  halvex::MenuCheckItem showOverscanItem{&outputMenu};
  halvex::MenuCheckItem scalingInfoItem{&outputMenu};
  halvex::MenuCheckItem blurEmulationItem{&outputMenu};
  halvex::Menu filterMenu{&settingsMenu};
  halvex::MenuRadioItem filterItems[Filter::Count];
  halvex::Group filterGroup;
  halvex::Menu shaderMenu{&settingsMenu};
  halvex::MenuSeparator settingsSeparator1{&settingsMenu};
  halvex::MenuCheckItem muteAudioItem{&settingsMenu};
  halvex::MenuCheckItem showStatusBarItem{&settingsMenu};
  halvex::MenuSeparator settingsSeparator2{&settingsMenu};
  halvex::MenuItem settingsPageItems[settingsPageCount];
  halvex::MenuItem openSettingsFolderItem;
  halvex::Menu toolsMenu{&menuBar};
  halvex::Menu saveStateMenu{&toolsMenu};
  halvex::Menu loadStateMenu{&toolsMenu};
  halvex::MenuSeparator toolsSeparator1{&toolsMenu};
  halvex::Menu speedMenu{&toolsMenu};
  halvex::MenuRadioItem speedItems[5];
  halvex::Group speedGroup;
  halvex::Menu runModeMenu{&toolsMenu};
  halvex::MenuRadioItem runModeNormalItem{&runModeMenu};
  halvex::MenuRadioItem runModePauseItem{&runModeMenu};
  halvex::MenuRadioItem runModeFrameAdvanceItem{&runModeMenu};
  halvex::Group runModeGroup;
  halvex::Menu movieMenu{&toolsMenu};
  halvex::MenuItem moviePlayItem{&movieMenu};
  halvex::MenuItem movieRecordItem{&movieMenu};
  halvex::MenuItem movieResetAndRecordItem{&movieMenu};
  halvex::MenuItem movieStopItem{&movieMenu};
  halvex::MenuItem takeScreenshotItem{&toolsMenu};
  halvex::MenuSeparator toolsSeparator2{&toolsMenu};
  halvex::MenuItem toolItems[4];
  halvex::Menu helpMenu{&menuBar};
  halvex::MenuItem aboutGameBoyCoreItem{&helpMenu};
  halvex::MenuItem aboutEmulatorItem{&helpMenu};
  halvex::MenuItem aboutProgramItem{&helpMenu};
  halvex::VerticalLayout mainLayout{this};
  halvex::HorizontalLayout videoRow;
  halvex::Viewport viewport;
  halvex::VerticalLayout idleColumn;
  halvex::Canvas idleSpacer;
  halvex::Canvas idlePicture;
  halvex::HorizontalLayout statusRow;
  halvex::Label statusPadLeft;
  halvex::Canvas statusIcon;
  halvex::Label statusIconGap;
  halvex::Label statusMessage;
  halvex::Label statusInfo;
  halvex::Label statusPadRight;

private:
  auto createFileMenu() -> void;
  auto createSystemMenu() -> void;
  auto createSettingsMenu() -> void;
  auto createOutputMenu() -> void;
  auto createFilterMenu() -> void;
  auto createHelpMenu() -> void;
  auto updateSizeMenu() -> void;
  auto createStateMenus() -> void;
  auto createToolsMenu() -> void;
  auto removeAllStates() -> void;
  auto createStatusRow() -> void;
  auto shaderFolders(const molv::string& location) const -> molv::vector<molv::string>;

  Program* program = nullptr;
  molv::vector<molv::string> shownShaders;  // the Shader menu's folder entries
};

auto translated(const char* key) -> molv::string;
// A menu text: the translated key, "..." for an entry that opens a window,
// then the shortcut suffix (tab and names, or nothing).
auto menuText(const char* key, bool opensWindow = false, const molv::string& shortcuts = "") -> molv::string;
// The shortcut suffix of the names whose switches are on.
auto shortcutText(const std::map<std::string, bool>& shortcuts) -> molv::string;
// The built-in menu picture n (1-28) and the idle picture.
auto menuPicture(uint32_t n) -> molv::image;
auto idleImage() -> molv::image;
// The recent list's blank page and broom.
auto pagePicture() -> molv::image;
auto broomPicture() -> molv::image;
// A toolkit rectangle in whole pixels, a negative size as none.
auto windowArea(halvex::Geometry geometry) -> WindowSize::Area;
// The Speed menu's items in order: percentage text, key, "multiplier".
struct SpeedChoice {
  const char* percentage;
  const char* key;
  const char* multiplier;
};
extern const SpeedChoice SpeedChoices[5];
// The first state of that name, byte for byte.
auto findState(const molv::vector<Program::State>& states, const molv::string& name) -> molv::maybe<uint32_t>;
// "Slot 3 (2020-10-07 18:05:09)", "Slot 3 (empty)"; a state without a date
// shows the bare title.
auto slotLabel(const molv::string& title, const Program::State* state, const molv::string& empty) -> molv::string;
// The 16x16 picture over rows 4-19 of the status icon: each colour moves
// towards the picture's by its alpha (x/256, rounded down); alpha the larger.
auto blendStatusIcon(molv::image& canvas, const molv::image& picture) -> void;
