// The ports, the devices each one takes and every device's inputs. The
// order of a device's inputs is the input numbering of inputPoll, which
// recorded movies and the host's mappings rely on.

#include <superfamicom/controller/device-id.hpp>
#include <superfamicom/interface/interface.hpp>

namespace SuperFamicom {

namespace {
  using Input = Emulator::Interface::Input;

  struct InputName {
    uint32_t type;
    const char* name;
  };

  // An entry's position is its input number, from 0 for Up to 11 for Start, so inserting or moving
  // an entry renumbers those after it.
  constexpr InputName gamepad[] = {
    {Input::Hat, "Up"}, {Input::Hat, "Down"}, {Input::Hat, "Left"}, {Input::Hat, "Right"},
    {Input::Button, "B"}, {Input::Button, "A"}, {Input::Button, "Y"}, {Input::Button, "X"},
    {Input::Trigger, "L"}, {Input::Trigger, "R"}, {Input::Control, "Select"}, {Input::Control, "Start"},
  };
  constexpr InputName mouse[] = {
    {Input::Axis, "X-axis"}, {Input::Axis, "Y-axis"}, {Input::Button, "Left"}, {Input::Button, "Right"},
  };
  constexpr InputName superScope[] = {
    {Input::Axis, "X-axis"}, {Input::Axis, "Y-axis"},
    {Input::Control, "Trigger"}, {Input::Control, "Cursor"}, {Input::Control, "Turbo"}, {Input::Control, "Pause"},
  };
  constexpr InputName justifier[] = {
    {Input::Axis, "X-axis"}, {Input::Axis, "Y-axis"}, {Input::Control, "Trigger"}, {Input::Control, "Start"},
  };

  // The array is taken by reference so that its length is deduced. Calls add up: a second one
  // continues the numbering where the list ended.
  template<uint32_t N>
  auto append(molv::vector<Input>& list, const InputName (&names)[N], const molv::string& prefix = {}) -> void {
    for(auto& input : names) list.append({input.type, {prefix, input.name}});
  }

  struct DeviceName {
    uint32_t id;
    const char* name;
  };

  // The lists in devices select these rows by position, not by id, so a new row belongs at the end
  // unless those indexes are changed too.
  constexpr DeviceName deviceNames[] = {
    {DeviceID::None, "None"},
    {DeviceID::Gamepad, "Gamepad"},
    {DeviceID::Mouse, "Mouse"},
    {DeviceID::SuperMultitap, "Super Multitap"},
    {DeviceID::SuperScope, "Super Scope"},
    {DeviceID::Justifier, "Justifier"},
    {DeviceID::Justifiers, "Justifiers"},
    {DeviceID::Satellaview, "Satellaview"},
    {DeviceID::Device52kv, "52kv"},
  };
}

auto Interface::ports() -> molv::vector<Port> {
  return {
    {PortID::ControllerPort1, "Controller Port 1"},
    {PortID::ControllerPort2, "Controller Port 2"},
    {PortID::ExpansionPort, "Expansion Port"},
  };
}

// A port that matches none of the three gets an empty list. Row 0, None, leads each list, so a
// port can be left empty.
auto Interface::devices(uint32_t port) -> molv::vector<Device> {
  // Indexes into deviceNames by port; only port 2 takes the multitap and guns.
  static constexpr uint32_t controllerPort1[] = {0, 1, 2};
  static constexpr uint32_t controllerPort2[] = {0, 1, 2, 3, 4, 5, 6};
  static constexpr uint32_t expansionPort[] = {0, 7, 8};

  molv::vector<Device> list;
  // The parameter is generic because the three arrays differ in length and therefore in type.
  auto take = [&](const auto& choices) {
    for(auto index : choices) list.append({deviceNames[index].id, deviceNames[index].name});
  };
  if(port == PortID::ControllerPort1) take(controllerPort1);
  if(port == PortID::ControllerPort2) take(controllerPort2);
  if(port == PortID::ExpansionPort) take(expansionPort);
  return list;
}

// Devices without a case, such as None and Satellaview, have no inputs and return an empty list.
auto Interface::inputs(uint32_t device) -> molv::vector<Input> {
  molv::vector<Input> list;
  switch(device) {
  case DeviceID::Gamepad: append(list, gamepad); break;
  case DeviceID::Mouse: append(list, mouse); break;
  case DeviceID::SuperMultitap:
    // Each pad adds 12 inputs, 48 in all. Input n of pad p is (p - 2) * 12 + n: A is 5 on a
    // gamepad, so "Port 3 - A" is 17.
    for(uint32_t pad = 2; pad <= 5; pad++) append(list, gamepad, {"Port ", pad, " - "});
    break;
  case DeviceID::SuperScope: append(list, superScope); break;
  case DeviceID::Justifier: append(list, justifier); break;
  // The second gun follows the four inputs of the first, which makes its Trigger input 6.
  case DeviceID::Justifiers:
    append(list, justifier, "Port 1 - ");
    append(list, justifier, "Port 2 - ");
    break;
  }
  return list;
}

}
