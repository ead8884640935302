/*
 * Keeps one driver behind the input front object, with the bare InputDriver standing in for an
 * unknown name.
 */
#include <kestrin/input.hpp>
#include <kestrin/setter.hpp>

namespace kestrin {

Input::Input() : _driver(new InputDriver(*this)) {}

Input::~Input() = default;

auto Input::construct(const molv::string& name) -> InputDriver* {
  return constructInputDriver(*this, name);
}

auto Input::create(molv::string name) -> bool {
  // The old driver is destroyed before the new one is constructed, so the two never hold devices
  // at once.
  _driver.reset();
  if(!name.size()) name = preferredDriver();
  InputDriver* driver = construct(name);
  if(!driver) driver = new InputDriver(*this);
  _driver = driver;
  return _driver->create();
}

auto Input::setContext(uintptr_t context) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &InputDriver::context, context, [&] { return d.hasContext(); }, &InputDriver::setContext);
}

}
