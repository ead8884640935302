#pragma once

// The Tools window: a list of the four tools on the left, the panel of the
// chosen one beside it, a faint picture when none is chosen. It also hides
// the dialogs that do not belong to the tool shown, and all three with
// itself.

#include <halvex/core/halvex.hpp>

struct Tools;

struct ToolsHomePanel : halvex::VerticalLayout {
  ToolsHomePanel();
  halvex::Canvas picture;
};

struct ToolsWindow : halvex::Window {
  explicit ToolsWindow(Tools& tools);

  auto create() -> void;
  // 0 cheat finder, 1 cheat editor, 2 state manager, 3 manifest viewer,
  // -1 the home panel; another index shows no panel.
  auto show(int index) -> void;
  auto setVisible(bool visible = true) -> void;

  halvex::VerticalLayout frameLayout{this};
  halvex::HorizontalLayout toolRow;
  halvex::ListView toolList;
  halvex::VerticalLayout toolPane;

private:
  auto hideDialogs(bool cheatDialogs, bool stateWindow) -> void;
  Tools& tools;
};
