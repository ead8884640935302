/*
 * Connects the shell's calls to the program's drivers, the input manager and the shared hotkey
 * state. Picture and sound requests go to program, and controller values come from the input
 * manager's mappings. The shell keeps no copy of the settings, so a change to them takes effect at
 * the next call.
 */
#include <frontend/program/driver-shell.hpp>

#include <frontend/input/hotkeys.hpp>
#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/scaling.hpp>

auto DriverShell::pollInput() -> void {
  inputManager.poll();
  if(hotkeyState.host) inputManager.pollHotkeys();
}

auto DriverShell::fastForwarding() -> bool { return hotkeyState.fastForwarding; }
auto DriverShell::rewinding() -> bool { return hotkeyState.rewinding; }

auto DriverShell::videoSize(uint32_t& width, uint32_t& height) -> void {
  auto size = program.video->size();
  width = size.width, height = size.height;
}

// The buffer and pitch are written even on failure, so the caller must check the result before
// drawing.
auto DriverShell::videoAcquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool {
  auto acquired = program.video->acquire(width, height);
  data = acquired.data, pitch = acquired.pitch;
  return acquired.data != nullptr;
}

// "Scale" fits the viewport and ignores the frame's size. A mode other than the three named ones
// takes the corrected frame size and ignores the viewport.
auto DriverShell::outputSize(const molv::string& mode, uint32_t viewportWidth, uint32_t viewportHeight,
                             uint32_t frameWidth, uint32_t frameHeight, uint32_t& width, uint32_t& height) -> void {
  bool aspect = settings.video.aspectCorrection, overscan = settings.video.overscan;
  bool pixelAspect = settings.video.parInsteadOfAr;
  shellkit::Size size;
  if(mode == "Pixel-Perfect") {
    size = shellkit::pixelPerfectSize(viewportWidth, viewportHeight, frameWidth, frameHeight, aspect, overscan, pixelAspect);
  } else if(mode == "Center") {
    size = shellkit::centerSize(viewportWidth, viewportHeight, frameWidth, frameHeight, aspect, overscan, pixelAspect);
  } else if(mode == "Scale") {
    size = shellkit::aspectCorrectedSize(viewportWidth, viewportHeight, aspect, overscan, pixelAspect);
  } else {
    size = {shellkit::aspectCorrectedWidth(aspect, frameWidth), shellkit::overscanCorrectedHeight(overscan, frameHeight)};
  }
  width = size.width, height = size.height;
}

auto DriverShell::inputFrame() -> void { inputManager.frame(); }

auto DriverShell::inputValue(uint32_t port, uint32_t device, uint32_t input) -> int16_t {
  // An input without a mapping reads as 0, the same as one at rest.
  auto mapping = inputManager.mapping(port, device, input);
  return mapping ? mapping->poll() : 0;
}

// Besides setting the mixer's rate, updateAudioFrequency clears the audio driver.
auto DriverShell::updateOutput() -> void {
  program.updateAudioEffects();
  program.updateAudioFrequency();
}

auto DriverShell::releaseHeldHotkeys() -> void {
  if(hotkeyState.host) hotkeyState.release();
}
