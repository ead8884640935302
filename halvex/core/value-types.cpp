/*
 * Packs and clamps colours, keeps gradients at four corners, compares gradients and fonts, and
 * holds the symbolic font and cursor names. The component setters of a colour share one clamp,
 * while setValue takes whole bytes and needs none. Measuring text is the one step that goes to the
 * backend.
 */
#include <halvex/core/value-types.hpp>

#include <halvex/core/backend.hpp>

namespace halvex {

namespace {
// Values past either end stick there, so 300 becomes 255 instead of wrapping to 44.
auto clamp(int value) -> uint8_t { return value < 0 ? 0 : value > 255 ? 255 : uint8_t(value); }
}

Color::Color(int red, int green, int blue, int alpha) { setColor(red, green, blue, alpha); }

auto Color::value() const -> uint32_t {
  // Widening to uint32_t first keeps the shifts unsigned; a uint8_t alone would promote to int,
  // and an alpha of 255 would reach its sign bit.
  return uint32_t(_alpha) << 24 | uint32_t(_red) << 16 | uint32_t(_green) << 8 | uint32_t(_blue);
}

auto Color::setRed(int red) -> Color& { _red = clamp(red); return *this; }
auto Color::setGreen(int green) -> Color& { _green = clamp(green); return *this; }
auto Color::setBlue(int blue) -> Color& { _blue = clamp(blue); return *this; }
auto Color::setAlpha(int alpha) -> Color& { _alpha = clamp(alpha); return *this; }

auto Color::setColor(int red, int green, int blue, int alpha) -> Color& {
  return setRed(red).setGreen(green).setBlue(blue).setAlpha(alpha);
}

auto Color::setValue(uint32_t value) -> Color& {
  // Storing into uint8_t keeps the low byte of each shift: 0x80ff4000 gives alpha 0x80, red 0xff,
  // green 0x40 and blue 0.
  _alpha = value >> 24;
  _red = value >> 16;
  _green = value >> 8;
  _blue = value;
  return *this;
}

auto Color::reset() -> Color& { return *this = Color(); }

Gradient::Gradient(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight) {
  setColors(topLeft, topRight, bottomLeft, bottomRight);
}

auto Gradient::operator==(const Gradient& other) const -> bool {
  // Compared first, so the loop can index both lists; two unset gradients are equal.
  if(colors.size() != other.colors.size()) return false;
  for(uint64_t n = 0; n < colors.size(); n++) {
    if(!(colors[n] == other.colors[n])) return false;
  }
  return true;
}

auto Gradient::setColors(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight) -> Gradient& {
  // Emptied first, so a second call leaves four colours and not eight.
  colors.reset();
  colors.append(topLeft);
  colors.append(topRight);
  colors.append(bottomLeft);
  colors.append(bottomRight);
  return *this;
}

const Alignment Alignment::Center{0.5, 0.5};

Alignment::operator bool() const {
  return _horizontal >= 0 && _horizontal <= 1 && _vertical >= 0 && _vertical <= 1;
}

auto Alignment::setAlignment(float horizontal, float vertical) -> Alignment& {
  _horizontal = horizontal;
  _vertical = vertical;
  return *this;
}

Geometry::Geometry(Position position, Size size)
: _x(position.x()), _y(position.y()), _width(size.width()), _height(size.height()) {}

const molv::string Font::Sans = "{sans}";
const molv::string Font::Serif = "{serif}";
const molv::string Font::Mono = "{mono}";

auto Font::operator==(const Font& other) const -> bool {
  return _family == other._family && _size == other._size && _bold == other._bold && _italic == other._italic;
}

auto Font::size(const molv::string& text) const -> Size { return backend().measure(*this, text); }

const molv::string MouseCursor::Default = "";
const molv::string MouseCursor::Hand = "{hand}";
const molv::string MouseCursor::HorizontalResize = "{horizontal-resize}";
const molv::string MouseCursor::VerticalResize = "{vertical-resize}";

}
