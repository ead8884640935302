/*
 * Asks for a name in a modal window and returns it from show. The constructor builds the layout
 * and wires the events once; show then fills in the texts, sizes the window and blocks in setModal
 * until close ends the modal state. The accept handler is the one place that stores the typed
 * text, so the other ways of closing leave the result empty.
 */
#include <halvex/extension/name-dialog.hpp>

#include <halvex/extension/texts.hpp>

namespace halvex {

NameDialog::NameDialog() {
  layout->setPadding({scaleX(5), scaleY(5), scaleX(5), scaleY(5)});
  layout.append(textLabel, {-1, 0}, scaleY(5));
  layout.append(nameLayout, {-1, 0}, scaleY(5));
  layout.append(controlLayout, {-1, 0}, scaleY(5));
  // Collapsible, so that a hidden icon leaves its space to the name field.
  iconCanvas->setCollapsible(true);
  nameLayout.append(iconCanvas, {scaleX(16), scaleY(16)}, scaleY(5));
  nameLayout.append(nameValue, {-1, 0}, scaleY(5));
  controlLayout.append(controlSpacer, {-1, 0}, scaleY(5));
  // Fixed pixel widths: the buttons are not scaled.
  controlLayout.append(acceptButton, {170, 0}, scaleY(5));
  controlLayout.append(cancelButton, {90, 0}, scaleY(5));
  cancelButton.setText(halvex::text("Common.Cancel"));
  window->setDismissable(true);

  // Enter in the field goes through the accept button, so both take the same path.
  nameValue->onActivate([this] { acceptButton->doActivate(); });
  acceptButton.onActivate([this] {
    // The text is stored before the close, since the close lets show return.
    result = nameValue->text();
    window->doClose();
  });
  cancelButton.onActivate([this] { window->doClose(); });
  window->onClose([this] { close(); });
}

auto NameDialog::setAlignment(Alignment alignment) -> NameDialog& {
  // Puts back the value relativeTo starts with, dropping a window given earlier.
  relativeTo = Window(sObject());
  this->alignment = alignment;
  return *this;
}

auto NameDialog::setAlignment(const Window& relativeTo, Alignment alignment) -> NameDialog& {
  this->relativeTo = relativeTo;
  this->alignment = alignment;
  return *this;
}

auto NameDialog::close() -> void {
  closed = true;
  window.setModal(false);
  window.setVisible(false);
}

auto NameDialog::show(const molv::string& mode, const molv::string& name) -> molv::string {
  result = "";
  closed = false;
  if(!title.size()) {
    if(mode == "Create") title = halvex::text("Browser.Create");
    if(mode == "Rename") title = {halvex::text("Common.Rename"), " ", name};
  }
  textLabel.setText(text.size() ? text : molv::string{halvex::text("Browser.Create.EnterName"), ":"});
  if(icon.data() && icon.width() && icon.height()) {
    // A copy is scaled, so the stored icon keeps its full size for the next show.
    auto scaled = icon;
    scaled.scale(uint32_t(scaleX(16)), uint32_t(scaleY(16)), true);
    iconCanvas->setIcon(scaled);
    iconCanvas.setVisible(true);
  } else {
    iconCanvas.setVisible(false);
  }
  nameValue.setText(name);
  acceptButton.setText(halvex::text(mode == "Rename" ? "Common.Rename" : "Browser.Create"));
  window.setTitle(title);
  auto g = window->geometry();
  // The height is taken only now, because the texts and the icon's visibility set above decide how
  // much the layout needs.
  window.setGeometry({g.x(), g.y(), scaleX(400), layout->minimumSize().height()});
  window->setAlignment(relativeTo, alignment);
  window.setVisible(true);
  nameValue.setFocused();
  // A close that came while the window was being shown has already run; going modal after it would
  // wait for a close that never comes.
  if(!closed) window.setModal(true);
  return result;
}

}
