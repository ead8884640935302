/*
 * Builds the mappings between the emulator's inputs and the host devices, and turns polled values
 * into hotkey actions. initialize() fills ports and hotkeys first and polls last, because a
 * changed device list in poll() is what makes bind() resolve the slots. pollHotkeys() compares the
 * current values with each hotkey's state to find presses and releases. The two polls share
 * _refusal: poll() arms it once fresh values are in, and pollHotkeys() uses it up. Driver events
 * pass through onChange() to deliver(), either straight away or by way of _events.
 */
#include <frontend/input/input-manager.hpp>

#include <frontend/settings/settings.hpp>

InputManager inputManager;

using molv::string;
using Device = molv::shared_pointer<molv::HID::Device>;

auto InputManager::initialize() -> void {
  // A pending assignment points into the lists about to go.
  if(host) host->cancelAssignment();
  hotkeys.reset();
  ports.reset();
  // With this list empty, the next poll that gets through sees a connected device as a change and
  // so binds the new mappings.
  devices.reset();
  _events.reset();

  if(host) host->setChangeCallback({&InputManager::onChange, this});
  lastPoll = 0;
  pollInterval = settings.input.frequency ? settings.input.frequency : 1;
  turboCounter = 0;
  // At least 1: with 0 the counter would stay at 0 and a held turbo input would read as pressed in
  // every frame.
  turboFrequency = settings.input.turbo.frequency ? settings.input.turbo.frequency : 1;

  auto emulator = host ? host->emulator() : nullptr;
  if(emulator) {
    string system = emulator->information().name;
    for(auto& port : emulator->ports()) {
      InputPort inputPort{port.id, port.name, {}};
      for(auto& device : emulator->devices(port.id)) {
        InputDevice inputDevice{device.id, device.name, {}};
        auto inputs = emulator->inputs(device.id);
        auto makeMapping = [&](const string& name, uint32_t kind) {
          InputMapping mapping;
          // The sizes before each append are the positions these objects are about to get;
          // InputMapping::poll() uses them to find the turbo companion.
          mapping.portIndex = ports.size();
          mapping.deviceIndex = inputPort.devices.size();
          mapping.index = inputDevice.mappings.size();
          mapping.name = name;
          mapping.kind = kind;
          mapping.path = string{system, "/", port.name, "/", device.name, "/", name}.replace(" ", "");
          mapping.readAssignments(settings.document(mapping.path).text());
          inputDevice.mappings.append(std::move(mapping));
        };
        for(auto& input : inputs) makeMapping(input.name, input.type);
        // Companions go after the emulator's own inputs, so that mapping() can use an input number
        // as an index. With 12 inputs, the first companion is at index 12.
        for(uint32_t n = 0; n < inputs.size(); n++) {
          auto kind = inputs[n].type;
          if(kind != InputMapping::Button && kind != InputMapping::Trigger) continue;
          uint32_t turbo = inputDevice.mappings.size();
          makeMapping(string{"Turbo ", inputs[n].name}, kind);
          inputDevice.mappings[n].hasTurbo = true;
          inputDevice.mappings[n].turboIndex = turbo;
        }
        inputPort.devices.append(std::move(inputDevice));
      }
      ports.append(std::move(inputPort));
    }
  }

  bindHotkeys();
  poll();
}

auto InputManager::poll(bool mainLoop) -> void {
  if(!host || !window || window->modal()) return;
  uint64_t now = host->milliseconds();
  if(now - lastPoll < pollInterval) return;
  lastPoll = now;

  _mainLoop = mainLoop;
  auto current = host->devices();
  uint64_t closed = host->dialogsClosed();
  // The values now come from a driver poll made after the request, so pollHotkeys() can tell which
  // hotkeys were held. Acting on Asked directly would use the refusal up against older values.
  if(_refusal == Refusal::Asked || closed != _dialogsClosed) _refusal = Refusal::Polled;
  _dialogsClosed = closed;
  _mainLoop = true;
  if(mainLoop && _events.size()) {
    auto held = std::move(_events);
    _events.reset();
    for(auto& event : held) deliver(event);
  }

  bool same = current.size() == devices.size();
  // Devices are compared by object and position, so a reordered list rebinds too.
  for(uint32_t n = 0; same && n < current.size(); n++) same = current[n].data() == devices[n].data();
  if(same) return;
  devices = std::move(current);
  bind();
}

auto InputManager::bind() -> void {
  for(auto& port : ports) {
    for(auto& device : port.devices) {
      for(auto& mapping : device.mappings) mapping.bind();
    }
  }
  for(auto& hotkey : hotkeys) hotkey.bind();
}

