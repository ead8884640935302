/*
 * Does the arithmetic for window sizes, frame placement and the shader menu, from its arguments
 * alone and without touching a window. A kept position is parsed by coordinate and clamped by
 * inside, which keptInside shares. The shader functions turn folder names into sorted entries, and
 * those entries into labels and a menu index.
 */
#include <frontend/presentation/window-size.hpp>

#include <molv/sort.hpp>

using molv::string;

namespace WindowSize {

auto multiplierCount(uint32_t tallest) -> uint32_t {
  return tallest < 240 ? 1 : tallest / 240;
}

auto multiplierLabel(uint32_t multiplier) -> string {
  return string{multiplier, "x (", 240 * multiplier, "p)"};
}

auto minimum(bool aspectCorrection, bool overscan, uint32_t statusHeight) -> Size {
  return {aspectCorrection ? 299u : 256u, (overscan ? 240u : 224u) + statusHeight};
}

// The base is taken with no status row, so that the row is added once and not multiplied: 256 by
// 240 at 2 with a 20 pixel row gives 512 by 500.
auto window(bool aspectCorrection, bool overscan, uint32_t statusHeight, uint32_t multiplier) -> Size {
  uint32_t m = multiplier ? multiplier : 1;
  auto base = minimum(aspectCorrection, overscan, 0);
  return {base.width * m, base.height * m + statusHeight};
}

namespace {

// A signed decimal of at most nine digits, the whole text.
auto coordinate(const string& text, int32_t& value) -> bool {
  uint32_t n = 0;
  bool negative = text.size() && text[0] == '-';
  if(negative) n++;
  // Rejects empty text and a lone "-". Nine digits reach at most 999999999, so the sum below can't
  // overflow 32 bits.
  if(n == text.size() || text.size() - n > 9) return false;
  int32_t result = 0;
  for(; n < text.size(); n++) {
    if(text[n] < '0' || text[n] > '9') return false;
    result = result * 10 + (text[n] - '0');
  }
  value = negative ? -result : result;
  return true;
}

// The start of a span of `size` within [start, start + room): as near
// `wanted` as fits, the start itself when it does not fit at all.
auto inside(int32_t wanted, uint32_t size, int32_t start, uint32_t room) -> int32_t {
  // 64 bits hold the sum of a signed start and an unsigned room. For start 0, room 1920 and size
  // 600 the last place is 1320, so a wanted 1800 becomes 1320. The start is tested last, so it
  // wins when the span is too large.
  int64_t last = int64_t(start) + int64_t(room) - int64_t(size);
  int64_t place = wanted;
  if(place > last) place = last;
  if(place < start) place = start;
  return int32_t(place);
}

}

auto framePosition(const string& kept, Size frame, Area work) -> Area {
  Area result{0, 0, frame.width, frame.height};
  auto parts = kept.split(",");
  int32_t x = 0, y = 0;
  if(parts.size() == 2 && coordinate(parts[0], x) && coordinate(parts[1], y)) {
    result.x = inside(x, frame.width, work.x, work.width);
    result.y = inside(y, frame.height, work.y, work.height);
    return result;
  }
  // The sizes are made signed before subtracting, so a frame of 1000 in an area of 800 starts 100
  // before its edge instead of wrapping.
  result.x = work.x + (int32_t(work.width) - int32_t(frame.width)) / 2;
  result.y = work.y + (int32_t(work.height) - int32_t(frame.height)) / 2;
  return result;
}

auto keptInside(Area frame, Area work) -> Area {
  return {inside(frame.x, frame.width, work.x, work.width), inside(frame.y, frame.height, work.y, work.height),
          frame.width, frame.height};
}

auto positionText(int32_t x, int32_t y) -> string { return string{x, ",", y}; }

}

namespace ShaderList {

auto entries(const molv::vector<string>& folders) -> molv::vector<string> {
  molv::vector<string> names;
  for(auto& folder : folders) {
    if(folder.match("*.shader")) names.append(folder);
  }
  // Sorted before the "/" is added, since the slash would take part in the comparison.
  names.sort([](const string& a, const string& b) { return a < b; });
  for(auto& name : names) name.append("/");
  return names;
}

auto label(const string& entry) -> string {
  string text = entry;
  text.removeSuffix(".shader/", 1);
  return text;
}

auto selection(const string& setting, const string& location, const molv::vector<string>& entries) -> uint32_t {
  if(setting == "None") return 0;
  if(setting == "Blur") return 1;
  for(uint32_t n = 0; n < entries.size(); n++) {
    // The setting holds the whole path: location "Shaders/" and entry "crt.shader/" match
    // "Shaders/crt.shader/".
    if(string{location, label(entries[n]), ".shader/"} == setting) return 2 + n;
  }
  return 0;
}

}
