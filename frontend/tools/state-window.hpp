#pragma once

// The dialog in which a managed state is named: a new one saved from the
// running game, or the selected one given another name. The name is checked
// as it is typed; the mode is kept from opening to Accept.

#include <halvex/core/halvex.hpp>

#include <frontend/tools/state-name.hpp>

struct Tools;

struct StateWindow : halvex::Window {
  explicit StateWindow(Tools& tools);

  auto create() -> void;
  // A category prefix alone adds; a full state name renames that state.
  auto show(const molv::string& text) -> void;
  auto doChange() -> void;
  auto doAccept() -> void;
  auto renaming() const -> bool { return mode.renaming(); }

  halvex::VerticalLayout layout{this};
  halvex::HorizontalLayout nameLayout;
  halvex::Label nameLabel;
  halvex::LineEdit nameValue;
  halvex::HorizontalLayout controlLayout;
  halvex::Widget controlSpacer;
  halvex::Button acceptButton;
  halvex::Button cancelButton;

private:
  Tools& tools;
  StateName mode;
};
