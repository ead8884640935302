#pragma once

// The settings page that binds host inputs to the hotkeys and chooses
// whether a hotkey's bindings combine with AND or OR. The mouse never binds
// here.

#include <frontend/input/input-manager.hpp>
#include <frontend/settings/mapping-page.hpp>

struct HotkeySettings : MappingPage {
  HotkeySettings();

  auto create() -> void;
  auto inputEvent(const Device& device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue) -> void;

  halvex::HorizontalLayout controlRow;
  halvex::Label logicCaption;
  halvex::RadioLabel logicAndChoice;
  halvex::RadioLabel logicOrChoice;
  halvex::Group logicChoices;

protected:
  auto mappingCount() -> uint32_t override { return inputManager.hotkeys.size(); }
  auto mappingAt(uint32_t row) -> InputMapping* override {
    return row < inputManager.hotkeys.size() ? &inputManager.hotkeys[row] : nullptr;
  }
  auto rowName(const InputMapping& mapping) -> molv::string override;
};
