#pragma once

// The request records of the toolkit's own dialogs: the file and folder
// chooser and the about box. Running them belongs to the dialog windows.

#include <molv/image/image.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

#include <halvex/core/object.hpp>

namespace halvex {

struct Window;

struct BrowserDialog {
  BrowserDialog();

  auto alignment() const -> Alignment { return state.alignment; }
  auto filters() const -> molv::vector<molv::string> { return state.filters; }
  auto option() const -> molv::string { return state.responseOption; }
  auto path() const -> molv::string { return state.path; }
  auto selected() const -> molv::vector<molv::string> { return state.responseSelected; }
  auto title() const -> molv::string { return state.title; }
  // Each filter is a name, a vertical bar, then patterns separated by colons.
  auto setFilters(const molv::vector<molv::string>& filters) -> BrowserDialog& { state.filters = filters; return *this; }
  auto setName(const molv::string& name) -> BrowserDialog& { state.name = name; return *this; }
  auto setOptions(const molv::vector<molv::string>& options) -> BrowserDialog& { state.options = options; return *this; }
  auto setPath(const molv::string& path) -> BrowserDialog& { state.path = path; return *this; }
  auto setTitle(const molv::string& title) -> BrowserDialog& { state.title = title; return *this; }
  auto setAlignment(Alignment alignment) -> BrowserDialog& { state.alignment = alignment; return *this; }
  auto setAlignment(const Window& relativeTo, Alignment alignment = Alignment::Center) -> BrowserDialog&;

  struct State {
    molv::string action;
    Alignment alignment = Alignment::Center;
    molv::vector<molv::string> filters;
    molv::string name;
    molv::vector<molv::string> options;
    molv::string path;
    sObject relativeTo;
    molv::string title;
    molv::string responseOption;
    molv::vector<molv::string> responseSelected;
  } state;
};

// Tests on a name inside a folder; the two are joined as they are, without
// adding a separator.
struct BrowserDialogFiles {
  static auto exists(const molv::string& folder, const molv::string& name) -> bool;
  static auto isFile(const molv::string& folder, const molv::string& name) -> bool;
  static auto isFolder(const molv::string& folder, const molv::string& name) -> bool;
};

struct AboutDialog {
  auto setAlignment(Alignment alignment) -> AboutDialog& { state.alignment = alignment; return *this; }
  auto setAlignment(const Window& relativeTo, Alignment alignment = Alignment::Center) -> AboutDialog&;
  auto setCopyright(const molv::string& text) -> AboutDialog& { state.copyright = text; return *this; }
  auto setDescription(const molv::string& text) -> AboutDialog& { state.description = text; return *this; }
  auto setLicense(const molv::string& text) -> AboutDialog& { state.license = text; return *this; }
  // Stores an opaque copy: the image as it would look on the box's background.
  auto setLogo(const molv::image& logo) -> AboutDialog&;
  auto setName(const molv::string& text) -> AboutDialog& { state.name = text; return *this; }
  auto setVersion(const molv::string& text) -> AboutDialog& { state.version = text; return *this; }
  auto setWebsite(const molv::string& text) -> AboutDialog& { state.website = text; return *this; }

  // The box's background behind the logo: red 255, green 255, blue 240.
  static constexpr uint32_t LogoBackground = 0xfffff0;

  struct State {
    Alignment alignment;
    molv::string copyright;
    molv::string description;
    molv::string license;
    molv::image logo;
    molv::string name;
    sObject relativeTo;
    molv::string version;
    molv::string website;
  } state;
};

}
