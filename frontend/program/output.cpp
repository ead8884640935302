/*
 * Takes the core's pictures and sound to the video and audio drivers. A new picture is remembered
 * and used for pacing, then cropped, sized, filtered and presented; idle refreshes and repaints
 * send the remembered one down the same path. Colours pass through a table of 32768 entries made
 * from the video settings, in a normal and a dimmed form, and rebuilt only when those settings or
 * the driver's format change.
 */
#include <frontend/program/program.hpp>

#include <cmath>

#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/scaling.hpp>

using molv::string;

auto Program::selectFilter(uint32_t& width, uint32_t& height) -> Filter::RenderFunction {
  return Filter::select(_filter, width, height);
}

auto Program::setFilter(uint32_t index) -> void {
  // An index past the list falls back to entry 0. The setting keeps the filter's name, not its
  // number.
  _filter = index < Filter::Count ? index : 0;
  settings.video.filter = Filter::list[_filter].name;
}

namespace {

// The picture's size in the viewport for the output modes "Pixel-Perfect",
// "Center" and "Scale"; a word of no mode shows it at its own size.
auto outputSize(OutputMode mode, uint32_t viewportWidth, uint32_t viewportHeight, uint32_t frameWidth,
                uint32_t frameHeight) -> shellkit::Size {
  bool aspect = settings.video.aspectCorrection, overscan = settings.video.overscan;
  bool pixelAspect = settings.video.parInsteadOfAr;
  if(mode == OutputMode::PixelPerfect) {
    return shellkit::pixelPerfectSize(viewportWidth, viewportHeight, frameWidth, frameHeight, aspect, overscan,
                                      pixelAspect);
  }
  if(mode == OutputMode::Center) {
    return shellkit::centerSize(viewportWidth, viewportHeight, frameWidth, frameHeight, aspect, overscan, pixelAspect);
  }
  if(mode == OutputMode::Scale) return shellkit::aspectCorrectedSize(viewportWidth, viewportHeight, aspect, overscan, pixelAspect);
  return {shellkit::aspectCorrectedWidth(aspect, frameWidth), shellkit::overscanCorrectedHeight(overscan, frameHeight)};
}

}

// Answers through its first two arguments. The frame size comes in unscaled: a 512 by 448 picture
// at scale 2 arrives as 256 by 224.
auto Program::viewportSize(uint32_t& outputWidth, uint32_t& outputHeight, uint32_t frameWidth, uint32_t frameHeight)
  -> void {
  auto viewport = video->size();
  uint32_t viewportWidth = viewport.width, viewportHeight = viewport.height;
  auto mode = settings.video.output.value();
  if(mode == OutputMode::Stretch) {
    outputWidth = viewportWidth, outputHeight = viewportHeight;
  } else {
    auto size = outputSize(mode, viewportWidth, viewportHeight, frameWidth, frameHeight);
    outputWidth = size.width, outputHeight = size.height;
  }
  if(settings.video.scalingInfo) {
    showScalingInfo(frameWidth, frameHeight, outputWidth, outputHeight, viewportWidth, viewportHeight);
  }
}

auto Program::showScalingInfo(uint32_t frameWidth, uint32_t frameHeight, uint32_t outputWidth, uint32_t outputHeight,
                              uint32_t viewportWidth, uint32_t viewportHeight) -> void {
  const uint32_t values[6] = {frameWidth, frameHeight, outputWidth, outputHeight, viewportWidth, viewportHeight};
  auto mode = settings.video.output.value();
  // This runs for each picture drawn while the setting is on, so the message is shown again only
  // when a size or the mode has changed.
  bool same = _scalingInfo.text.size() && _scalingInfo.mode == mode;
  for(uint32_t n = 0; n < 6; n++) same &= _scalingInfo.values[n] == values[n];
  if(same) return;
  const char* times = "\xc3\x97";   // U+00D7
  const char* arrow = "\xe2\x86\x92";  // U+2192
  _scalingInfo.text = string{frameWidth, times, frameHeight, " ", arrow, " ", outputWidth, times, outputHeight, " <",
                             viewportWidth, times, viewportHeight, "> [", settings.video.output.text(), "]"};
  for(uint32_t n = 0; n < 6; n++) _scalingInfo.values[n] = values[n];
  _scalingInfo.mode = mode;
  showMessage(_scalingInfo.text);
}

