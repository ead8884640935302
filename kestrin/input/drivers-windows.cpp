/*
 * Makes the input driver for the name "Windows", null for others.
 */
#include <kestrin/input/driver.hpp>

namespace kestrin {

auto constructInputDriver(Input& owner, const molv::string& name) -> InputDriver* {
  if(name == "Windows") return new InputWindows(owner);
  return nullptr;
}

}
