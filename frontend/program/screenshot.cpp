/*
 * Saves the last frame of a loaded game as a PNG file. captureScreenshot first settles a free
 * path, built from the game's location and the local time, then converts the frame to RGB rows and
 * hands them to writePng. The message comes last, once that write has succeeded.
 */
#include <frontend/program/screenshot.hpp>

#include <chrono>
#include <cstdio>

#include <frontend/program/program.hpp>
#include <molv/directory.hpp>
#include <molv/host.hpp>
#include <molv/location.hpp>
#include <molv/path.hpp>

using molv::string;

namespace Screenshot {

auto pixels(const uint16_t* data, uint32_t pitch, uint32_t& width, uint32_t& height, bool showOverscan)
  -> molv::vector<uint8_t> {
  // Hires and interlaced pictures get square pixels back by doubling.
  uint32_t scaleX = width == 256 && height == 480 ? 2 : 1;
  uint32_t scaleY = width == 512 && height == 240 ? 2 : 1;
  uint32_t outputWidth = width * scaleX, outputHeight = height * scaleY;
  uint32_t top = 0;
  if(!showOverscan && (outputHeight == 240 || outputHeight == 480)) {
    // The cut is taken in output lines, after doubling: a 512 x 240 picture grows to 480 lines,
    // loses 16 at each end and keeps 448.
    top = outputHeight / 30;  // 8 or 16 lines
    outputHeight -= 2 * top;
  }
  molv::vector<uint8_t> rgb;
  rgb.resize(uint64_t(outputWidth) * outputHeight * 3);
  uint8_t* out = rgb.data();
  // The top bits refill the low ones, so 31 becomes 255 and 16 becomes 132; a plain shift would
  // stop at 248.
  auto widen = [](uint32_t c) { return uint8_t(c << 3 | c >> 2); };
  for(uint32_t y = 0; y < outputHeight; y++) {
    auto row = (const uint16_t*)((const uint8_t*)data + uint64_t((y + top) / scaleY) * pitch);
    for(uint32_t x = 0; x < outputWidth; x++) {
      uint16_t color = row[x / scaleX];
      *out++ = widen(color >> 10 & 31);
      *out++ = widen(color >> 5 & 31);
      *out++ = widen(color & 31);
    }
  }
  width = outputWidth, height = outputHeight;
  return rgb;
}

auto name(const string& base, uint32_t milliseconds, const molv::function<bool(const string&)>& taken) -> string {
  string candidate{base, ".png"};
  if(!taken(candidate)) return candidate;
  char digits[4];
  snprintf(digits, sizeof digits, "%03u", milliseconds % 1000);
  candidate = {base, "-", digits, ".png"};
  for(uint32_t n = 2; taken(candidate); n++) candidate = {base, "-", digits, "_", n, ".png"};
  return candidate;
}

auto dateTime(int64_t seconds) -> string {
  std::tm t{};
  molv::host::localTime(seconds, t);
  char text[64];
  // tm counts years from 1900 and months from 0.
  snprintf(text, sizeof text, "%d-%02d-%02d %02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
           t.tm_min, t.tm_sec);
  return text;
}

}

auto Program::screenshotPath() -> string {
  string location = gameLocation();
  if(!location.size()) return {};
  string folder = location.endsWith("/") ? string{location, "velkor/screenshots/"}
                                         : string{storagePath("Screenshots", location, ""), "/"};
  molv::directory::create(folder);
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
  // 1234567 ms gives the date of second 1234 and a suffix of 567, used only if that second's plain
  // name is taken.
  string base{folder, Screenshot::dateTime(now / 1000)};
  return Screenshot::name(base, uint32_t(now % 1000), [](const string& path) { return molv::host::isFile(path.data()); });
}

auto Program::captureScreenshot() -> bool {
  if(!emulator || !emulator->loaded() || !lastFrame.data || !writePng) return false;
  string path = screenshotPath();
  if(!path.size()) return false;
  // Copies, since pixels overwrites them with the saved size that writePng needs, while lastFrame
  // must keep its own.
  uint32_t width = lastFrame.width, height = lastFrame.height;
  auto rgb = Screenshot::pixels(lastFrame.data, lastFrame.pitch, width, height, ui().showOverscan());
  if(!writePng(rgb, width, height, path)) return false;
  // The picture's name first; its folder after it, where that is not the
  // game's own (the game's folder beside it, or one set in the settings).
  string name = molv::Location::file(path);
  string folder = molv::Path::shown(molv::Location::folder(path), gameFolder());
  if(!folder.size()) showMessage(string{translate("Program.CapturedScreenshot"), " [", name, "]"});
  else showMessage(filled(translate("Program.CapturedScreenshotIn"), {name, folder}));
  return true;
}
