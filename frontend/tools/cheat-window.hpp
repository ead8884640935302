#pragma once

// The dialog in which one cheat is written or changed: its name, its codes
// one per line and its enable box. Opened for a new cheat or for a row of
// the cheat editor; the mode and the edited cheat are kept from opening to
// Accept, so a list that changed meanwhile, a translated caption or an
// empty name never make Accept change the wrong cheat or add a second one.

#include <cstdint>

#include <halvex/core/halvex.hpp>

#include <frontend/tools/cheat.hpp>
#include <molv/maybe.hpp>

struct Tools;

struct CheatWindow : halvex::Window {
  explicit CheatWindow(Tools& tools);

  auto create() -> void;
  // A new cheat without a row; the cheat of that editor row otherwise.
  auto show(const Cheat& cheat, molv::maybe<uint32_t> row = {}) -> void;
  auto validate() -> void;
  auto accept() -> void;
  auto editing() const -> bool { return (bool)row; }

  halvex::VerticalLayout layout{this};
  halvex::TableLayout formLayout;
  halvex::Label nameLabel;
  halvex::LineEdit nameField;
  halvex::Label codesLabel;
  halvex::TextEdit codesField;
  halvex::HorizontalLayout controlLayout;
  halvex::Widget controlSpacer;
  halvex::CheckLabel enableBox;
  halvex::Button acceptButton;
  halvex::Button cancelButton;

private:
  Tools& tools;
  Cheat original;
  molv::maybe<uint32_t> row;
};
