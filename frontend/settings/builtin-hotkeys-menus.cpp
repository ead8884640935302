#include "builtin-hotkeys-settings.hpp"

#include <frontend/presentation/main-window.hpp>
#include "settings-window.hpp"

auto BuiltinHotkeysSettings::create() -> void {
  auto& main = *settingsWindow.mainWindow;
  create({main.openGameItem, main.closeGameItem, main.fullScreenItem, main.pseudoFullScreenItem,
          main.takeScreenshotItem, main.resetItem, main.runModePauseItem});
}
