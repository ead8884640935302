#pragma once

// The settings page that binds host inputs to the console's controllers:
// a port, a device of that port, the device's mappings with four slots
// each, the turbo rate, three buttons that feed the mouse into a pending
// assignment, and what happens when the main window loses the focus.

#include <frontend/input/input-manager.hpp>
#include <frontend/settings/mapping-page.hpp>

struct InputSettings : MappingPage {
  InputSettings();

  auto create() -> void;
  // Each control shows its setting as it is now, no handler running; the
  // window calls it whenever it shows the page.
  auto refresh() -> void;
  // Refills the port list (no expansion port), then the device list.
  auto reloadPorts() -> void;
  // Refills the device list for the selected port, then the table.
  auto reloadDevices() -> void;
  // A host input event; live mouse events bind only from the mouse buttons.
  auto inputEvent(const Device& device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue,
                  bool allowMouseInput) -> void;
  // A press of mouse button 0-2 (digital mapping) or a full deflection of
  // mouse axis 0-1 (axis mapping) for the pending assignment.
  auto assignMouseInput(uint32_t index) -> void;
  // The device whose mappings the table shows; null when there is none.
  auto activeDevice() -> InputDevice*;
  // Assign and Clear, and the mouse buttons that fit the pending mapping.
  auto updateControls() -> void override;

  halvex::HorizontalLayout pickerRow;
  halvex::Label portCaption;
  halvex::ComboButton portCombo;
  halvex::Label deviceCaption;
  halvex::ComboButton deviceCombo;
  halvex::Label turboCaption;
  halvex::ComboButton turboCombo;
  halvex::HorizontalLayout controlRow;
  halvex::Button mouseButton1;
  halvex::Button mouseButton2;
  halvex::Button mouseButton3;
  halvex::Canvas dividerLine;
  halvex::HorizontalLayout defocusCaptionRow;
  halvex::Label defocusCaption;
  halvex::HorizontalLayout defocusRow;
  halvex::RadioLabel defocusPause;
  halvex::RadioLabel defocusBlock;
  halvex::RadioLabel defocusAllow;
  halvex::Group defocusGroup;

protected:
  auto mappingCount() -> uint32_t override;
  auto mappingAt(uint32_t row) -> InputMapping* override;
  auto rowName(const InputMapping& mapping) -> molv::string override { return mapping.name; }
};
