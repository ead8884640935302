// The File menu's recent games, rebuilt from the settings document, and
// the games dropped on the picture area.

#include "main-window.hpp"

#include <frontend/presentation/recent-games.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/message-box.hpp>

using molv::string;

namespace {

// The actions below rebuild the menu that holds their item, which would
// free the item while its action still runs: it is held until the end.
auto holding(const halvex::MenuItem& item, molv::function<void()> action) -> molv::function<void()> {
  return [self = halvex::wObject(item.shared()), action] {
    halvex::sObject held = self.acquire();
    action();
  };
}

}

auto MainWindow::addRecentGame(const string& entry) -> void {
  RecentGames::add(settings.document, entry, RecentGames::locationKey);
  updateRecentGames();
}

auto MainWindow::updateRecentGames() -> void {
  halvex::MenuBarHold hold;
  openRecentGameMenu->reset();
  RecentGames::prune(settings.document, RecentGames::exists, RecentGames::locationKey);
  auto entries = RecentGames::entries(settings.document);
  for(auto& entry : entries) {
    halvex::MenuItem item{&openRecentGameMenu};
    item.setIcon(entry.folder ? menuPicture(1) : pagePicture()).setText(entry.label);
    item.onActivate(holding(item, [this, parts = entry.parts] {
      if(!mayAct(false)) return;
      program->gameQueue = parts;
      program->openGame();
    }));
  }
  if(entries.size()) {
    halvex::MenuSeparator{&openRecentGameMenu};
    halvex::MenuItem clear{&openRecentGameMenu};
    clear.setIcon(broomPicture()).setText(menuText("Menu.File.OpenRecentGame.ClearList"));
    clear.onActivate(holding(clear, [this] {
      if(!shellkit::confirm("Menu.File.OpenRecentGame.ClearList.confirm", (void*)data()->handle())) return;
      RecentGames::clear(settings.document);
      updateRecentGames();
    }));
  } else {
    halvex::MenuItem none{&openRecentGameMenu};
    none.setIcon(pagePicture()).setText(string{"(", translated("Menu.File.OpenRecentGame.NoRecentGames"), ")"});
    none.setEnabled(false);
  }
}

auto MainWindow::openDroppedGame(const molv::vector<string>& paths) -> void {
  if(paths.empty() || !mayAct(false)) return;
  program->gameQueue = RecentGames::droppedQueue(paths);
  program->openGame();
  data()->setFocused();
}
