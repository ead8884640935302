/*
 * Assembles the main window: the constructor joins menus, item groups and layout cells, and
 * create() connects them to the program, the settings and the event callbacks. The window's place
 * makes a round trip through settings.video.windowPosition, which keepPosition() writes on moves
 * and placeWindow() reads. Status texts go through setStatusMessage(), which runs again on a size
 * change because the tool tip depends on the label's width.
 */
#include "main-window.hpp"

#include <algorithm>

#include <frontend/presentation/window-size.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/translated.hpp>

namespace MainWindowPictureData {
extern const uint8_t idle[];
extern const uint32_t idleSize;
extern const uint8_t* const menu[28];
extern const uint32_t menuSize[28];
extern const uint8_t page[], broom[];
extern const uint32_t pageSize, broomSize;
}

using molv::string;

auto translated(const char* key) -> string { return shellkit::translated(key); }

auto menuText(const char* key, bool opensWindow, const string& shortcuts) -> string {
  return string{translated(key), opensWindow ? "..." : "", shortcuts};
}

auto menuPicture(uint32_t n) -> molv::image {
  // Pictures are numbered from 1, so 28 reads entry 27. Numbers outside 1 to 28 give an empty
  // image instead of reading past the tables.
  if(n < 1 || n > 28) return {};
  return molv::image{MainWindowPictureData::menu[n - 1], MainWindowPictureData::menuSize[n - 1]};
}

auto windowArea(halvex::Geometry g) -> WindowSize::Area {
  // Negative sizes are raised to 0 first, since casting a float of -1 or less to an unsigned type
  // is undefined. Positions stay signed and may be negative.
  return {int32_t(g.x()), int32_t(g.y()), uint32_t(std::max(0.0f, g.width())), uint32_t(std::max(0.0f, g.height()))};
}

auto idleImage() -> molv::image { return molv::image{MainWindowPictureData::idle, MainWindowPictureData::idleSize}; }
auto pagePicture() -> molv::image { return molv::image{MainWindowPictureData::page, MainWindowPictureData::pageSize}; }
auto broomPicture() -> molv::image { return molv::image{MainWindowPictureData::broom, MainWindowPictureData::broomSize}; }

MainWindow::MainWindow() {
  for(auto& item : filterItems) filterMenu.append(item);
  for(auto& item : settingsPageItems) settingsMenu.append(item);
  settingsMenu.append(openSettingsFolderItem);
  for(auto& item : speedItems) speedMenu.append(item);
  for(auto& item : toolItems) toolsMenu.append(item);

  for(auto* item : {&outputCenterItem, &outputPixelPerfectItem, &outputScaleItem, &outputStretchItem})
    outputGroup->append(*item);
  for(auto& item : filterItems) filterGroup->append(item);
  for(auto& item : speedItems) speedGroup->append(item);
  for(auto* item : {&runModeNormalItem, &runModePauseItem, &runModeFrameAdvanceItem}) runModeGroup->append(*item);

  // Sizes are the toolkit's scaled pixels; no cell keeps a gap.
  mainLayout.append(videoRow, {-1, -1}, 0);
  // Put in whatever the settings say; create() takes the row out again when the bar is off.
  mainLayout.append(statusRow, {-1, statusHeight()}, 0);
  videoRow.append(viewport, {-1, -1}, 0);
  videoRow.append(idleColumn, {0, -1}, 0);
  idleColumn.append(idleSpacer, {halvex::scaleX(144), -1}, 0);
  idleColumn.append(idlePicture, {halvex::scaleX(128), halvex::scaleY(128)}, 0);
  statusRow.append(statusPadLeft, {halvex::scaleX(8), -1}, 0);
  statusRow.append(statusIcon, {halvex::scaleX(16), -1}, 0);
  statusRow.append(statusIconGap, {halvex::scaleX(4), -1}, 0);
  statusRow.append(statusMessage, {-1, -1}, 0);
  statusRow.append(statusInfo, {halvex::scaleX(100), -1}, 0);
  statusRow.append(statusPadRight, {halvex::scaleX(8), -1}, 0);
}

auto MainWindow::statusHeight() -> float { return halvex::scaleY(24); }

