#pragma once

// The invisible resize borders Windows draws around each kind of top-level
// window, measured when a window is shown and kept in "windows.qel" so that
// windows made before the first measurement of a run are placed right.

#include <cstdint>

#include <molv/string.hpp>

namespace halvex {

struct FrameBounds {
  uint32_t x = 0;       // left border
  uint32_t y = 0;       // top border
  uint32_t width = 0;   // left plus right
  uint32_t height = 0;  // top plus bottom

  auto operator==(const FrameBounds&) const -> bool = default;
  // A border wider than 100 pixels (or negative, seen unsigned) is no real
  // border: all four become 0.
  auto clamped() const -> FrameBounds;
  // From the outer window rectangle and the visible frame rectangle.
  static auto measure(int32_t windowLeft, int32_t windowTop, int32_t windowRight, int32_t windowBottom,
                      int32_t frameLeft, int32_t frameTop, int32_t frameRight, int32_t frameBottom) -> FrameBounds;
};

struct FrameSettings {
  FrameBounds popup{0, 0, 0, 0};       // full-screen windows
  FrameBounds fixed{2, 0, 4, 2};       // windows that are not resizable
  FrameBounds resizable{10, 0, 20, 10};

  // "<user data>/halvex/windows.qel".
  static auto defaultPath() -> molv::string;
  // The one record of the process, loaded from the default path on first use.
  static auto instance() -> FrameSettings&;

  // Reads the text over the current values. False when the text is not
  // empty but is no document: then nothing changes and save refuses, so
  // that a file we could not read is not overwritten.
  auto parse(const molv::string& text) -> bool;
  auto serialize() const -> molv::string;
  // A missing file keeps the defaults.
  auto load(const molv::string& path) -> void;
  // Through a temporary file and rename; false when refused or failed.
  auto save() -> bool;
  // Stores a measurement and saves when it changed anything.
  auto store(FrameBounds& kind, FrameBounds measured) -> void;

  molv::string path;
  bool unreadable = false;
};

}
