#include <halvex/extension/browser-dialog-window.hpp>

#include <molv/file.hpp>

#include <shellkit/message-box.hpp>

#include <halvex/extension/browser-file-actions.hpp>
#include <halvex/extension/browser-filter.hpp>
#include <halvex/extension/browser-icons.hpp>
#include <halvex/extension/browser-listing.hpp>
#include <halvex/extension/browser-settings.hpp>
#include <halvex/extension/name-dialog.hpp>
#include <halvex/extension/texts.hpp>

namespace halvex {

using browser::Icon;

BrowserDialogWindow::BrowserDialogWindow(BrowserDialog& request) : request(request), settingsPath(browser::settingsPath()) {
  mainLayout.append(pathRow, {-1, 0}, scaleX(5));
  pathRow.append(pathEdit, {-1, 0}, 0);
  for(auto button : {&refreshButton, &newFolderButton, &homeButton, &upButton}) pathRow.append(*button, {0, 0}, 0);
  mainLayout.append(fileList, {-1, -1}, scaleX(5));
  mainLayout.append(controlRow, {-1, 0}, scaleY(5));
  controlRow.append(filterCombo, {0, 0}, 0);
  controlRow.append(searchButton, {0, 0}, 0);
  controlRow.append(nameEdit, {-1, 0}, scaleX(5));
  controlRow.append(optionCombo, {0, 0}, scaleX(5));
  controlRow.append(acceptButton, {scaleX(80), 0}, scaleX(5));
  controlRow.append(cancelButton, {scaleX(80), 0}, scaleX(5));
  contextMenu.append(createFolderItem).append(renameItem).append(deleteItem).append(menuSeparator).append(showHiddenItem);
}

auto BrowserDialogWindow::run() -> Response {
  chosenOption = "";
  accepted.reset();
  bool showHidden = browser::readShowHidden(settingsPath);
  mainLayout->setPadding({scaleX(5), scaleY(5), scaleX(5), scaleY(5)});

  pathEdit->onActivate([this] { setPath(pathEdit->text()); });
  auto tool = [](Button& button, Icon picture, const molv::function<void()>& handler) {
    button->setIcon(browser::buttonIcon(picture));
    button.setBordered(false);
    button.onActivate(handler);
  };
  tool(refreshButton, Icon::Refresh, [this] { setPath(folder()); });
  tool(newFolderButton, Icon::NewFolder, [this] { createFolderItem->doActivate(); });
  tool(homeButton, Icon::Home, [this] { setPath(browser::homeFolder()); });
  tool(upButton, Icon::Up, [this] { setPath(browser::parentFolder(folder())); });
  // Hidden in the drive list, where it closes up.
  newFolderButton->setCollapsible(true);

  fileList->setMultiSelect(mode() == "openFiles");
  fileList->onActivate([this] { activate(); });
  fileList->onChange([this] { change(); });
  fileList->onContext([this] { updateContextMenu(); });

  filterCombo.setVisible(mode() != "selectFolder");
  filterCombo.onChange([this] { setPath(folder()); });
  if(request.state.filters.empty()) request.state.filters.append("All|*");
  for(auto& filter : request.state.filters) filterCombo.append(ComboButtonItem().setText(browser::filterName(filter)));

  optionCombo->setCollapsible(true);
  optionCombo.setVisible(!request.state.options.empty());
  optionCombo.onChange([this] {
    auto item = optionCombo->selected();
    chosenOption = item->parent() == optionCombo.data() ? item->text() : molv::string();
  });
  for(auto& option : request.state.options) optionCombo.append(ComboButtonItem().setText(option));
  optionCombo->doChange();

  tool(searchButton, Icon::Search, [this] { setPath(folder(), nameEdit->text()); });
  nameEdit->onActivate([this] { acceptName(); });
  nameEdit->onChange([this] { checkName(); });

  acceptButton.setEnabled(false);
  acceptButton.onActivate([this] { accept(); });
  if(mode().beginsWith("open")) acceptButton.setText(text("Common.Open"));
  if(mode().beginsWith("save")) acceptButton.setText(text("Common.Save"));
  if(mode().beginsWith("select")) acceptButton.setText(text("Browser.Select"));
  cancelButton.setText(text("Common.Cancel"));
  cancelButton.onActivate([this] { close(); });

  patterns.reset();
  for(auto& filter : request.state.filters) patterns.append(browser::filterPatterns(filter));

  createFolderItem.setIcon(browser::icon(Icon::NewFolder)).setText({text("Browser.CreateFolder"), "..."});
  createFolderItem.onActivate([this] { createFolder(); });
  renameItem.setIcon(browser::icon(Icon::Rename)).setText({text("Common.Rename"), "..."});
  renameItem.onActivate([this] { rename(); });
  deleteItem.setIcon(browser::icon(Icon::Delete)).setText({text("Common.Delete"), "..."});
  deleteItem.onActivate([this] { remove(); });
  showHiddenItem.setChecked(showHidden).setText(text("Browser.ShowHidden"));
  showHiddenItem.onToggle([this] { saveShowHidden(); });

  setPath(folder());

  window->onClose([this] { close(); });
  window.setTitle(request.state.title);
  auto g = window->geometry();
  window.setGeometry({g.x(), g.y(), scaleX(640), scaleY(480)});
  window->setAlignment(request.alignmentWindow(), request.state.alignment);
  window->setDismissable(true);
  window.setVisible(true);

  nameEdit.setText(request.state.initialName);
  nameEdit.setFocused();
  checkName();

  Application::processEvents();
  fileList->resizeColumns();
  // A Cancel or an accept while events were pumped has closed already.
  if(!closed) window.setModal(true);
  window.setVisible(false);
  return {chosenOption, accepted};
}

auto BrowserDialogWindow::close() -> void {
  closed = true;
  window.setModal(false);
}

auto BrowserDialogWindow::closeWhenAccepted() -> void {
  if(!accepted.empty()) close();
}

auto BrowserDialogWindow::setPath(molv::string path, const molv::string& search) -> void {
  path = browser::folderPath(path);
  request.state.path = path;
  pathEdit.setText(path);
  newFolderButton.setVisible(path.size() > 0);
  fileList.reset();
  auto matcher = [this](const molv::string& name) { return isMatch(name); };
  for(auto& entry : browser::list(path, mode(), matcher, search, showHiddenItem->checked())) {
    ListViewItem row;
    row.setText(entry.name);
    row->setIcon(browser::icon(!entry.folder ? Icon::File : entry.result ? Icon::FolderResult : Icon::Folder));
    fileList.append(row);
  }
  Application::processEvents();
  fileList->resizeColumns();
  fileList->doChange();
}

auto BrowserDialogWindow::isMatch(const molv::string& name) const -> bool {
  auto item = filterCombo->selected();
  if(item->parent() != filterCombo.data() || uint64_t(item->offset()) >= patterns.size()) return false;
  return browser::matchesAny(name, patterns[item->offset()]);
}

auto BrowserDialogWindow::isFolder(const molv::string& name) const -> bool { return browser::isFolder(folder(), name); }
auto BrowserDialogWindow::isFile(const molv::string& name) const -> bool { return browser::isFile(folder(), name); }
auto BrowserDialogWindow::exists(const molv::string& name) const -> bool { return browser::exists(folder(), name); }

auto BrowserDialogWindow::selectedNames() const -> molv::vector<molv::string> {
  molv::vector<molv::string> names;
  for(auto& item : fileList->selectedItems()) names.append(item->text());
  return names;
}

auto BrowserDialogWindow::change() -> void {
  auto names = selectedNames();
  auto n = names.size();
  auto& m = mode();
  if(m == "openFile" || m == "openFolder" || m == "openObject") acceptButton.setEnabled(n == 1);
  if(m == "openFiles") {
    bool folderAmongMany = false;
    if(n >= 2) for(auto& name : names) folderAmongMany |= isFolder(name);
    acceptButton.setEnabled(!folderAmongMany);
  }
  if(m == "saveFile") {
    molv::string wanted = n == 1 && !isFolder(names[0]) ? names[0] : molv::string();
    if(wanted != nameEdit->text()) {
      nameEdit.setText(wanted);
      checkName();
    }
  }
  if(m == "selectFolder") acceptButton.setEnabled(n == 0 || (n == 1 && isFolder(names[0])));
}

auto BrowserDialogWindow::checkName() -> void {
  if(mode() != "saveFile") return;
  auto typed = nameEdit->text();
  acceptButton.setEnabled(typed.size() && !isFolder(typed));
}

auto BrowserDialogWindow::activate() -> void {
  auto names = selectedNames();
  if(names.size() == 1 && (mode() == "saveFile" || mode() == "selectFolder")) {
    if(isFolder(names[0])) return setPath({folder(), names[0]});
    if(mode() == "saveFile") nameEdit.setText(names[0]);
  }
  accept();
}

auto BrowserDialogWindow::accept() -> void {
  auto names = selectedNames();
  auto n = names.size();
  auto& m = mode();
  auto& p = folder();
  auto enter = [&](const molv::string& name) { setPath({p, name}); };
  if(m == "openFile" && n == 1) {
    if(isFolder(names[0])) return enter(names[0]);
    accepted.append(molv::string{p, names[0]});
  }
  if(m == "openFiles" && n >= 1) {
    if(n == 1 && isFolder(names[0])) return enter(names[0]);
    for(auto& name : names) {
      if(isFolder(name)) { accepted.reset(); return; }
      accepted.append(molv::string{p, name});
    }
  }
  if(m == "openFolder" && n == 1) {
    if(!isMatch(names[0])) return enter(names[0]);
    accepted.append(molv::string{p, names[0], "/"});
  }
  if(m == "openObject" && n == 1) {
    bool folder = isFolder(names[0]);
    if(!isMatch(names[0]) && folder) return enter(names[0]);
    accepted.append(molv::string{p, names[0], folder ? "/" : ""});
  }
  if(m == "saveFile") {
    auto typed = nameEdit->text();
    if(!typed.size() || isFolder(typed)) return;
    // Asked over this window, which it disables: Accept cannot be pressed again meanwhile.
    const char* key = "Browser.SaveFile.fileExists";
    if(molv::file::exists(molv::string{p, typed}) && !ask(text(key), shellkit::confirmCaption(key).c_str())) return;
    accepted.append(molv::string{p, typed});
  }
  if(m == "selectFolder") {
    if(n == 0) accepted.append(p);
    else if(n == 1 && isFolder(names[0])) accepted.append(molv::string{p, names[0], "/"});
  }
  closeWhenAccepted();
}

auto BrowserDialogWindow::acceptName() -> void {
  auto typed = nameEdit->text();
  auto& m = mode();
  if(m == "saveFile") return accept();
  bool found = false;
  if(m == "openFile" || m == "openFiles") found = isFile(typed);
  if(m == "openFolder" || m == "selectFolder") found = isFolder(typed);
  if(m == "openObject") found = exists(typed);
  if(!found) return setPath(folder(), typed);
  accepted.append(molv::string{folder(), typed});
  closeWhenAccepted();
}

auto BrowserDialogWindow::updateContextMenu() -> void {
  auto n = selectedNames().size();
  // The drive list offers no file actions.
  bool files = folder().size() > 0;
  createFolderItem.setVisible(files && n == 0);
  renameItem.setVisible(files && n == 1);
  deleteItem.setVisible(files && n >= 1);
  contextMenu.setVisible(true);
}

auto BrowserDialogWindow::ask(const molv::string& question, const molv::string& caption) -> bool {
  MessageWindow box(question);
  box.setTitle(caption).setParent(window);
  return box.question(MessageWindow::Buttons::YesNo) == MessageWindow::Response::Yes;
}

namespace {
auto showError(const Window& owner, const char* key) -> void {
  MessageWindow box(text(key));
  box.setTitle(shellkit::errorCaption("").c_str()).setParent(owner);
  box.error();
}

}

auto BrowserDialogWindow::createFolder() -> void {
  if(!folder().size()) return;
  NameDialog dialog;
  dialog.setTitle(text("Browser.CreateFolder")).setText({text("Browser.CreateFolder.EnterNewFolderName"), ":"});
  dialog.setIcon(browser::icon(Icon::Folder)).setAlignment(window, Alignment::Center);
  auto name = dialog.create();
  if(!name.size()) return;
  if(!browser::validName(name)) return showError(window, "Browser.InvalidName");
  if(!browser::createFolder(folder(), name)) return showError(window, "Browser.CreateFolder.FailedToCreateFolder");
  refreshButton->doActivate();
}

auto BrowserDialogWindow::rename() -> void {
  auto names = selectedNames();
  if(names.size() != 1 || !folder().size()) return;
  auto& s = names[0];
  bool isFolder = this->isFolder(s);
  if(!isFolder && !molv::file::exists(molv::string{folder(), s})) return;
  NameDialog dialog;
  dialog.setTitle({text("Common.Rename"), " ", s});
  dialog.setText({text(isFolder ? "Browser.Rename.EnterNewFolderName" : "Browser.Rename.EnterNewFileName"), ":"});
  dialog.setIcon(browser::icon(isFolder ? Icon::Folder : Icon::File)).setAlignment(window, Alignment::Center);
  auto name = dialog.rename(s);
  if(!name.size() || name == s) return;
  if(!browser::validName(name)) return showError(window, "Browser.InvalidName");
  if(!browser::renameEntry(folder(), s, name)) {
    return showError(window, isFolder ? "Browser.Rename.FailedToRenameFolder" : "Browser.Rename.FailedToRenameFile");
  }
  refreshButton->doActivate();
}

auto BrowserDialogWindow::remove() -> void {
  auto names = selectedNames();
  if(names.empty() || !folder().size()) return;
  auto question = text("Browser.Delete.confirm");
  question.replace("|", text(names.size() == 1 ? "Browser.Delete.confirm.item" : "Browser.Delete.confirm.items"));
  question.append("?");
  if(!ask(question, text("Browser.Delete.DeleteSelected"))) return;
  for(auto& name : names) {
    if(browser::removeEntry(folder(), name) != browser::Removal::Failed) continue;
    auto failure = text("Browser.Delete.FailedToDelete");
    failure.replace("|", name);
    if(!ask(failure, text("Common.Warning"))) break;
  }
  refreshButton->doActivate();
}

auto BrowserDialogWindow::saveShowHidden() -> void {
  if(!browser::saveShowHidden(settingsPath, showHiddenItem->checked())) showError(window, "Browser.ShowHidden.FailedToSave");
  refreshButton->doActivate();
}

}
