#include <halvex/extension/browser-dialog.hpp>

#include <molv/path.hpp>

#include <halvex/extension/browser-dialog-window.hpp>
#include <halvex/extension/texts.hpp>

namespace halvex {

BrowserDialog::BrowserDialog() { state.filters.append("*"); }

auto BrowserDialog::setAlignment(Alignment alignment) -> BrowserDialog& {
  state.alignmentWindow.reset();
  state.alignment = alignment;
  return *this;
}

auto BrowserDialog::setAlignment(const Window& relativeTo, Alignment alignment) -> BrowserDialog& {
  state.alignmentWindow = relativeTo.shared();
  state.alignment = alignment;
  return *this;
}

namespace {
auto first(const molv::vector<molv::string>& list) -> molv::string { return list.size() ? list[0] : molv::string(); }
}

auto BrowserDialog::openFile() -> molv::string { return first(run("openFile", "Browser.OpenFile")); }
auto BrowserDialog::openFiles() -> molv::vector<molv::string> { return run("openFiles", "Browser.OpenFiles"); }
auto BrowserDialog::openFolder() -> molv::string { return first(run("openFolder", "Browser.OpenFolder")); }
auto BrowserDialog::openObject() -> molv::string { return first(run("openObject", "Browser.OpenObject")); }
auto BrowserDialog::saveFile() -> molv::string { return first(run("saveFile", "Browser.SaveFile")); }
auto BrowserDialog::selectFolder() -> molv::string { return first(run("selectFolder", "Browser.SelectFolder")); }

auto BrowserDialog::run(const char* mode, const char* titleKey) -> molv::vector<molv::string> {
  state.mode = mode;
  if(!state.title.size()) state.title = text(titleKey);
  if(!state.path.size()) state.path = molv::Path::user();
  BrowserDialogWindow window(*this);
  auto response = window.run();
  state.option = response.option;
  state.result = response.accepted;
  return state.result;
}

}
