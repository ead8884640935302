// The Help menu's About boxes of the Game Boy core and of the emulator.

#include "main-window.hpp"

#include <emulator/emulator.hpp>
#include <halvex/extension/about-dialog.hpp>

namespace MainWindowPictureData {
extern const uint8_t coreLogo[], emulatorLogo[];
extern const uint32_t coreLogoSize, emulatorLogoSize;
}

namespace {

struct AboutTexts {
  molv::string name;
  const uint8_t* logo;
  uint32_t logoSize;
  molv::string description;
  molv::string version;
  molv::string copyright;
  molv::string license;
  molv::string website;
};

// A fresh box and logo each time: nothing outlives the box.
auto show(const halvex::Window& owner, const AboutTexts& texts) -> void {
  halvex::AboutDialog about;
  about.setName(texts.name);
  about.setLogo(molv::image{texts.logo, texts.logoSize});
  about.setDescription(texts.description);
  about.setVersion(texts.version);
  about.setCopyright(texts.copyright);
  about.setLicense(texts.license);
  about.setWebsite(texts.website);
  about.setAlignment(owner, halvex::Alignment::Center);
  about.show();
}

}

auto MainWindow::showGameBoyCoreAbout() -> void {
  // The core's own credits, the same in every language.
  show(*this, {Emulator::GameBoyCoreName, MainWindowPictureData::coreLogo, MainWindowPictureData::coreLogoSize,
               translated("About.Pelvane.description"), "0.16", "the Pelvane authors", "MIT License",
               "https://pelvane.example/"});
}

auto MainWindow::showAbout() -> void {
  show(*this, {Emulator::EmulatorName, MainWindowPictureData::emulatorLogo, MainWindowPictureData::emulatorLogoSize,
               translated("About.Velkor.description"), Emulator::EmulatorVersion, translated("About.Velkor.copyright"),
               translated("About.Velkor.license"), Emulator::EmulatorWebsite});
}
