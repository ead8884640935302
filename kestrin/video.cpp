/*
 * Stands between the program and the one video driver in use: create() replaces the driver, the
 * setters change its stored settings through setter::apply, and size() and acquire() turn its
 * out-parameters into return values. The settings live in the driver object, so a new driver
 * starts from its defaults and they must be set again after create(). The rest turns the desktop's
 * monitor records into a named, ordered list and picks from it.
 */
#include <kestrin/setter.hpp>
#include <kestrin/video.hpp>

namespace kestrin {

auto Video::hasDrivers() -> molv::vector<molv::string> {
  return {"OpenGL 3.2", "Direct3D 9.0", "DirectDraw 7.0", "GDI", "None"};
}

// The base driver stands in from the start, so the forwarding calls work before create().
Video::Video() : _driver(new VideoDriver(*this)) {}

Video::~Video() = default;

auto Video::construct(const molv::string& name) -> VideoDriver* {
  return constructVideoDriver(*this, name);
}

auto Video::create(molv::string name) -> bool {
  // The old driver goes before the new one makes its windows; a driver of
  // no output stands meanwhile, for their messages may ask about the state.
  molv::unique_pointer<VideoDriver> old = std::move(_driver);
  _driver = new VideoDriver(*this);
  old.reset();
  if(!name.size()) name = preferredDriver();
  VideoDriver* driver = construct(name);
  // An unknown name ends with the base driver, whose create() returns true: driver() tells which
  // one was made, the result does not.
  if(!driver) driver = new VideoDriver(*this);
  _driver = driver;
  return _driver->create();
}

auto Video::setFullScreen(bool fullScreen) -> bool {
  auto& d = *_driver;
  // Setting false on a driver without full screen still returns true, since the values match
  // before the capability is asked.
  return setter::apply(d, &VideoDriver::fullScreen, fullScreen, [&] { return d.hasFullScreen(); }, &VideoDriver::setFullScreen);
}

auto Video::setMonitor(molv::string monitor) -> bool {
  auto& d = *_driver;
  // The name is not checked against the monitor list; pickMonitor() has a fallback for one it does
  // not find.
  return setter::apply(d, &VideoDriver::monitor, monitor, [&] { return d.hasMonitor(); }, &VideoDriver::setMonitor);
}

auto Video::setExclusive(bool exclusive) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &VideoDriver::exclusive, exclusive, [&] { return d.hasExclusive(); }, &VideoDriver::setExclusive);
}

auto Video::setContext(uintptr_t context) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &VideoDriver::context, context, [&] { return d.hasContext(); }, &VideoDriver::setContext);
}

auto Video::setBlocking(bool blocking) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &VideoDriver::blocking, blocking, [&] { return d.hasBlocking(); }, &VideoDriver::setBlocking);
}

auto Video::setFlush(bool flush) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &VideoDriver::flush, flush, [&] { return d.hasFlush(); }, &VideoDriver::setFlush);
}

auto Video::setFormat(molv::string format) -> bool {
  auto& d = *_driver;
  // The value itself must be in the driver's list; the base driver takes "ARGB24" alone.
  return setter::apply(d, &VideoDriver::format, format, [&] { return setter::listed(d.hasFormats(), format); }, &VideoDriver::setFormat);
}

auto Video::setShader(molv::string shader) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &VideoDriver::shader, shader, [&] { return d.hasShader(); }, &VideoDriver::setShader);
}

auto Video::size() -> Size {
  Size size;
  _driver->size(size.width, size.height);
  return size;
}

auto Video::acquire(uint32_t width, uint32_t height) -> Acquired {
  Acquired acquired;
  uint32_t* data = nullptr;
  uint32_t pitch = 0;
  // On a refusal the caller gets null data and pitch 0, whatever the driver wrote before.
  if(_driver->acquire(data, pitch, width, height)) acquired = {data, pitch};
  return acquired;
}

auto Video::hasMonitors() -> molv::vector<Monitor> {
  return arrangeMonitors(enumerateMonitors());
}

auto Video::monitor(const molv::string& name) -> Monitor {
  return pickMonitor(hasMonitors(), name);
}

auto arrangeMonitors(const molv::vector<MonitorRecord>& records) -> molv::vector<Video::Monitor> {
  molv::vector<Video::Monitor> primaries, others;
  uint32_t kept = 0;
  for(auto& record : records) {
    auto& device = record.deviceName;
    // Virtual displays (remote sessions, mirror drivers) are no place for output.
    if(device.size() >= 12 && device.beginsWith("\\\\.\\DISPLAYV")) continue;
    Video::Monitor monitor;
    // Numbers are given before the primary ones move to the front: a secondary A followed by a
    // primary B comes out as "2: B", "1: A".
    monitor.name = molv::string{++kept, ": ", record.deviceString};
    monitor.primary = record.primary;
    monitor.x = record.left;
    monitor.y = record.top;
    monitor.width = record.right - record.left;
    monitor.height = record.bottom - record.top;
    (monitor.primary ? primaries : others).append(monitor);
  }
  for(auto& monitor : others) primaries.append(monitor);
  return primaries;
}

auto pickMonitor(const molv::vector<Video::Monitor>& monitors, const molv::string& name) -> Video::Monitor {
  for(auto& monitor : monitors) {
    if(monitor.name == name) return monitor;
  }
  for(auto& monitor : monitors) {
    if(monitor.primary) return monitor;
  }
  // Reached with an empty list, and also when no entry is marked primary.
  return {"Primary", true, 0, 0, 640, 480};
}

}
