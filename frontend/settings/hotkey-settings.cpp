/*
 * Binds host inputs to the hotkeys and sets whether a hotkey's bindings combine by AND or OR.
 * create() wires the shared table first, then the two radio labels, whose handlers write both the
 * setting and inputManager.logic. Live inputs enter through inputEvent, which hands them to the
 * base page's record while an assignment waits.
 */
#include <frontend/settings/hotkey-settings.hpp>

#include <frontend/input/hotkeys.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/localisation.hpp>

using molv::string;

HotkeySettings::HotkeySettings() {
  append(mappingTable, {-1, -1});
  append(controlRow, {-1, 0});
  controlRow.append(logicCaption, {0, 0});
  controlRow.append(logicAndChoice, {0, 0});
  controlRow.append(logicOrChoice, {0, 0});
  logicChoices->append(logicAndChoice);
  logicChoices->append(logicOrChoice);
  controlRow.append(focusSink, {-1, -1});
  controlRow.append(assignButton, {halvex::scaleX(80), 0});
  controlRow.append(clearButton, {halvex::scaleX(80), 0});
}

auto HotkeySettings::create() -> void {
  (*this)->setCollapsible(true);
  setVisible(false);
  createMappingControls();

  logicCaption.setText(string{translatedText("Settings.Hotkeys.CombinationalLogic"), ":"})
    .setToolTip(translatedText("Settings.Hotkeys.CombinationalLogic.tooltip"));
  logicAndChoice.setText(translatedText("Settings.Hotkeys.CombinationalLogic.And"))
    .setToolTip(translatedText("Settings.Hotkeys.CombinationalLogic.And.tooltip"));
  // The setting keeps the word and the manager the number, 0 for AND and 1 for OR, so both must
  // change together. create() also runs the matching handler once to bring the manager in line
  // with the setting.
  logicAndChoice.onActivate([] {
    settings.input.hotkey.logic = "and";
    inputManager.logic = 0;
  });
  logicOrChoice.setText(translatedText("Settings.Hotkeys.CombinationalLogic.Or"))
    .setToolTip(translatedText("Settings.Hotkeys.CombinationalLogic.Or.tooltip"));
  logicOrChoice.onActivate([] {
    settings.input.hotkey.logic = "or";
    inputManager.logic = 1;
  });
  // A hand-edited value checks neither and leaves the manager's logic alone.
  if(settings.input.hotkey.logic == "and") logicAndChoice.setChecked()->doActivate();
  else if(settings.input.hotkey.logic == "or") logicOrChoice.setChecked()->doActivate();
  updateControls();
}

auto HotkeySettings::rowName(const InputMapping& mapping) -> string {
  for(auto& row : hotkeyTable()) {
    // A row without a translation is passed over, so its mapping ends up with its own name.
    if(mapping.name != row.name || !shellkit::hasTranslation(row.translationKey)) continue;
    return string{shellkit::translate(row.translationKey).c_str()};
  }
  return mapping.name;
}

auto HotkeySettings::inputEvent(const Device& device, uint32_t group, uint32_t input, int16_t oldValue,
                                int16_t newValue) -> void {
  if(!pendingMapping) return;
  // Without this test, a click made while the page waits could become the binding.
  if(device && device->isMouse()) return;
  record(device, group, input, oldValue, newValue);
}
