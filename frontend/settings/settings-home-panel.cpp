/*
 * Fades a picture by scaling its alpha and shows it on a page that starts hidden.
 */
#include "settings-home-panel.hpp"

SettingsHomePanel::SettingsHomePanel() {
  append(picture, {-1, -1});
  data()->setCollapsible(true);
  data()->setVisible(false);
}

auto SettingsHomePanel::create(molv::image image) -> void {
  auto pixels = (uint32_t*)image.data();
  for(uint64_t n = 0; n < uint64_t(image.width()) * image.height(); n++) {
    uint32_t alpha = pixels[n] >> 24;
    // Only the top byte changes: alpha 255 becomes 63, 200 becomes 50.
    pixels[n] = (pixels[n] & 0x00ffffff) | (alpha / 4) << 24;
  }
  picture->setIcon(image);
}
