/*
 * Keeps the one settings window in static storage and switches its pages. buildSettingsWindow()
 * has to run before any member is used, then create() once, then show(). A page's index is at once
 * its row in settingsPages, its row in the list and its case in page() and refresh(), so all four
 * must keep the same order. Choosing a row calls show(), which hides everything, reveals one page
 * and refreshes it.
 */
#include "settings-window.hpp"

#include <new>

#include <frontend/settings/settings.hpp>

namespace {

// Raw bytes, so no constructor runs at start-up; the alignment is what placement new needs.
alignas(SettingsWindow) unsigned char slot[sizeof(SettingsWindow)];
bool built = false;

}

// The reference can be bound early, but its members exist only while built is true.
SettingsWindow& settingsWindow = *reinterpret_cast<SettingsWindow*>(slot);

auto buildSettingsWindow() -> void {
  if(built) return;
  new(slot) SettingsWindow;
  // Set last, so a constructor that throws leaves the window counted as not built.
  built = true;
}

auto settingsWindowBuilt() -> bool { return built; }

auto destroySettingsWindow() -> void {
  if(!built) return;
  // Placement new needs this explicit destructor call; the storage itself stays and could be built
  // in again.
  settingsWindow.~SettingsWindow();
  built = false;
}

SettingsWindow::SettingsWindow() {
  layout.append(panelRow, {-1, -1});
  panelRow.append(pageList, {halvex::scaleX(190), -1});
  panelRow.append(pageContainer, {-1, -1});
}

auto SettingsWindow::page(int index) -> halvex::VerticalLayout* {
  switch(index) {
  case Video: return &video;
  case Audio: return &audio;
  case Input: return &input;
  case Hotkeys: return &hotkeys;
  case BuiltinHotkeys: return &builtinHotkeys;
  case Paths: return &paths;
  case Emulator: return &emulator;
  case Enhancements: return &enhancements;
  case Compatibility: return &compatibility;
  case Drivers: return &drivers;
  }
  // Home and indexes out of range end here, and show() tests for the null.
  return nullptr;
}

auto SettingsWindow::refresh(int index) -> void {
  switch(index) {
  case Video: return video.refresh();
  case Audio: return audio.refresh();
  case Input: input.refresh(); return input.refreshMappings();
  case Hotkeys: return hotkeys.refreshMappings();
  case BuiltinHotkeys: return builtinHotkeys.refresh();
  case Paths: return paths.refresh();
  case Emulator: return emulator.refresh();
  case Enhancements: return enhancements.refresh();
  case Compatibility: return compatibility.refresh();
  case Drivers: return drivers.refresh();
  }
}

auto SettingsWindow::create(Program& owner, SettingsWindowHost& main) -> void {
  // Both pointers are set before the pages' create steps, which may already use them.
  program = &owner;
  mainWindow = &main;
  float padding = halvex::scaleX(5);
  layout->setPadding({padding, padding, padding, padding});
  for(auto& entry : settingsPages) {
    halvex::ListViewItem item;
    item.setText(tr(entry.key));
    item->setIcon(main.settingsPagePicture(entry.picture));
    pageList.append(item);
  }
  pageList->onChange([this] {
    if(auto item = pageList->selected()) show(item->offset());
    else show(Home);
  });
  pageContainer.append(home, {-1, -1});
  for(int n = 0; n < PageCount; n++) pageContainer.append(*page(n), {-1, -1});

  halvex::Font font;
  font.setBold();
  statusBar->setFont(font);
  window.setTitle(tr("Settings"));
  window->setSize({halvex::scaleX(750), halvex::scaleY(400)});
  window->setAlignment({0.0f, 1.0f});
  window->setDismissable(true);
  window->onClose([this] {
    input.cancelMapping();
    hotkeys.cancelMapping();
    // The window is only hidden, so show() can bring it back with its pages intact.
    window.setVisible(false);
    // What the pages changed survives a crash from now on.
    settings.saveChanges();
  });

  home.create(main.homePicture());
  video.create();
  audio.create();
  input.create();
  hotkeys.create();
  builtinHotkeys.create();
  paths.create();
  emulator.create();
  enhancements.create();
  compatibility.create();
  drivers.create();
}

auto SettingsWindow::setPageTitle(const molv::string& key) -> void {
  // Both texts are translated at the first call and kept, so a language loaded later would not
  // change them.
  static const molv::string title = tr("Settings");
  static const molv::string suffix{" \u2190 ", title};
  if(!key.size()) window.setTitle(title);
  else window.setTitle(molv::string{tr(key.data()), suffix});
}

auto SettingsWindow::show(int index) -> void {
  // A pending assignment ends with its page: the key pressed next belongs
  // to whatever the user turned to.
  input.cancelMapping();
  hotkeys.cancelMapping();
  home.setVisible(false);
  for(int n = 0; n < PageCount; n++) page(n)->setVisible(false);
  if(auto shown = page(index)) {
    // Keeps the list in step when the call did not come from the list.
    pageList->item(index)->setSelected();
    setPageTitle(settingsPages[index].key);
    shown->setVisible(true);
  } else if(index == Home) {
    setPageTitle("");
    home.setVisible(true);
  }
  pageContainer->relayout();
  // Runs before the window appears, so the page opens with current values; for Home it does
  // nothing.
  refresh(index);
  halvex::Application::processEvents();
  window.setVisible(true);
  window.setFocused();
  pageList.setFocused();
}
