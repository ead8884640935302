/*
 * Asks for a state name and hands it to the state manager. show sets the mode from the given text,
 * doChange rechecks the name as it is edited, and doAccept sends the full name to modifyState or
 * createState according to that mode. A refused name colours the field and disables Accept.
 */
#include <frontend/tools/tools.hpp>

using halvex::scaleX;
using halvex::scaleY;
using molv::string;

StateWindow::StateWindow(Tools& tools) : tools(tools) {
  layout.append(nameLayout, {-1, 0}, scaleY(5));
  layout.append(controlLayout, {-1, 0}, scaleY(5));
  nameLayout.append(nameLabel, {scaleX(50), 0}, scaleY(5));
  nameLayout.append(nameValue, {-1, 0}, scaleY(5));
  controlLayout.append(controlSpacer, {-1, 0}, scaleY(5));
  controlLayout.append(acceptButton, {scaleX(80), 0}, scaleY(5));
  controlLayout.append(cancelButton, {scaleX(80), 0}, scaleY(5));
}

auto StateWindow::create() -> void {
  layout->setPadding({scaleX(5), scaleY(5), scaleX(5), scaleY(5)});
  nameLabel.setText(string{tools.translate("Common.Name"), ":"});
  nameValue->onActivate([this] {
    // Activating the field obeys the check too: it does nothing while Accept is disabled.
    if(acceptButton->enabled()) acceptButton->doActivate();
  });
  nameValue->onChange([this] { doChange(); });
  acceptButton.onActivate([this] { doAccept(); });
  cancelButton.setText(tools.translate("Common.Cancel"));
  cancelButton.onActivate([this] { data()->setVisible(false); });
  auto g = data()->geometry();
  // The height is measured from the layout, so the padding and label come first.
  data()->setGeometry({g.x(), g.y(), scaleX(400), layout->minimumSize().height()});
  data()->setDismissable(true);
}

auto StateWindow::show(const string& text) -> void {
  auto pieces = text.split("/");
  mode.prefix = string{pieces.size() ? pieces[0] : string{}, "/"};
  // "Managed/" leaves current empty, which means adding; "Managed/Boss" sets it to "Boss".
  mode.current = pieces.size() > 1 ? pieces[pieces.size() - 1] : string{};
  setProperty("type", mode.prefix);
  setProperty("name", mode.current);
  nameValue.setText(mode.current);
  // Called directly so that colour and button fit the new mode and text before the window appears.
  doChange();
  setTitle(tools.translate(renaming() ? "Tools.StateManager.RenameState" : "Tools.StateManager.AddState"));
  data()->setAlignment(tools.toolsWindow, {0.5f, 0.5f});
  data()->setVisible(true);
  data()->setFocused();
  nameValue.setFocused();
  acceptButton.setText(tools.translate(renaming() ? "Common.Rename" : "Common.Add"));
}

auto StateWindow::doChange() -> void {
  bool valid = mode.valid(nameValue->text(), [this](const string& name) { return tools.program.hasState(name); });
  nameValue->setBackgroundColor(valid ? halvex::Color{} : halvex::Color{255, 224, 224, 255});
  acceptButton.setEnabled(valid);
}

auto StateWindow::doAccept() -> void {
  auto name = mode.fullName(nameValue->text());
  // The window goes first: the save or rename may take a moment.
  data()->setVisible(false);
  if(renaming()) tools.stateManager.modifyState(name);
  else tools.stateManager.createState(name);
}
