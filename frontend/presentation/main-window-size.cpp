// The Size menu (multipliers by the tallest work area, shrink, centre, the
// two full-screen modes), the window's size from the multiplier, and the
// Shader menu of the running video driver.

#include "main-window.hpp"

#include <frontend/presentation/window-size.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/directory.hpp>

using molv::string;

auto MainWindow::updateSizeMenu() -> void {
  float tallest = 1;
  for(uint32_t n = 0; n < halvex::Monitor::count(); n++) {
    tallest = std::max(tallest, float(uint32_t(halvex::Monitor::workspace(n).height())));
  }
  uint32_t count = WindowSize::multiplierCount(uint32_t(tallest));
  for(uint32_t n = 1; n <= count; n++) {
    halvex::MenuRadioItem item{&sizeMenu};
    item.setProperty("multiplier", string{n});
    item.setText(WindowSize::multiplierLabel(n));
    item.onActivate([this, n] {
      settings.video.multiplier = n;
      resizeWindow();
    });
    sizeGroup->append(item);
  }
  // Outside 1..count the first item keeps the check the group gave it.
  for(auto& item : sizeGroup.menuRadioItems()) {
    if(molv::toNatural(item.property("multiplier")) == settings.video.multiplier) item.setChecked();
  }
  halvex::MenuSeparator{&sizeMenu};

  halvex::MenuItem shrink{&sizeMenu};
  shrink.setIcon(menuPicture(2)).setText(menuText("Menu.Settings.Size.ShrinkWindowToSize"));
  shrink.onActivate([this] { resizeWindow(); });
  halvex::MenuItem center{&sizeMenu};
  center.setIcon(menuPicture(14)).setText(menuText("Menu.Settings.Size.CenterWindow"));
  center.onActivate([this] { data()->setAlignment(halvex::Alignment::Center); });
  auto& hotkeys = settings.builtinHotkeys;
  auto fullScreen = shortcutText({{"Alt+Enter", hotkeys.fullScreenAltEnter}, {"F11", hotkeys.fullScreenF11}});
  fullScreenItem.setIcon(menuPicture(8)).setText(menuText("Menu.Settings.Size.FullScreenMode", false, fullScreen));
  fullScreenItem.onActivate([this] {
    if(mayAct(false)) program->toggleVideoFullScreen();
  });
  auto pseudo = shortcutText({{"Shift+Enter", hotkeys.pseudoFullScreenShiftEnter}});
  pseudoFullScreenItem.setIcon(menuPicture(8));
  pseudoFullScreenItem.setText(menuText("Menu.Settings.Size.PseudoFullScreenMode", false, pseudo));
  pseudoFullScreenItem.onActivate([this] {
    if(mayAct(false)) program->togglePseudoFullScreen();
  });
  sizeMenu.append(fullScreenItem);
  sizeMenu.append(pseudoFullScreenItem);
}

auto MainWindow::resizeWindow() -> void {
  if(data()->fullScreen()) return;
  if(data()->maximized()) data()->setMaximized(false);
  auto& video = settings.video;
  // The row as the layout lays it out, scaled like every other cell.
  uint32_t status = settings.general.statusBar ? uint32_t(statusHeight() + 0.5f) : 0;
  auto minimum = WindowSize::minimum(video.aspectCorrection, video.overscan, status);
  auto size = WindowSize::window(video.aspectCorrection, video.overscan, status, video.multiplier);
  // The monitor it is on before it grows: growing right and down may take
  // most of it onto another.
  auto work = windowArea(halvex::Monitor::workspaceOf(data()->frameGeometry()));
  data()->setMinimumSize({float(minimum.width), float(minimum.height)});
  data()->setSize({float(size.width), float(size.height)});
  auto frame = windowArea(data()->frameGeometry());
  auto placed = WindowSize::keptInside(frame, work);
  if(placed.x == frame.x && placed.y == frame.y) return;
  data()->setFramePosition({float(placed.x), float(placed.y)});
  // The toolkit tells no move of the program's own: the next start finds
  // the window where this one left it.
  keepPosition();
}

auto MainWindow::shaderFolders(const string& location) const -> molv::vector<string> {
  if(settings.video.driver != "OpenGL 3.2") return {};
  return ShaderList::entries(molv::directory::folders(location, "*.shader"));
}

auto MainWindow::rescanShaders() -> void {
  if(!program || !program->video->hasShader()) return;
  auto entries = shaderFolders(locate("Shaders/"));
  bool same = entries.size() == shownShaders.size();
  for(uint32_t n = 0; same && n < entries.size(); n++) same = entries[n] == shownShaders[n];
  if(!same) updateShaders();
}

auto MainWindow::updateShaders() -> void {
  halvex::MenuBarHold hold;
  shaderMenu->reset();
  bool shaders = program && program->video->hasShader();
  shaderMenu.setEnabled(shaders);
  if(!shaders) return;

  halvex::Group group;
  halvex::MenuRadioItem none{&shaderMenu};
  none.setText(menuText("Common.None"));
  halvex::MenuRadioItem blur{&shaderMenu};
  blur.setText(menuText("Menu.Settings.Shader.Blur"));
  for(auto [item, value] : {std::pair{&none, "None"}, std::pair{&blur, "Blur"}}) {
    // A structured binding cannot be captured before C++20.
    const char* shader = value;
    item->onActivate([this, shader] {
      settings.video.shader = shader;
      program->updateVideoShader();
    });
    group->append(*item);
  }

  // One resolution for every item and for the check below.
  string location = locate("Shaders/");
  auto entries = shaderFolders(location);
  shownShaders = entries;
  molv::vector<halvex::MenuRadioItem> items{none, blur};
  for(auto& entry : entries) {
    if(items.size() == 2) halvex::MenuSeparator{&shaderMenu};
    halvex::MenuRadioItem item{&shaderMenu};
    item.setText(ShaderList::label(entry));
    item.onActivate([this, path = string{location, entry}] {
      settings.video.shader = path;
      program->updateVideoShader();
    });
    group->append(item);
    items.append(item);
  }
  items[ShaderList::selection(settings.video.shader, location, entries)].setChecked();
}
