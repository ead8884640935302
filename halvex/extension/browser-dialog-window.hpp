#pragma once

// The modal window that serves one browser request: a path row, the file
// list, and a row of filter, search, name box, option and the two buttons,
// with a context menu for creating, renaming and deleting entries.

#include <halvex/core/handles.hpp>
#include <halvex/extension/browser-dialog.hpp>

namespace halvex {

struct BrowserDialogWindow {
  struct Response {
    molv::string option;
    molv::vector<molv::string> accepted;
  };

  explicit BrowserDialogWindow(BrowserDialog& request);

  // Sets the window up for the request's mode, runs it modally, returns
  // what was chosen. Called once.
  auto run() -> Response;
  // Lists a folder; the empty path lists the drives.
  auto setPath(molv::string path, const molv::string& search = "") -> void;
  // The name matches a pattern of the selected filter.
  auto isMatch(const molv::string& name) const -> bool;

  // The handlers of the file list, the name box, the buttons and the menu.
  auto change() -> void;
  auto activate() -> void;
  auto accept() -> void;
  auto checkName() -> void;
  auto acceptName() -> void;
  auto updateContextMenu() -> void;
  auto createFolder() -> void;
  auto rename() -> void;
  auto remove() -> void;
  auto saveShowHidden() -> void;

  auto isFolder(const molv::string& name) const -> bool;
  auto isFile(const molv::string& name) const -> bool;
  auto exists(const molv::string& name) const -> bool;
  auto mode() const -> const molv::string& { return request.state.mode; }
  auto folder() const -> const molv::string& { return request.state.path; }
  auto selectedNames() const -> molv::vector<molv::string>;

  Window window;
  VerticalLayout mainLayout{&window};
  HorizontalLayout pathRow;
  LineEdit pathEdit;
  Button refreshButton;
  Button newFolderButton;
  Button homeButton;
  Button upButton;
  ListView fileList;
  HorizontalLayout controlRow;
  ComboButton filterCombo;
  Button searchButton;
  LineEdit nameEdit;
  ComboButton optionCombo;
  Button acceptButton;
  Button cancelButton;
  PopupMenu contextMenu;
  MenuItem createFolderItem;
  MenuItem renameItem;
  MenuItem deleteItem;
  MenuSeparator menuSeparator;
  MenuCheckItem showHiddenItem;

  BrowserDialog& request;
  molv::string chosenOption;
  molv::vector<molv::string> accepted;
  molv::vector<molv::vector<molv::string>> patterns;
  // Where the show-hidden choice is kept.
  molv::string settingsPath;

private:
  // Ends the modal loop; a close before it starts keeps it from starting.
  auto close() -> void;
  auto closeWhenAccepted() -> void;
  auto ask(const molv::string& question, const molv::string& caption) -> bool;
  bool closed = false;
};

}
