#pragma once

// The toolkit's own file and folder chooser: a request the caller fills
// (title, start folder, filters, options, placement) and six modes, each of
// which runs a modal browser window and returns what the user accepted.
// Paths use "/"; folders handed out end in "/".

#include <molv/string.hpp>
#include <molv/vector.hpp>

#include <halvex/core/handles.hpp>

namespace halvex {

struct BrowserDialog {
  BrowserDialog();

  auto openFile() -> molv::string;
  auto openFiles() -> molv::vector<molv::string>;
  auto openFolder() -> molv::string;
  auto openObject() -> molv::string;
  auto saveFile() -> molv::string;
  auto selectFolder() -> molv::string;

  auto alignment() const -> Alignment { return state.alignment; }
  auto alignmentWindow() const -> Window { return Window(state.alignmentWindow); }
  auto filters() const -> molv::vector<molv::string> { return state.filters; }
  auto option() const -> molv::string { return state.option; }
  auto path() const -> molv::string { return state.path; }
  auto result() const -> molv::vector<molv::string> { return state.result; }
  auto title() const -> molv::string { return state.title; }
  // Each filter is a name, "|", then patterns separated by ":".
  auto setFilters(const molv::vector<molv::string>& filters) -> BrowserDialog& { state.filters = filters; return *this; }
  auto setName(const molv::string& name) -> BrowserDialog& { state.initialName = name; return *this; }
  auto setOptions(const molv::vector<molv::string>& options) -> BrowserDialog& { state.options = options; return *this; }
  auto setPath(const molv::string& path) -> BrowserDialog& { state.path = path; return *this; }
  auto setTitle(const molv::string& title) -> BrowserDialog& { state.title = title; return *this; }
  // Without a window the dialog is placed on the desktop's work area.
  auto setAlignment(Alignment alignment) -> BrowserDialog&;
  auto setAlignment(const Window& relativeTo, Alignment alignment = Alignment::Center) -> BrowserDialog&;

  struct State {
    molv::string mode;
    Alignment alignment = Alignment::Center;
    sObject alignmentWindow;
    molv::vector<molv::string> filters;
    molv::string initialName;
    molv::vector<molv::string> options;
    // Follows every folder the window lists.
    molv::string path;
    molv::string title;
    molv::string option;
    molv::vector<molv::string> result;
  } state;

private:
  // Sets the mode and, when none is set, the mode's title.
  auto run(const char* mode, const char* titleKey) -> molv::vector<molv::string>;
};

}
