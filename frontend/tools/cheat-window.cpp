/*
 * Edits one cheat in a dialog and hands the result to the cheat editor. show() keeps the cheat and
 * its row and fills the fields; validate() runs then and at each change of name or codes, and
 * enables the accept button when both hold more than blanks. accept() normalizes the codes and
 * calls editCheat() or addCheat(), depending on whether a row was given. A cheat stores its codes
 * joined by "+", while the field shows them one per line.
 */
#include <frontend/tools/tools.hpp>

#include <frontend/tools/cheat-codes.hpp>
#include <shellkit/message-box.hpp>

using halvex::scaleX;
using halvex::scaleY;
using molv::string;

namespace {
// strip() changes the string it is called on, so it works on a copy.
auto trimmed(const string& text) -> string {
  string copy = text;
  copy.strip();
  return copy;
}
}

CheatWindow::CheatWindow(Tools& tools) : tools(tools) {
  layout.append(formLayout, {-1, -1}, scaleY(5));
  layout.append(controlLayout, {-1, 0}, scaleY(5));
  formLayout.append(nameLabel, {0, 0});
  formLayout.append(nameField, {-1, 0});
  formLayout.append(codesLabel, {0, 0});
  formLayout.append(codesField, {-1, -1});
  controlLayout.append(controlSpacer, {-1, 0}, scaleY(5));
  controlLayout.append(enableBox, {0, 0}, scaleY(5));
  controlLayout.append(acceptButton, {scaleX(80), 0}, scaleY(5));
  controlLayout.append(cancelButton, {scaleX(80), 0}, scaleY(5));
}

auto CheatWindow::create() -> void {
  layout->setPadding({scaleX(5), scaleY(5), scaleX(5), scaleY(5)});
  formLayout->setSize({2, 2});
  formLayout->cell(nameLabel).setAlignment({1.0f, 0.5f});
  formLayout->cell(codesLabel).setAlignment({1.0f, 0.0f});
  nameLabel.setText(string{tools.translate("Common.Name"), ":"});
  codesLabel.setText(string{tools.translate("Tools.CheatEditor.Codes"), ":"});
  nameField->onActivate([this] {
    // Enter in the name field obeys the button's state, so it cannot accept a cheat that
    // validate() turned down.
    if(acceptButton->enabled()) acceptButton->doActivate();
  });
  nameField->onChange([this] { validate(); });
  codesField.setFont(halvex::Font{halvex::Font::Mono});
  codesField->onChange([this] { validate(); });
  enableBox.setText(tools.translate("Tools.CheatEditor.Enable"));
  acceptButton.onActivate([this] { accept(); });
  cancelButton.setText(tools.translate("Common.Cancel"));
  // Hiding is enough, since show() sets the fields, the original and the row anew at the next
  // opening.
  cancelButton.onActivate([this] { data()->setVisible(false); });
  auto g = data()->geometry();
  data()->setGeometry({g.x(), g.y(), scaleX(400), layout->minimumSize().height() + scaleY(100)});
  data()->setDismissable(true);
}

auto CheatWindow::show(const Cheat& cheat, molv::maybe<uint32_t> row) -> void {
  original = cheat;
  this->row = row;
  nameField.setText(cheat.name);
  string codes;
  auto pieces = cheat.code.split("+");
  // A stored "7e0010=05 + 7e0011=01" becomes two lines without the blanks around the plus sign.
  for(uint32_t n = 0; n < pieces.size(); n++) codes.append(n ? "\n" : "", trimmed(pieces[n]));
  codesField.setText(codes);
  enableBox.setChecked(cheat.enable);
  // Called directly, so that colours and button fit the new texts without relying on setText() to
  // report a change.
  validate();
  setTitle(tools.translate(editing() ? "Tools.CheatEditor.EditCheat" : "Tools.CheatEditor.AddCheat"));
  data()->setAlignment(tools.toolsWindow, {0.5f, 0.5f});
  data()->setVisible(true);
  data()->setFocused();
  nameField.setFocused();
  acceptButton.setText(tools.translate(editing() ? "Tools.CheatEditor.Edit" : "Common.Add"));
}

auto CheatWindow::validate() -> void {
  bool name = trimmed(nameField->text()).size() > 0;
  bool codes = trimmed(codesField->text()).size() > 0;
  halvex::Color invalid{255, 224, 224, 255};
  nameField->setBackgroundColor(name ? halvex::Color{} : invalid);
  codesField->setBackgroundColor(codes ? halvex::Color{} : invalid);
  acceptButton.setEnabled(name && codes);
}

auto CheatWindow::accept() -> void {
  bool gameBoy = tools.gameBoy();
  string codes;
  // Which code forms are accepted depends on the loaded system. On failure the window stays open
  // with its texts untouched, so the user can correct them.
  if(!CheatCodes::normalizeField(codesField->text(), gameBoy, codes)) {
    string text{tools.translate("Tools.CheatEditor.invalidFormat"), gameBoy ? CheatCodes::GameBoyForms
                                                                             : CheatCodes::SuperFamicomForms};
    shellkit::showError(text.data(), "", tools.owner());
    return;
  }
  Cheat cheat{trimmed(nameField->text()), codes, enableBox->checked()};
  // original is the copy taken at opening; with it editCheat() can find the cheat even when its
  // row has moved.
  if(row) tools.cheatEditor.editCheat(original, *row, cheat);
  else tools.cheatEditor.addCheat(cheat);
  data()->setVisible(false);
}
