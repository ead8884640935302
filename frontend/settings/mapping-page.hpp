#pragma once

// What the input and hotkey pages share: a table of mappings with four
// binding slots each, and the assignment of one live host input to the slot
// that awaits it. A successful assignment shows its message for 200 ms
// before the page returns to idle, so the release of the key just bound
// cannot start anything else.

#include <cstdint>

#include <frontend/input/input-mapping.hpp>
#include <halvex/core/halvex.hpp>
#include <molv/string.hpp>

// The text of a translation key.
auto translatedText(const char* key) -> molv::string;

struct MappingPage : halvex::VerticalLayout {
  using Device = molv::shared_pointer<molv::HID::Device>;

  MappingPage() = default;
  MappingPage(const MappingPage&) = delete;
  auto operator=(const MappingPage&) -> MappingPage& = delete;
  virtual ~MappingPage() = default;

  // Rebuilds the table, one row per mapping, nothing selected; a pending
  // assignment ends, since the mappings it pointed to may be gone.
  auto reloadMappings() -> void;
  // Rewrites the icon and text of every binding cell.
  auto refreshMappings() -> void;
  // Waits for a host input for the first selected row; the cell's column
  // chooses the slot (the name column gives slot 0).
  auto assignMapping(const halvex::TableViewCell& cell) -> void;
  // Ends a pending or finished assignment and gives the window back its
  // Escape key and an empty status bar; nothing while the page is idle.
  auto cancelMapping() -> void;
  // Enables Assign for exactly one selected row and Clear for any.
  virtual auto updateControls() -> void;

  InputMapping* pendingMapping = nullptr;
  uint32_t pendingSlot = 0;
  halvex::Timer settleTimer;
  halvex::TableView mappingTable;
  halvex::Canvas focusSink;
  halvex::Button assignButton;
  halvex::Button clearButton;

protected:
  virtual auto mappingCount() -> uint32_t = 0;
  virtual auto mappingAt(uint32_t row) -> InputMapping* = 0;
  // The name column's text for a row's mapping.
  virtual auto rowName(const InputMapping& mapping) -> molv::string = 0;

  // The table's, the sink's and the two buttons' texts and actions.
  auto createMappingControls() -> void;
  // Hands an event to the pending mapping; when it takes it, the page
  // shows the message and ends the assignment 200 ms later.
  auto record(const Device& device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue) -> void;
  // Unbinds all four slots of every selected row.
  auto clearSelected() -> void;
  // Clears the selected row, then waits for its slot 0.
  auto assignSelected() -> void;
  auto selectedRows() -> molv::vector<uint32_t>;
  auto window() -> halvex::mWindow*;
  auto setStatus(const molv::string& text) -> void;
};

// The 16x16 green arrow that marks the slot awaiting an input.
auto pendingArrow() -> molv::image;
