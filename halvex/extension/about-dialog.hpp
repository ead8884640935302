#pragma once

// The About box: a plain record of texts and placement; show builds a fresh
// modal window from them, runs it until the user closes it and destroys it.
// Empty fields take no room.

#include <molv/image/image.hpp>

#include <halvex/core/handles.hpp>

namespace halvex {

struct AboutDialog {
  auto setAlignment(Alignment alignment) -> AboutDialog&;
  auto setAlignment(const Window& relativeTo, Alignment alignment = Alignment::Center) -> AboutDialog&;
  auto setCopyright(const molv::string& text) -> AboutDialog& { state.copyright = text; return *this; }
  auto setDescription(const molv::string& text) -> AboutDialog& { state.description = text; return *this; }
  auto setLicense(const molv::string& text) -> AboutDialog& { state.license = text; return *this; }
  // Stores an opaque copy: the image as it would look on the box's background.
  auto setLogo(const molv::image& logo) -> AboutDialog&;
  auto setName(const molv::string& text) -> AboutDialog& { state.name = text; return *this; }
  auto setVersion(const molv::string& text) -> AboutDialog& { state.version = text; return *this; }
  auto setWebsite(const molv::string& text) -> AboutDialog& { state.website = text; return *this; }

  auto show() -> void;

  // The box's background: red 255, green 255, blue 240.
  static constexpr uint32_t LogoBackground = 0xfffff0;
  // The web address as shown: one leading "http://" or "https://" removed.
  static auto displayedWebsite(const molv::string& website) -> molv::string;

  struct State {
    Alignment alignment = Alignment::Center;
    molv::string copyright;
    molv::string description;
    molv::string license;
    molv::image logo;
    molv::string name;
    sObject relativeTo;
    molv::string version;
    molv::string website;
  } state;

  // What a left click on the link does with the full address; without one
  // the shell opens it.
  molv::function<void(const molv::string&)> openWebsite;
};

}
