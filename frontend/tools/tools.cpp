/*
 * Builds the tools around one Program and passes creation, the opening of a game and its closing
 * on to the parts they concern.
 */
#include <frontend/tools/tools.hpp>

#include <shellkit/localisation.hpp>
#include <shellkit/translated.hpp>

// Each part listed here gets *this while parts declared after it are not built yet, so its
// constructor may keep the reference but not use those parts.
Tools::Tools(Program& program)
: program(program), cheatFinder(*this), cheatEditor(*this), stateManager(*this), manifestViewer(*this),
  cheatDatabase(*this), cheatWindow(*this), stateWindow(*this), toolsWindow(*this) {}

auto Tools::create() -> void {
  toolsWindow.create();
  cheatFinder.create();
  cheatDatabase.create();
  cheatWindow.create();
  cheatEditor.create();
  stateWindow.create();
  stateManager.create();
  manifestViewer.create();
}

auto Tools::loadTools() -> void {
  cheatFinder.restart();
  cheatEditor.loadCheats();
  stateManager.loadStates();
  manifestViewer.loadManifest();
}

auto Tools::closeTools() -> void {
  // The memory a running scan reads goes with the game.
  if(cheatFinder.scanning()) cheatFinder.clear();
  cheatEditor.saveCheats();
  toolsWindow.setVisible(false);
}

auto Tools::translate(const char* key) const -> molv::string { return shellkit::translated(key); }
