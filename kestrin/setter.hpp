#pragma once

// The rule every driver setter of a front object follows: an unchanged value
// is in effect at once and the driver is not asked; a value the driver lacks
// the capability for, or does not list, is refused and nothing changes;
// otherwise the value is stored in the driver's field first, so the driver
// reads it from there, and the driver's own answer is returned.

#include <molv/vector.hpp>

namespace kestrin::setter {

template<typename Driver, typename T, typename Capable>
auto apply(Driver& driver, T Driver::*field, const T& value, const Capable& capable, bool (Driver::*set)(T)) -> bool {
  if(driver.*field == value) return true;
  if(!capable()) return false;
  driver.*field = value;
  return (driver.*set)(value);
}

template<typename T>
auto listed(const molv::vector<T>& list, const T& value) -> bool {
  for(auto& entry : list) {
    if(entry == value) return true;
  }
  return false;
}

}