auto MainWindow::create(Program& owner) -> void {
  // The native menu bar is rebuilt once, not after every entry.
  halvex::MenuBarHold hold;
  // Stored first, as the callbacks and calls below go through this pointer. The window does not
  // own the Program, which has to outlive the use of those callbacks.
  program = &owner;
  createFileMenu();
  createSystemMenu();
  createSettingsMenu();
  updateSizeMenu();
  createToolsMenu();
  createHelpMenu();

  // One handler for the viewport, the spacer and the picture, so a game dropped beside the
  // viewport opens just like one dropped on it.
  auto drop = [this](molv::vector<string> paths) { openDroppedGame(paths); };
  viewport->setFocusable(false);
  viewport->setDroppable(true);
  viewport->onDrop(drop);
  viewport->onPaint([this] { program->viewportPaint(); });
  idleSpacer->setColor({0, 0, 0, 255});
  idleSpacer->setDroppable(true);
  idleSpacer->onDrop(drop);
  idleColumn->setAlignment(0.0f);
  idleColumn->setCollapsible(true);
  auto picture = idleImage();
  picture.alphaBlend(0);
  idlePicture->setIcon(picture);
  idlePicture->setDroppable(true);
  idlePicture->onDrop(drop);

  if(!settings.general.statusBar) mainLayout->remove(statusRow);
  // Done even when the row was just removed, so that it is ready when showStatusBar() puts it
  // back.
  createStatusRow();
  program->updateStatus();

  data()->onClose([this] { program->quit(); });
  data()->onFocusChange([this](bool active) {
    // A key let go in another program's window may never have reached the
    // input driver: without this it would stay held here.
    if(active) program->input->resynchronize();
    // Full screen counts as focused even while the window is not active.
    program->setFocused(active || program->video->fullScreen());
  });
  setTitle(Program::productIdentity());
  data()->setBackgroundColor({0, 0, 0, 255});
  if(!data()->fullScreen()) resizeWindow();
  data()->setAlignment(halvex::Alignment::Center);
  data()->onMove([this] { keepPosition(); });
  data()->onSize([this] { setStatusMessage(statusMessage->text()); });
  data()->onMenu([this] { rescanShaders(); });
  // A crash keeps what a menu choice changed.
  menuBar->onActivate([] { settings.saveChanges(); });
}

auto MainWindow::placeWindow() -> void {
  if(data()->fullScreen() || data()->maximized()) return;
  auto frame = data()->frameGeometry();
  // Both this and keepPosition() work with the frame's position. Mixing it with the content's
  // position would shift the window by its border each time it is restored.
  auto place = WindowSize::framePosition(settings.video.windowPosition,
                                         {uint32_t(frame.width()), uint32_t(frame.height())},
                                         windowArea(halvex::Desktop::workspace()));
  data()->setFramePosition({float(place.x), float(place.y)});
}

auto MainWindow::keepPosition() -> void {
  // Full screen, maximized and minimized places are no window position.
  if(data()->fullScreen() || data()->maximized() || data()->minimized() || !data()->visible()) return;
  auto frame = data()->frameGeometry();
  // Changes the setting in memory only; a move while the window is hidden never gets here, so it
  // cannot replace the stored place.
  settings.video.windowPosition = WindowSize::positionText(int32_t(frame.x()), int32_t(frame.y()));
}

auto MainWindow::createStatusRow() -> void {
  halvex::Font font;
  font.setBold();
  halvex::Color background{32, 32, 32, 255}, text{255, 255, 255, 255};
  clearViewport(true);
  updateStatusIcon(false);
  for(auto* label : {&statusPadLeft, &statusIconGap, &statusPadRight}) {
    (*label)->setBackgroundColor(background);
    (*label)->setForegroundColor(text);
  }
  statusMessage->setFont(font);
  statusMessage->setAlignment({0.0f, 0.5f});
  statusInfo->setFont(font);
  statusInfo->setAlignment({1.0f, 0.5f});
  for(auto* label : {&statusMessage, &statusInfo}) {
    (*label)->setBackgroundColor(background);
    (*label)->setForegroundColor(text);
  }
}

auto MainWindow::setStatusMessage(const string& text) -> void {
  statusMessage.setText(text);
  // The tip repeats a message that does not fit: a text 340 wide in a label 300 wide gets one, and
  // loses it once the label has grown to 340.
  string tip = messageFits(text) ? string{} : text;
  if(tip != statusMessage->toolTip()) statusMessage.setToolTip(tip);
}

auto MainWindow::messageFits(const string& text) -> bool {
  float width = statusMessage->geometry().width();
  // With the bar off or the label without a width there is nothing to compare, so the text counts
  // as fitting and gets no tip.
  if(!settings.general.statusBar || width <= 0) return true;
  return statusMessage->font(true).size(text).width() <= width;
}

// Changes the layout only: settings.general.statusBar, which messageFits() reads, is not written
// here.
auto MainWindow::showStatusBar(bool show) -> void {
  // Appending a held row again changes nothing; removing a missing one neither.
  if(show) mainLayout.append(statusRow, {-1, statusHeight()}, 0);
  else mainLayout->remove(statusRow);
  mainLayout->relayout();
}

auto MainWindow::mayAct(bool needsGame) const -> bool {
  // Without a program or while it is busy, the answer is no whatever needsGame says. Otherwise
  // needsGame asks for a loaded game, and a null emulator counts as none.
  if(!program || program->busy()) return false;
  return !needsGame || (program->emulator && program->emulator->loaded());
}
