/*
 * Defines the colour, gradient, alignment, geometry, font, cursor and text-range values, whose
 * setters change the object in place and return it, so calls chain. Getters return copies, so a
 * change to what they return doesn't reach the value it came from. Only Color clamps what it is
 * given; the others store it as it comes and leave its meaning to operator bool and the reader.
 * Nothing here is linked to a control, and only measuring text calls the backend.
 */
#pragma once

// Small values the toolkit passes by copy. Each has an unset value that
// readers take as "inherit" or "use the system default"; operator bool tells
// a set value from the unset one.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace halvex {

// Red, green, blue and alpha in a byte each. A colour built from components is opaque unless told
// otherwise, while a default one has alpha 0.
struct Color {
  Color() = default;
  // Each component clamped to 0..255.
  Color(int red, int green, int blue, int alpha = 255);

  // Opaque black is set, since its alpha is 255; only 0, 0, 0, 0 reads as unset, so fully
  // transparent black can't be told from no colour.
  explicit operator bool() const { return _red || _green || _blue || _alpha; }
  auto operator==(const Color& other) const -> bool = default;

  auto red() const -> uint8_t { return _red; }
  auto green() const -> uint8_t { return _green; }
  auto blue() const -> uint8_t { return _blue; }
  auto alpha() const -> uint8_t { return _alpha; }
  // 0xAARRGGBB.
  auto value() const -> uint32_t;

  // The single setters leave the other components alone: setRed(255) on an unset colour keeps
  // alpha 0, which makes it set but fully transparent.
  auto setRed(int red) -> Color&;
  auto setGreen(int green) -> Color&;
  auto setBlue(int blue) -> Color&;
  auto setAlpha(int alpha) -> Color&;
  // Leaving alpha out makes the colour opaque, whatever alpha it had before.
  auto setColor(int red, int green, int blue, int alpha = 255) -> Color&;
  auto setValue(uint32_t value) -> Color&;
  auto reset() -> Color&;

private:
  uint8_t _red = 0;
  uint8_t _green = 0;
  uint8_t _blue = 0;
  uint8_t _alpha = 0;
};

// Four corner colours: top-left, top-right, bottom-left, bottom-right.
struct Gradient {
  Gradient() = default;
  Gradient(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight);

  // Counts the colours without looking at them: four unset colours still make a set gradient.
  explicit operator bool() const { return colors.size() == 4; }
  auto operator==(const Gradient& other) const -> bool;

  auto setColors(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight) -> Gradient&;
  auto reset() -> Gradient& { colors.reset(); return *this; }

  // Filled by setColors in the order of its parameters; a count other than four reads as unset.
  molv::vector<Color> colors;
};

// 0 left or top, 0.5 centre, 1 right or bottom; outside 0..1 means not set.
struct Alignment {
  static const Alignment Center;

  Alignment() = default;
  Alignment(float horizontal, float vertical) : _horizontal(horizontal), _vertical(vertical) {}

  // Needs both axes in range: {0.5, -1} is unset.
  explicit operator bool() const;
  auto operator==(const Alignment& other) const -> bool = default;

  auto horizontal() const -> float { return _horizontal; }
  auto vertical() const -> float { return _vertical; }
  // On an unset alignment one axis isn't enough: the other stays at -1 until it is set too.
  auto setHorizontal(float horizontal) -> Alignment& { _horizontal = horizontal; return *this; }
  auto setVertical(float vertical) -> Alignment& { _vertical = vertical; return *this; }
  auto setAlignment(float horizontal, float vertical) -> Alignment&;
  auto reset() -> Alignment& { return setAlignment(-1, -1); }

private:
  // -1 lies outside the range and so marks the axis as unset; reset() writes it back.
  float _horizontal = -1;
  float _vertical = -1;
};

// A point. The origin is also the unset value, so {0, 0} can't be told from no position.
struct Position {
  Position() = default;
  Position(float x, float y) : _x(x), _y(y) {}

  explicit operator bool() const { return _x != 0 || _y != 0; }
  auto operator==(const Position& other) const -> bool = default;

  auto x() const -> float { return _x; }
  auto y() const -> float { return _y; }
  auto setX(float x) -> Position& { _x = x; return *this; }
  auto setY(float y) -> Position& { _y = y; return *this; }
  auto setPosition(float x, float y) -> Position& { _x = x; _y = y; return *this; }
  auto setPosition(Position position) -> Position& { return *this = position; }
  auto reset() -> Position& { return setPosition(0, 0); }

private:
  float _x = 0;
  float _y = 0;
};

// A width and a height. One non-zero side is enough, so {0, 20} is set though it covers no area.
struct Size {
  Size() = default;
  Size(float width, float height) : _width(width), _height(height) {}

  explicit operator bool() const { return _width != 0 || _height != 0; }
  auto operator==(const Size& other) const -> bool = default;

  auto width() const -> float { return _width; }
  auto height() const -> float { return _height; }
  auto setWidth(float width) -> Size& { _width = width; return *this; }
  auto setHeight(float height) -> Size& { _height = height; return *this; }
  auto setSize(float width, float height) -> Size& { _width = width; _height = height; return *this; }
  auto setSize(Size size) -> Size& { return *this = size; }
  auto reset() -> Size& { return setSize(0, 0); }

private:
  float _width = 0;
  float _height = 0;
};

