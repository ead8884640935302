#pragma once

// One row of a page's slider table: a name, a value label and a slider. A
// stored value becomes a position only after it is brought into the
// slider's range, so a value from the settings file beyond the range stands
// at the nearer end, and the change callback (run by the first show) stores
// and pushes only a value the slider can stand for.

#include <halvex/core/halvex.hpp>

struct SliderRow {
  // Name (0, 0), value (50 scaled, 0), slider (-1, 0), in that order.
  auto appendTo(halvex::TableLayout& table) -> void;
  // The name with a colon; the length; the change callback.
  auto create(const molv::string& text, uint32_t length, const molv::function<void()>& change) -> void;
  // The position, clamped to 0..length-1; the change callback runs when the
  // slider moves, and at the first show.
  auto show(int64_t position) -> void;
  auto position() const -> uint32_t { return slider->position(); }

  halvex::Label name;
  halvex::Label value;
  halvex::HorizontalSlider slider;

private:
  bool shown = false;
};

// Three columns by rows; the names stand right-aligned and centred.
auto createSliderTable(halvex::TableLayout& table, uint32_t rows) -> void;
// "150%".
auto percent(uint32_t value) -> molv::string;