auto Program::setScalingInfo(bool show) -> void {
  settings.video.scalingInfo = show;
  // A message shown since stays.
  if(!show && _scalingInfo.text.size() && statusMessage == _scalingInfo.text) {
    statusMessage = {};
    updateStatus();
  }
  // An empty text never counts as the same, so turning the setting on again shows the sizes even
  // if nothing changed.
  _scalingInfo = {};
}

// Crops the overscan, sizes, filters and presents one picture through the
// given colour table; with snow, the idle field is drawn over it.
auto Program::renderFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale,
                          const uint32_t* colors, bool snow) -> void {
  if(scale == 0) scale = 1;
  if(!settings.video.overscan) {
    // Cuts 8 lines per 240 from the top and as many from the bottom: 240 lines become 224, 480
    // become 448, and a picture under 240 lines is left whole. The pitch is in bytes and the data
    // in 16-bit pixels, hence the halving.
    uint32_t m = height / 240;
    data += 8 * m * (pitch / 2);
    height -= 16 * m;
  }
  uint32_t outputWidth = 0, outputHeight = 0;
  viewportSize(outputWidth, outputHeight, width / scale, height / scale);
  uint32_t filterWidth = width, filterHeight = height;
  Filter::RenderFunction render = Filter::None::render;
  // Filters run only on pictures at scale 1; others are drawn at the size they have. The filter
  // gets the sizes by reference before the buffer is acquired, because the buffer is requested
  // with them.
  if(scale == 1) render = selectFilter(filterWidth, filterHeight);

  auto acquired = video->acquire(filterWidth, filterHeight);
  uint32_t* buffer = acquired.data;
  uint32_t bufferPitch = acquired.pitch;
  if(!buffer) return;
  if(palette.size() < 32768) updateVideoPalette();
  render(colors ? colors : palette.data(), buffer, bufferPitch, data, pitch & ~1u, width, height);
  if(snow) {
    _snow.draw(buffer, bufferPitch, filterWidth, filterHeight);
    _snow.move();
  }
  video->release();
  video->output(outputWidth, outputHeight);
}

auto Program::videoFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale)
  -> void {
  // Only the pointer is kept, not the pixels: a later repaint reads the core's buffer again, so it
  // must still be valid then.
  lastFrame = {data, pitch, width, height, scale};
  hasFrame = true;
  // With both syncs on the display sets the pace, and its refresh is never
  // quite the console's: the audio queue's level steers the rate. A frame
  // that missed its blank on a busy machine waits a whole refresh more and
  // drains the queue: while it runs low, pictures go out without waiting and
  // the audio driver's wait paces instead.
  bool paced = video->blocking() && audio->blocking();
  audio->setSteering(paced);
  // Two thresholds keep this from flickering: hurrying starts below LowLevel and, once on, lasts
  // until the queue is no longer below RecoveredLevel. It ends at once when either sync is off.
  hurried = paced && audio->level() < (hurried ? RecoveredLevel : LowLevel);
  video->setHurried(hurried);
  renderFrame(data, pitch, width, height, scale, nullptr, false);
  _shownIdle = false;
  // The turbo phase moves once per picture.
  inputManager.frame();
  if(_runMode == RunMode::FrameAdvance) runner.frameAdvanceLock = true;

  _frameRate.frames++;
  auto second = int64_t(ui().seconds());
  if(second != _frameRate.second) {
    _frameRate.second = second;
    // Skipped frames count as run: 30 pictures with a frame skip of 1 read as 60.
    uint32_t skip = emulator ? emulator->frameSkip() : 0;
    frameRateText = string{_frameRate.frames * (1 + skip), " ", translate("Common.Fps")};
    _frameRate.frames = 0;
  }
}

auto Program::viewportRefresh() -> void {
  bool loaded = emulator && emulator->loaded();
  if(!loaded && !settings.video.snow) return;
  // The snow's steps are counted here, while repaints of a running game leave them alone.
  if(settings.video.snow) _snow.pending++;
  _shownIdle = true;

  static const uint16_t black[256 * 240] = {};
  Frame frame{black, 512, 256, 240, 1};
  if(loaded && lastFrame.data) frame = lastFrame;
  // The tables must exist before their pointers are taken below; the check in renderFrame comes
  // too late for a pointer already passed.
  if(palette.size() < 32768) updateVideoPalette();
  bool dim = settings.video.dimming && _runMode != RunMode::FrameAdvance;
  renderFrame(frame.data, frame.pitch, frame.width, frame.height, frame.scale,
              dim ? paletteDimmed.data() : palette.data(), settings.video.snow);
}

