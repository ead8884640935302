/*
 * Lets the user pick a port and a device and binds host inputs to that device's mappings. Changes
 * run down a chain: reloadPorts refills the ports and calls reloadDevices, which refills the
 * devices and calls reloadMappings, which rebuilds the table through mappingCount and mappingAt.
 * Both of these ask activeDevice, so the two combo boxes decide what the table shows. create()
 * does not fill the port list; that takes a call of reloadPorts once inputManager.ports is filled.
 */
#include <frontend/settings/input-settings.hpp>

#include <frontend/settings/settings-utilities.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/string/number.hpp>
#include <shellkit/localisation.hpp>

using molv::string;

namespace {

// Ties a radio label, given as a pointer to member, to its text key and the value it stores. The
// constructor, create() and refresh() all loop over the one table, so a new choice needs its row
// only here.
struct DefocusChoice {
  halvex::RadioLabel InputSettings::*label;
  const char* key;
  Defocus value;
};
const DefocusChoice defocusChoices[] = {
  {&InputSettings::defocusPause, "Settings.Input.WhenFocusIsLost.PauseEmulation", Defocus::Pause},
  {&InputSettings::defocusBlock, "Settings.Input.WhenFocusIsLost.BlockInput", Defocus::Block},
  {&InputSettings::defocusAllow, "Settings.Input.WhenFocusIsLost.AllowInput", Defocus::Allow},
};

}

InputSettings::InputSettings() {
  append(pickerRow, {-1, 0});
  pickerRow.append(portCaption, {0, 0});
  pickerRow.append(portCombo, {-1, 0});
  pickerRow.append(deviceCaption, {0, 0});
  pickerRow.append(deviceCombo, {-1, 0});
  pickerRow.append(turboCaption, {0, 0});
  pickerRow.append(turboCombo, {0, 0});
  append(mappingTable, {-1, -1});
  append(controlRow, {-1, 0});
  for(auto* button : {&mouseButton1, &mouseButton2, &mouseButton3}) controlRow.append(*button, {halvex::scaleX(120), 0});
  controlRow.append(focusSink, {-1, -1});
  controlRow.append(assignButton, {halvex::scaleX(80), 0});
  controlRow.append(clearButton, {halvex::scaleX(80), 0});
  append(dividerLine, {-1, 1});
  append(defocusCaptionRow, {-1, 0});
  defocusCaptionRow.append(defocusCaption, {0, 0});
  append(defocusRow, {-1, 0});
  for(auto& choice : defocusChoices) defocusRow.append(this->*choice.label, {0, 0});
  for(auto& choice : defocusChoices) defocusGroup->append(this->*choice.label);
}

auto InputSettings::create() -> void {
  (*this)->setCollapsible(true);
  setVisible(false);

  defocusCaption.setText(string{translatedText("Settings.Input.WhenFocusIsLost"), ":"});
  for(auto& choice : defocusChoices) {
    auto value = choice.value;
    (this->*choice.label).setText(translatedText(choice.key)).onActivate([value] { settings.input.defocus = value; });
  }
  dividerLine->setColor({192, 192, 192, 255});

  portCaption.setText(string{translatedText("Settings.Input.Port"), ":"});
  portCombo.onChange([this] { reloadDevices(); });
  deviceCaption.setText(string{translatedText("Settings.Input.Device"), ":"});
  deviceCombo.onChange([this] { reloadMappings(); });

  auto tip = translatedText("Settings.Input.TurboRate.tooltip");
  turboCaption.setText(string{translatedText("Settings.Input.TurboRate"), ":"}).setToolTip(tip);
  for(uint32_t frequency = 1; frequency <= 8; frequency++) {
    halvex::ComboButtonItem item;
    item.setText(string{frequency}).setProperty("frequency", string{frequency});
    turboCombo.append(item);
  }
  turboCombo.setToolTip(tip);
  turboCombo.onChange([this] {
    // The rate falls back to 1 when no item is selected.
    uint32_t frequency = 1;
    if(auto item = turboCombo->selected()) frequency = (uint32_t)molv::toNatural(item.property("frequency"));
    settings.input.turbo.frequency = frequency;
    inputManager.turboFrequency = frequency;
    // The count starts over, so that none of it carries from the old rate into the new one.
    inputManager.turboCounter = 0;
  });

  createMappingControls();
  mouseButton1.onActivate([this] { assignMouseInput(0); });
  mouseButton2.onActivate([this] { assignMouseInput(1); });
  mouseButton3.onActivate([this] { assignMouseInput(2); });
  updateControls();
  refresh();
}

auto InputSettings::refresh() -> void {
  showEntry(turboCombo, "frequency", string{settings.input.turbo.frequency});
  for(auto& choice : defocusChoices) {
    if(settings.input.defocus.value() == choice.value) (this->*choice.label).setChecked();
  }
}

