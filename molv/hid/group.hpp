#pragma once

#include <molv/hid/input.hpp>
#include <molv/vector.hpp>

namespace molv::HID {

// A named group of inputs, used as the vector of its inputs: an input's
// index is its place in the order of appending.
struct Group : vector<Input> {
  Group() = default;
  explicit Group(const string& name) : name(name) {}

  // Appends an input with this name and the value 0.
  auto append(const string& inputName) -> void {
    Input input{inputName, 0};
    vector<Input>::append(std::move(input));
  }

  string name;
};

}
