#pragma once

// The tools of the front end as one object: the Tools window with its four
// panels and the three dialogs that belong to them. The main window holds
// it, shows it on a tool from its Tools menu, and passes on the program
// core's game and state events.

#include <frontend/program/program.hpp>
#include <frontend/tools/cheat-database-window.hpp>
#include <frontend/tools/cheat-editor.hpp>
#include <frontend/tools/cheat-finder.hpp>
#include <frontend/tools/cheat-window.hpp>
#include <frontend/tools/manifest-viewer.hpp>
#include <frontend/tools/state-manager.hpp>
#include <frontend/tools/state-window.hpp>
#include <frontend/tools/tool-pictures.hpp>
#include <frontend/tools/tools-window.hpp>

struct Tools {
  explicit Tools(Program& program);
  Tools(const Tools&) = delete;
  auto operator=(const Tools&) -> Tools& = delete;

  // Once, after the main window: texts, lists and actions of every part.
  auto create() -> void;
  // The Tools menu's entries: 0-3, the tools in the list's order.
  auto show(int index) -> void { toolsWindow.show(index); }
  // After a game opened: the finder restarted, the cheats, states and
  // manifests of the game.
  auto loadTools() -> void;
  // Before the game closes: the cheats written, the windows hidden.
  auto closeTools() -> void;
  auto stateEvent(const molv::string& name) -> void { stateManager.stateEvent(name); }
  // The owner of the tools' message boxes.
  auto owner() const -> void* { return (void*)toolsWindow->handle(); }
  auto translate(const char* key) const -> molv::string;
  // A game with a Game Boy game in the Super Game Boy: its codes' forms.
  auto gameBoy() const -> bool { return program.games.gameBoy.program.size() > 0; }

  Program& program;
  CheatFinder cheatFinder;
  CheatEditor cheatEditor;
  StateManager stateManager;
  ManifestViewer manifestViewer;
  ToolsHomePanel homePanel;
  CheatDatabase cheatDatabase;
  CheatWindow cheatWindow;
  StateWindow stateWindow;
  ToolsWindow toolsWindow;
};
