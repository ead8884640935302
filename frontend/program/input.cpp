#include <frontend/program/program.hpp>

#include <frontend/input/hotkeys.hpp>
#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings.hpp>

// The input manager's poll, then the hotkeys once their actions have a host.
auto Program::pollInput() -> void {
  inputManager.poll();
  if(hotkeyState.host) inputManager.pollHotkeys();
}

auto Program::inputPoll(uint32_t port, uint32_t device, uint32_t index) -> int16_t {
  int16_t value = 0;
  if(focused() || settings.input.defocus.value() == Defocus::Allow) {
    if(auto mapping = inputManager.mapping(port, device, index)) value = mapping->poll();
  }
  return movieInput(value);
}

auto Program::inputRumble(uint32_t port, uint32_t device, uint32_t index, bool enable) -> void {
  // Switching rumble off always gets through.
  if(!focused() && settings.input.defocus.value() != Defocus::Allow && enable) return;
  if(auto mapping = inputManager.mapping(port, device, index)) mapping->rumble(enable);
}
