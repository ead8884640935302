#pragma once

// Reaching into a dialog's window the way a user would: the widget at a
// path of cell indices below the window's layout.

#include <halvex/core/halvex.hpp>

inline auto childOf(halvex::mObject* layout, std::initializer_list<uint32_t> path) -> halvex::mObject* {
  for(auto index : path) {
    auto cells = ((halvex::mLayout*)layout)->cellList;
    layout = ((halvex::mLayoutCell*)cells[index].data())->child.data();
  }
  return layout;
}

template<typename M> auto widget(halvex::mWindow& window, std::initializer_list<uint32_t> path) -> M& {
  return *dynamic_cast<M*>(childOf(window.state.sizable.data(), path));
}
