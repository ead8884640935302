#include "slider-row.hpp"

auto SliderRow::appendTo(halvex::TableLayout& table) -> void {
  table.append(name, {0, 0});
  table.append(value, {halvex::scaleX(50), 0});
  table.append(slider, {-1, 0});
}

auto SliderRow::create(const molv::string& text, uint32_t length, int64_t position,
                       const molv::function<void()>& change) -> void {
  name.setText(molv::string{text, ":"});
  value.setAlignment({0.5f, 0.5f});
  slider.setLength(length);
  int64_t last = int64_t(length) - 1;
  slider.setPosition(uint32_t(position < 0 ? 0 : position > last ? last : position));
  slider->onChange(change);
  change();
}

auto createSliderTable(halvex::TableLayout& table, uint32_t rows) -> void {
  table->setSize({3, float(rows)});
  table->column(0).setAlignment({1.0f, 0.5f});
}

auto percent(uint32_t value) -> molv::string { return molv::string{value, "%"}; }