auto InputSettings::reloadPorts() -> void {
  portCombo->reset();
  string controllerPort = translatedText("Menu.System.ControllerPort");
  for(uint32_t index = 0; index < inputManager.ports.size(); index++) {
    auto& name = inputManager.ports[index].name;
    if(name == "Expansion Port") continue;
    string text;
    if(name == "Controller Port 1") text = string{controllerPort, " 1"};
    else if(name == "Controller Port 2") text = string{controllerPort, " 2"};
    else text = shellkit::translateDeviceName(name.data()).c_str();
    // The item keeps its index in inputManager.ports, because skipping the expansion port shifts
    // the list: were that port at index 1, the port at index 2 would be the second entry and still
    // store "2".
    halvex::ComboButtonItem item;
    item.setText(text).setProperty("index", string{index});
    portCombo.append(item);
  }
  reloadDevices();
}

auto InputSettings::reloadDevices() -> void {
  deviceCombo->reset();
  if(auto port = portCombo->selected()) {
    auto index = molv::toNatural(port.property("index"));
    if(index < inputManager.ports.size()) {
      auto& devices = inputManager.ports[(uint32_t)index].devices;
      for(uint32_t position = 0; position < devices.size(); position++) {
        // A device without mappings would only give an empty table. The stored position still
        // counts it, since activeDevice indexes the full list.
        if(!devices[position].mappings) continue;
        halvex::ComboButtonItem item;
        item.setText(shellkit::translateDeviceName(devices[position].name.data()).c_str())
          .setProperty("index", string{position});
        deviceCombo.append(item);
      }
    }
  }
  // This runs even when no port or device is left, so the table does not keep the rows of the
  // former device.
  reloadMappings();
}

// Reads the selection back from the "index" properties and checks both against the lists as they
// are now, which may have changed since the combo boxes were filled. On null, mappingCount gives 0
// and the table has no rows.
auto InputSettings::activeDevice() -> InputDevice* {
  auto port = portCombo->selected();
  auto device = deviceCombo->selected();
  if(!port || !device) return nullptr;
  auto p = molv::toNatural(port.property("index"));
  auto d = molv::toNatural(device.property("index"));
  if(p >= inputManager.ports.size()) return nullptr;
  auto& devices = inputManager.ports[(uint32_t)p].devices;
  if(d >= devices.size()) return nullptr;
  return &devices[(uint32_t)d];
}

auto InputSettings::mappingCount() -> uint32_t {
  auto device = activeDevice();
  return device ? device->mappings.size() : 0;
}

auto InputSettings::mappingAt(uint32_t row) -> InputMapping* {
  auto device = activeDevice();
  return device && row < device->mappings.size() ? &device->mappings[row] : nullptr;
}

auto InputSettings::updateControls() -> void {
  MappingPage::updateControls();
  // All three are hidden first, so none shows unless a mapping is pending. cancelMapping calls
  // this after dropping pendingMapping, which takes the buttons away again.
  for(auto* button : {&mouseButton1, &mouseButton2, &mouseButton3}) button->setVisible(false);
  if(pendingMapping) {
    // This relies on the order of the kinds in InputMapping: those up to and including Control are
    // treated as digital.
    if(pendingMapping->kind <= InputMapping::Control) {
      mouseButton1.setText(translatedText("Settings.Input.MouseLeft")).setVisible();
      mouseButton2.setText(translatedText("Settings.Input.MouseMiddle")).setVisible();
      mouseButton3.setText(translatedText("Settings.Input.MouseRight")).setVisible();
    } else if(pendingMapping->kind == InputMapping::Axis) {
      mouseButton1.setText(translatedText("Settings.Input.MouseXAxis")).setVisible();
      mouseButton2.setText(translatedText("Settings.Input.MouseYAxis")).setVisible();
    }
  }
  controlRow->resize();
}

auto InputSettings::inputEvent(const Device& device, uint32_t group, uint32_t input, int16_t oldValue,
                               int16_t newValue, bool allowMouseInput) -> void {
  if(!pendingMapping) return;
  if(device && device->isMouse() && !allowMouseInput) return;
  record(device, group, input, oldValue, newValue);
}

auto InputSettings::assignMouseInput(uint32_t index) -> void {
  // The buttons can still be showing for the 200 ms after a binding is made, when pendingMapping
  // is already null; a press then does nothing.
  if(!pendingMapping) return;
  auto mouse = inputManager.findMouse();
  if(!mouse) return;
  // Group 1 stands for the mouse's buttons and group 0 for its axes. The middle button, index 1,
  // becomes a change from 0 to 1 in group 1; the Y axis, also index 1, a move from 0 to 32767 in
  // group 0. The last argument gets the event past the mouse test in inputEvent.
  if(pendingMapping->kind <= InputMapping::Control) {
    inputEvent(mouse, 1, index, 0, 1, true);
  } else if(pendingMapping->kind == InputMapping::Axis) {
    inputEvent(mouse, 0, index, 0, 32767, true);
  }
}
