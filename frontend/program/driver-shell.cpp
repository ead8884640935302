#include <frontend/program/driver-shell.hpp>

#include <frontend/input/hotkeys.hpp>
#include <frontend/input/input-manager.hpp>

auto DriverShell::pollInput() -> void {
  inputManager.poll();
  if(hotkeyState.host) inputManager.pollHotkeys();
}

auto DriverShell::videoSize(uint32_t& width, uint32_t& height) -> void {
  auto size = program.video->size();
  width = size.width, height = size.height;
}

auto DriverShell::videoAcquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool {
  auto acquired = program.video->acquire(width, height);
  data = acquired.data, pitch = acquired.pitch;
  return acquired.data != nullptr;
}

auto DriverShell::inputFrame() -> void { inputManager.frame(); }

auto DriverShell::inputValue(uint32_t port, uint32_t device, uint32_t input) -> int16_t {
  auto mapping = inputManager.mapping(port, device, input);
  return mapping ? mapping->poll() : 0;
}

auto DriverShell::updateOutput() -> void {
  program.updateAudioEffects();
  program.updateAudioFrequency();
}

auto DriverShell::releaseHeldHotkeys() -> void {
  if(hotkeyState.host) hotkeyState.release();
}
