/*
 * Gives page cases their window, devices and texts, and the helpers that stand in for the user's
 * clicks. SetUp fills the translation table, then hands the host a keyboard, a mouse and a joypad
 * and marks the settings as focused. A case calls select to choose rows and then activate, which
 * takes the first selected row, so the selection has to come first.
 */
#pragma once

// The input and hotkey pages in a window of the toolkit's quiet backend,
// on an input manager fed by the scripted driver, with the English texts
// the pages show.

#include <gtest/gtest.h>

#include "../frontend-input/fake-host.hpp"

#include <frontend/settings/hotkey-settings.hpp>
#include <frontend/settings/input-settings.hpp>
#include <shellkit/localisation.hpp>

namespace tarquil::test {

inline auto useEnglishTexts() -> void {
  // The assignment replaces the whole table, so a text that a page needs and that is not listed
  // here is gone.
  shellkit::translations = {
    {"Common.Name", "Name"}, {"Settings.Common.Mapping", "Mapping"}, {"Common.number", "#"},
    {"Settings.Common.Assign", "Assign"}, {"Common.Clear", "Clear"},
    {"Settings.Common.AssignLowercase", "assign"},
    {"Settings.Common.PressKeyOrButtonForMapping", "Press a key or button for mapping"},
    {"Settings.Common.MappingAssigned", "Mapping assigned."},
    {"Menu.System.ControllerPort", "Controller Port"}, {"Devices.Gamepad", "Gamepad"}, {"Devices.Mouse", "Mouse"},
    {"Settings.Input.MouseLeft", "Mouse Left"}, {"Settings.Input.MouseMiddle", "Mouse Middle"},
    {"Settings.Input.MouseRight", "Mouse Right"}, {"Settings.Input.MouseXAxis", "Mouse X-axis"},
    {"Settings.Input.MouseYAxis", "Mouse Y-axis"}, {"Hotkeys.Rewind", "Rewind"},
  };
}

struct PageFixture : InputFixture {
  halvex::Window window;
  halvex::StatusBar statusBar{&window};
  DeviceHandle keys = keyboard(0x10, {"A", "B", "Escape"});
  DeviceHandle pointer = mouse(0x20);
  DeviceHandle pad = joypad(0x30);

  void SetUp() override {
    InputFixture::SetUp();
    useEnglishTexts();
    host.list = {keys, pointer, pad};
    host.settingsHasFocus = true;
    window->setDismissable(true);
  }
  auto status() -> molv::string { return window->statusBar()->text(); }
  auto cellText(const halvex::TableView& table, uint32_t row, uint32_t column) -> molv::string {
    return table->item(row)->cell(column)->text();
  }
  // Rows are marked in code and the change is announced once by hand, after the whole set stands.
  // An empty list clears the selection and still announces it.
  auto select(MappingPage& page, std::initializer_list<uint32_t> rows) -> void {
    page.mappingTable->selectNone();
    for(auto row : rows) page.mappingTable->item(row)->setSelected();
    page.mappingTable->doChange();
  }
  // A double click on a cell of the first selected row.
  auto activate(MappingPage& page, uint32_t column) -> void {
    auto row = page.mappingTable->selectedItems().first();
    page.mappingTable->doActivate(row->cell(column));
  }
};

}