auto InputManager::pollHotkeys() -> void {
  if(!host || !window || window->modal() || !window->focused()) return;
  bool refuse = _refusal == Refusal::Polled;
  if(refuse) _refusal = Refusal::None;
  for(auto& hotkey : hotkeys) {
    int16_t value = hotkey.poll();
    if(refuse && hotkey.state == 0 && value == 1) hotkey.refused = true;
    // A refused hotkey keeps state 0 until its value is back at 0, so neither onPress nor
    // onRelease runs for that hold.
    if(hotkey.refused) {
      hotkey.refused = value != 0;
      continue;
    }
    if(hotkey.state == 0 && value == 1 && !pressAllowed(hotkey)) {
      hotkey.refused = true;
      continue;
    }
    if(hotkey.state == 0 && value == 1) {
      hotkey.state = 1;
      if(hotkey.onPress) hotkey.onPress();
    } else if(hotkey.state == 1 && value == 0) {
      hotkey.state = 0;
      if(hotkey.onRelease) hotkey.onRelease();
    } else {
      hotkey.state = value;
    }
  }
}

namespace {

enum Modifier : uint32_t { Shift = 1, Ctrl = 2, Alt = 4, Super = 8 };

auto modifierOf(const molv::string& name) -> uint32_t {
  if(name == "LeftShift" || name == "RightShift") return Shift;
  if(name == "LeftControl" || name == "RightControl") return Ctrl;
  if(name == "LeftAlt" || name == "RightAlt") return Alt;
  if(name == "LeftSuper" || name == "RightSuper") return Super;
  return 0;
}

}

// Only on a press edge, so a held hotkey costs nothing here.
auto InputManager::pressAllowed(const InputHotkey& hotkey) const -> bool {
  uint32_t held = 0;
  for(auto& device : devices) {
    if(!device || !device->isKeyboard() || !device->size()) continue;
    for(auto& input : (*device)[0]) {
      if(input.value) held |= modifierOf(input.name);
    }
  }
  auto key = [](const InputMapping::Binding& binding) -> const molv::HID::Input* {
    auto device = binding.device.data();
    if(!device || !device->isKeyboard() || binding.group != 0 || binding.input >= (*device)[0].size()) return nullptr;
    return &(*device)[0][binding.input];
  };
  // Modifiers that belong to the hotkey itself do not count against it: with Ctrl bound, holding
  // Ctrl passes, while holding Ctrl and Alt does not.
  uint32_t bound = 0;
  for(auto& binding : hotkey.bindings) {
    if(auto input = key(binding)) bound |= modifierOf(input->name);
  }
  // Shift takes part in shortcuts but is free for hotkeys, as a game's key.
  if(held & ~bound & (Ctrl | Alt | Super)) return false;
  for(auto& binding : hotkey.bindings) {
    auto input = key(binding);
    if(input && input->value && host->shortcut(input->name, held & Shift, held & Ctrl, held & Alt)) return false;
  }
  return true;
}

auto InputManager::refuseHeld() -> void { _refusal = Refusal::Asked; }

auto InputManager::frame() -> void {
  // Runs from 0 to 2 * turboFrequency - 1. With a frequency of 4 it counts 0 to 7, and a held
  // turbo input reads 0 during 0 to 3 and 1 during 4 to 7.
  turboCounter = turboCounter + 1 >= 2 * turboFrequency ? 0 : turboCounter + 1;
}

auto InputManager::mapping(uint32_t port, uint32_t device, uint32_t input) -> InputMapping* {
  if(!host || !host->emulator()) return nullptr;
  for(auto& inputPort : ports) {
    if(inputPort.id != port) continue;
    for(auto& inputDevice : inputPort.devices) {
      if(inputDevice.id == device && input < inputDevice.mappings.size()) return &inputDevice.mappings[input];
    }
  }
  return nullptr;
}

auto InputManager::findMouse() const -> Device {
  for(auto& device : devices) {
    if(device && device->isMouse()) return device;
  }
  return {};
}

// The way an event takes depends on _mainLoop, which poll() sets just before its driver call. Once
// EventLimit events are held, further ones are dropped.
auto InputManager::onChange(Device device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue) -> void {
  Event event{device, group, input, oldValue, newValue};
  if(_mainLoop) return deliver(event);
  // A poll from inside an emulated frame: the panels get the event at the
  // next main-loop poll, outside the core's thread.
  if(_events.size() < EventLimit) _events.append(std::move(event));
}

auto InputManager::deliver(const Event& event) -> void {
  // Focus is checked at delivery, so a held event is lost if the settings window is no longer
  // focused by then.
  if(!host || !host->settingsFocused()) return;
  host->inputEvent(event.device, event.group, event.input, event.oldValue, event.newValue);
}
