#pragma once

// The state manager panel: the loaded game's managed or quick states with
// their dates, a preview of the selected one, and the buttons that load,
// save over, add, rename and remove states. The program core does the work
// and tells the panel of every change (stateEvent).

#include <halvex/core/halvex.hpp>
#include <halvex/core/lock.hpp>

#include <frontend/tools/state-list.hpp>

struct Tools;

struct StateManager : halvex::VerticalLayout, halvex::Lock {
  explicit StateManager(Tools& tools);

  auto create() -> void;
  auto loadStates() -> void;
  // "Managed/" or "Quick/".
  auto selectedCategory() const -> molv::string;
  auto updateSelection() -> void;
  auto stateEvent(const molv::string& name) -> void;
  // The state window's Accept: a new state, the selected one renamed.
  auto createState(const molv::string& name) -> void;
  auto modifyState(const molv::string& name) -> void;
  auto removeStates() -> void;

  halvex::HorizontalLayout layout;
  halvex::TableView stateList;
  halvex::VerticalLayout previewLayout;
  halvex::HorizontalLayout categoryLayout;
  halvex::Label categoryLabel;
  halvex::ComboButton categoryOption;
  halvex::Canvas categorySeparator;
  halvex::Label previewLabel;
  halvex::Canvas previewCanvas;
  halvex::Widget previewSpacer;
  halvex::Canvas controlSeparator;
  halvex::HorizontalLayout controlLayout;
  halvex::Button loadButton;
  halvex::Button saveButton;
  halvex::Widget controlSpacer;
  halvex::Button addButton;
  halvex::Button renameButton;
  halvex::Button removeButton;

private:
  // The "name" of the first selected row; empty for none.
  auto firstSelected() const -> molv::string;
  auto selectOnly(const molv::string& name) -> void;
  auto sort(halvex::TableViewColumn column) -> void;
  Tools& tools;
};
