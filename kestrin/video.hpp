#pragma once

// The video front object and the video driver interface. The bare interface
// is the "None" driver: it supports nothing, accepts every call and shows
// nothing.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/string.hpp>
#include <molv/unique-pointer.hpp>
#include <molv/vector.hpp>

namespace kestrin {

struct Video;

struct VideoDriver {
  explicit VideoDriver(Video& owner) : owner(owner) {}
  virtual ~VideoDriver() = default;

  virtual auto create() -> bool { return true; }
  virtual auto driver() -> molv::string { return "None"; }
  virtual auto ready() -> bool { return true; }

  virtual auto hasFullScreen() -> bool { return false; }
  virtual auto hasMonitor() -> bool { return false; }
  virtual auto hasExclusive() -> bool { return false; }
  virtual auto hasContext() -> bool { return false; }
  virtual auto hasBlocking() -> bool { return false; }
  virtual auto hasFlush() -> bool { return false; }
  virtual auto hasFormats() -> molv::vector<molv::string> { return {"ARGB24"}; }
  virtual auto hasShader() -> bool { return false; }

  virtual auto setFullScreen(bool) -> bool { return true; }
  virtual auto setMonitor(molv::string) -> bool { return true; }
  virtual auto setExclusive(bool) -> bool { return true; }
  virtual auto setContext(uintptr_t) -> bool { return true; }
  virtual auto setBlocking(bool) -> bool { return true; }
  virtual auto setFlush(bool) -> bool { return true; }
  virtual auto setFormat(molv::string) -> bool { return true; }
  virtual auto setShader(molv::string) -> bool { return true; }

  virtual auto focused() -> bool { return true; }
  virtual auto clear() -> void {}
  virtual auto size(uint32_t& width, uint32_t& height) -> void { (void)width, (void)height; }
  virtual auto acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool {
    (void)data, (void)pitch, (void)width, (void)height;
    return false;
  }
  virtual auto release() -> void {}
  virtual auto output(uint32_t width, uint32_t height) -> void { (void)width, (void)height; }
  virtual auto poll() -> void {}

  Video& owner;
  bool fullScreen = false;
  molv::string monitor = "Primary";
  bool exclusive = false;
  uintptr_t context = 0;
  bool blocking = false;
  // The next pictures go out without waiting for the blank even with
  // blocking on (the drivers that wait themselves; a swap interval stays).
  bool hurried = false;
  bool flush = false;
  molv::string format = "ARGB24";
  molv::string shader = "Blur";
};

struct Video {
  struct Monitor {
    molv::string name;
    bool primary = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  struct Acquired {
    uint32_t* data = nullptr;
    uint32_t pitch = 0;  // bytes per line
  };

  struct Size {
    uint32_t width = 0;
    uint32_t height = 0;
  };

  static auto hasDrivers() -> molv::vector<molv::string>;
  static auto preferredDriver() -> molv::string { return "OpenGL 3.2"; }
  static auto defaultDriver() -> molv::string { return "Direct3D 9.0"; }
  // The desktop's monitors, primary ones first.
  static auto hasMonitors() -> molv::vector<Monitor>;
  // The monitor of that name, else the first primary one, else a 640x480 stand-in.
  static auto monitor(const molv::string& name) -> Monitor;

  Video();
  virtual ~Video();
  Video(const Video&) = delete;
  auto operator=(const Video&) -> Video& = delete;

  auto create(molv::string name) -> bool;

  auto driver() -> molv::string { return _driver->driver(); }
  auto ready() -> bool { return _driver->ready(); }

  auto hasFullScreen() -> bool { return _driver->hasFullScreen(); }
  auto hasMonitor() -> bool { return _driver->hasMonitor(); }
  auto hasExclusive() -> bool { return _driver->hasExclusive(); }
  auto hasContext() -> bool { return _driver->hasContext(); }
  auto hasBlocking() -> bool { return _driver->hasBlocking(); }
  auto hasFlush() -> bool { return _driver->hasFlush(); }
  auto hasFormats() -> molv::vector<molv::string> { return _driver->hasFormats(); }
  auto hasShader() -> bool { return _driver->hasShader(); }

  auto fullScreen() const -> bool { return _driver->fullScreen; }
  auto monitor() const -> molv::string { return _driver->monitor; }
  auto exclusive() const -> bool { return _driver->exclusive; }
  auto context() const -> uintptr_t { return _driver->context; }
  auto blocking() const -> bool { return _driver->blocking; }
  auto flush() const -> bool { return _driver->flush; }
  auto format() const -> molv::string { return _driver->format; }
  auto shader() const -> molv::string { return _driver->shader; }

  auto setFullScreen(bool fullScreen) -> bool;
  auto setMonitor(molv::string monitor) -> bool;
  auto setExclusive(bool exclusive) -> bool;
  auto setContext(uintptr_t context) -> bool;
  auto setBlocking(bool blocking) -> bool;
  auto setFlush(bool flush) -> bool;
  auto setFormat(molv::string format) -> bool;
  auto setShader(molv::string shader) -> bool;
  // While the sound runs low the program lets pictures go out at once.
  auto setHurried(bool hurried) -> void { _driver->hurried = hurried; }

  auto focused() -> bool { return _driver->focused(); }
  auto clear() -> void { _driver->clear(); }
  auto size() -> Size;
  auto acquire(uint32_t width, uint32_t height) -> Acquired;
  auto release() -> void { _driver->release(); }
  auto output(uint32_t width, uint32_t height) -> void { _driver->output(width, height); }
  auto poll() -> void { _driver->poll(); }

  auto onUpdate(const molv::function<void(uint32_t, uint32_t)>& callback) -> void { _update = callback; }
  auto doUpdate(uint32_t width, uint32_t height) const -> void {
    if(_update) _update(width, height);
  }

protected:
  // The driver for an exact name, or null when the name is not known here.
  virtual auto construct(const molv::string& name) -> VideoDriver*;

private:
  molv::unique_pointer<VideoDriver> _driver;
  molv::function<void(uint32_t, uint32_t)> _update;
};

// The program's one video front object.
extern Video video;

// The platform's drivers by name; null for a name it does not know.
auto constructVideoDriver(Video& owner, const molv::string& name) -> VideoDriver*;

// One monitor as the desktop reports it, before the layer names and orders them.
struct MonitorRecord {
  molv::string deviceName;    // GDI device name, "\\.\DISPLAY1"
  molv::string deviceString;  // the adapter's description
  bool primary = false;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Numbers the monitors in the desktop's order, skips the virtual displays
// ("\\.\DISPLAYV..."), and puts the primary ones first.
auto arrangeMonitors(const molv::vector<MonitorRecord>& records) -> molv::vector<Video::Monitor>;
auto pickMonitor(const molv::vector<Video::Monitor>& monitors, const molv::string& name) -> Video::Monitor;
// The desktop's monitors in its own order (none without a desktop).
auto enumerateMonitors() -> molv::vector<MonitorRecord>;

}