auto Program::viewportRepaint() -> void {
  if(!video->ready()) return;
  // An idle picture has to be redrawn with its dimming and snow, which the plain path below leaves
  // out.
  if(_shownIdle) return viewportRefresh();
  if(!hasFrame || !lastFrame.data || !emulator || !emulator->loaded()) return;
  renderFrame(lastFrame.data, lastFrame.pitch, lastFrame.width, lastFrame.height, lastFrame.scale, nullptr, false);
}

auto Program::audioFrame(const double* samples, uint32_t channels) -> void {
  (void)channels;
  static const double silence[2] = {0.0, 0.0};
  // Muted sound still goes out as zeros, so the queue whose level paces the pictures keeps being
  // fed.
  audio->output(mute ? silence : samples, 2);
}

namespace {

// Both tables at 16 bits a channel, then reduced to the driver's format.
auto buildPalette(const Program::PaletteMade& made, molv::vector<uint32_t>& palette,
                  molv::vector<uint32_t>& paletteDimmed) -> void {
  double saturation = made.saturation / 100.0;
  double gamma = made.gamma / 100.0;
  double luminance = made.luminance / 100.0;
  bool deep = made.deep;
  palette.resize(32768);
  paletteDimmed.resize(32768);
  auto limit = [](double value) -> uint64_t {
    auto whole = uint64_t(value);
    return whole < 65535 ? whole : 65535;
  };
  for(uint32_t color = 0; color < 32768; color++) {
    uint64_t c[3] = {color >> 10 & 31, color >> 5 & 31, color & 31};
    for(auto& v : c) {
      // Widens 5 bits to 8 and then 16 by repeating the top bits, so both ends stay exact: 31
      // gives 255 and then 65535, 16 gives 132 and then 33924.
      v = v << 3 | v >> 2;
      v = v << 8 | v;
    }
    if(saturation != 1.0) {
      uint64_t grey = (c[0] + c[1] + c[2]) / 3;
      if(grey > 65535) grey = 65535;
      // Below 100 percent the channels are mixed with their average: at 50, 65535, 0, 0 has a grey
      // of 21845 and becomes 43690, 10922, 10922. Above 100 no grey is added and the limit catches
      // the overflow.
      double inverse = saturation < 1.0 ? 1.0 - saturation : 0.0;
      for(auto& v : c) v = limit(v * saturation + grey * inverse);
    }
    if(gamma != 1.0) {
      // The curve covers the lower half of the range only.
      const double reciprocal = 1.0 / 32767;
      for(auto& v : c) {
        // At gamma 200, 16962 falls to 8780, while 32767 maps to itself and so meets the untouched
        // upper half without a jump.
        if(v < 32768) v = uint64_t(std::pow(v * reciprocal, gamma) * 32767.0);
      }
    }
    if(luminance != 1.0) {
      for(auto& v : c) v = limit(v * luminance);
    }
    if(deep) {
      // Ten bits a channel here, eight in the other branch. The dimmed table shifts one bit
      // further, which halves the brightness: full white is 1023 against 511, or 255 against 127.
      palette[color] = uint32_t(c[0] >> 6 << 20 | c[1] >> 6 << 10 | c[2] >> 6);
      paletteDimmed[color] = uint32_t(c[0] >> 7 << 20 | c[1] >> 7 << 10 | c[2] >> 7);
    } else {
      palette[color] = uint32_t(c[0] >> 8 << 16 | c[1] >> 8 << 8 | c[2] >> 8);
      paletteDimmed[color] = uint32_t(c[0] >> 9 << 16 | c[1] >> 9 << 8 | c[2] >> 9);
    }
  }
}

}

auto Program::updateVideoPalette() -> void {
  // Each game's open asks again; the curve is only worked out anew when
  // something it is made of changed.
  PaletteMade made{settings.video.saturation, settings.video.gamma, settings.video.luminance,
                   video->format() == "RGB30"};
  if(palette.size() != 32768 || made != paletteMade) {
    paletteMade = made;
    buildPalette(made, palette, paletteDimmed);
  }
  // Sent even when the tables are kept, so that a newly opened game gets it too.
  if(emulator) emulator->configure("Video/ColorEmulation", "false");
}

auto Program::updateVideoBlur() -> void {
  // With no emulator the choice stays in the settings alone, and this has to be called again once
  // there is one.
  if(emulator) emulator->configure("Video/BlurEmulation", settings.video.blur ? "true" : "false");
}
