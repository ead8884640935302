/*
 * Fills in the parts of the dialog request records that need the full window handle, the file
 * system or image conversion.
 */
#include <halvex/core/dialog.hpp>

#include <molv/directory.hpp>
#include <molv/file.hpp>

#include <halvex/core/handles.hpp>

namespace halvex {

// Only a default: setFilters replaces the whole list, this entry included.
BrowserDialog::BrowserDialog() { state.filters.append("*"); }

auto BrowserDialog::setAlignment(const Window& relativeTo, Alignment alignment) -> BrowserDialog& {
  // Shares ownership, so the window object lives at least as long as this record; the overload
  // without a window leaves it set.
  state.relativeTo = relativeTo.shared();
  state.alignment = alignment;
  return *this;
}

auto BrowserDialogFiles::exists(const molv::string& folder, const molv::string& name) -> bool {
  return isFile(folder, name) || isFolder(folder, name);
}

auto BrowserDialogFiles::isFile(const molv::string& folder, const molv::string& name) -> bool {
  // Appends to a copy, with the folder bringing its own separator: "a/" and "b" test "a/b", but
  // "a" and "b" test "ab".
  return molv::file::exists(molv::string(folder).append(name));
}

auto BrowserDialogFiles::isFolder(const molv::string& folder, const molv::string& name) -> bool {
  return molv::directory::exists(molv::string(folder).append(name));
}

auto AboutDialog::setAlignment(const Window& relativeTo, Alignment alignment) -> AboutDialog& {
  state.relativeTo = relativeTo.shared();
  state.alignment = alignment;
  return *this;
}

auto AboutDialog::setLogo(const molv::image& logo) -> AboutDialog& {
  state.logo = logo;
  // Must precede the blend, whose colour 0xfffff0 has its blue, f0, in the lowest byte.
  state.logo.transform(false, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
  // The background in the logo's own channel layout, which is now 0x00RRGGBB.
  state.logo.alphaBlend(LogoBackground);
  return *this;
}

}
