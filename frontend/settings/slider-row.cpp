/*
 * Lays out, fills and moves the slider rows of a settings page; the page appends, creates and then
 * shows each row.
 */
#include "slider-row.hpp"

auto SliderRow::appendTo(halvex::TableLayout& table) -> void {
  table.append(name, {0, 0});
  table.append(value, {halvex::scaleX(50), 0});
  table.append(slider, {-1, 0});
}

auto SliderRow::create(const molv::string& text, uint32_t length, const molv::function<void()>& change) -> void {
  name.setText(molv::string{text, ":"});
  value.setAlignment({0.5f, 0.5f});
  slider.setLength(length);
  slider->onChange(change);
}

auto SliderRow::show(int64_t position) -> void {
  int64_t last = int64_t(slider->length()) - 1;
  // With a length of 201, a position of 250 becomes 200 and one of -5 becomes 0.
  auto clamped = uint32_t(position < 0 ? 0 : position > last ? last : position);
  // Without the flag, a first position equal to the slider's own would return here and the change
  // callback would never fill the value label.
  if(shown && clamped == slider->position()) return;
  shown = true;
  slider.setPosition(clamped);
  slider->doChange();
}

auto createSliderTable(halvex::TableLayout& table, uint32_t rows) -> void {
  table->setSize({3, float(rows)});
  table->column(0).setAlignment({1.0f, 0.5f});
}

auto percent(uint32_t value) -> molv::string { return molv::string{value, "%"}; }