// A rectangle as its corner and extent. It is unset only when all four numbers are 0, so an empty
// size at x 5 still counts as set.
struct Geometry {
  Geometry() = default;
  Geometry(Position position, Size size);
  Geometry(float x, float y, float width, float height) : _x(x), _y(y), _width(width), _height(height) {}

  explicit operator bool() const { return _x != 0 || _y != 0 || _width != 0 || _height != 0; }
  auto operator==(const Geometry& other) const -> bool = default;

  auto x() const -> float { return _x; }
  auto y() const -> float { return _y; }
  auto width() const -> float { return _width; }
  auto height() const -> float { return _height; }
  // A copy: changing the returned position leaves the rectangle as it was; setPosition moves it.
  auto position() const -> Position { return {_x, _y}; }
  auto size() const -> Size { return {_width, _height}; }

  auto setX(float x) -> Geometry& { _x = x; return *this; }
  auto setY(float y) -> Geometry& { _y = y; return *this; }
  auto setWidth(float width) -> Geometry& { _width = width; return *this; }
  auto setHeight(float height) -> Geometry& { _height = height; return *this; }
  auto setPosition(Position position) -> Geometry& { return setPosition(position.x(), position.y()); }
  auto setPosition(float x, float y) -> Geometry& { _x = x; _y = y; return *this; }
  auto setSize(Size size) -> Geometry& { return setSize(size.width(), size.height()); }
  auto setSize(float width, float height) -> Geometry& { _width = width; _height = height; return *this; }
  auto setGeometry(Geometry geometry) -> Geometry& { return *this = geometry; }
  auto setGeometry(Position position, Size size) -> Geometry& { return *this = Geometry(position, size); }
  auto setGeometry(float x, float y, float width, float height) -> Geometry& { return *this = Geometry(x, y, width, height); }
  auto reset() -> Geometry& { return *this = Geometry(); }

private:
  float _x = 0;
  float _y = 0;
  float _width = 0;
  float _height = 0;
};

// Symbolic families ("{sans}", "{serif}", "{mono}") are mapped to real
// typefaces by the backend; an empty family or size 0 is the system default.
struct Font {
  static const molv::string Sans;
  static const molv::string Serif;
  static const molv::string Mono;

  Font() = default;
  // Not explicit, so a molv::string converts to a font of that family, neither bold nor italic.
  Font(const molv::string& family, float size = 0) : _family(family), _size(size) {}

  // One attribute is enough: bold alone makes a set font whose family and size are still the
  // system default.
  explicit operator bool() const { return _family.size() || _size != 0 || _bold || _italic; }
  auto operator==(const Font& other) const -> bool;

  auto family() const -> molv::string { return _family; }
  auto size() const -> float { return _size; }
  auto bold() const -> bool { return _bold; }
  auto italic() const -> bool { return _italic; }
  auto setFamily(const molv::string& family) -> Font& { _family = family; return *this; }
  auto setSize(float size) -> Font& { _size = size; return *this; }
  auto setBold(bool bold = true) -> Font& { _bold = bold; return *this; }
  auto setItalic(bool italic = true) -> Font& { _italic = italic; return *this; }
  auto reset() -> Font& { return *this = Font(); }

  // The extent of the text drawn in this font, measured by the backend.
  auto size(const molv::string& text) const -> Size;

private:
  molv::string _family;
  float _size = 0;
  bool _bold = false;
  bool _italic = false;
};

// The cursor is kept and compared as a name, stored as given.
struct MouseCursor {
  static const molv::string Default;
  static const molv::string Hand;
  static const molv::string HorizontalResize;
  static const molv::string VerticalResize;

  MouseCursor() = default;
  // Not explicit, so a function that takes a cursor, such as setMouseCursor, accepts one of the
  // names directly.
  MouseCursor(const molv::string& name) : _name(name) {}

  // Set when it names anything but the default cursor.
  explicit operator bool() const { return _name.size(); }
  auto operator==(const MouseCursor& other) const -> bool { return _name == other._name; }

  auto name() const -> molv::string { return _name; }
  auto setName(const molv::string& name) -> MouseCursor& { _name = name; return *this; }

private:
  molv::string _name;
};

// A text edit's cursor: offset and selection length.
struct TextRange {
  TextRange() = default;
  TextRange(int offset, int length) : _offset(offset), _length(length) {}

  // A cursor at the start of the text with nothing selected is the same value as an unset one.
  explicit operator bool() const { return _offset || _length; }
  auto operator==(const TextRange& other) const -> bool = default;

  auto offset() const -> int { return _offset; }
  auto length() const -> int { return _length; }
  auto setOffset(int offset) -> TextRange& { _offset = offset; return *this; }
  auto setLength(int length) -> TextRange& { _length = length; return *this; }
  auto setTextRange(int offset, int length) -> TextRange& { _offset = offset; _length = length; return *this; }
  auto reset() -> TextRange& { return setTextRange(0, 0); }

private:
  int32_t _offset = 0;
  int32_t _length = 0;
};

}
