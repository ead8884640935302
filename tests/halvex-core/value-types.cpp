/*
 * Pins down the rules of the small value types: clamping, packing, comparison and when a value
 * counts as set. No backend or widget is involved. Conversion to bool is the rule most easily got
 * wrong, because it differs by type, so one table gathers the cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <halvex/core/value-types.hpp>

using namespace halvex;

TEST(HalvexColor, ComponentsClampToOneByte) {
  Color color(300, -5, 128, 255);
  EXPECT_EQ(color.red(), 255);
  EXPECT_EQ(color.green(), 0);
  EXPECT_EQ(color.blue(), 128);
  EXPECT_EQ(color.alpha(), 255);
  // The setters clamp just as the constructor does, and return the colour so that calls can be
  // chained.
  color.setGreen(1000).setBlue(-1);
  EXPECT_EQ(color.green(), 255);
  EXPECT_EQ(color.blue(), 0);
}

TEST(HalvexColor, PackedValueIsAlphaRedGreenBlue) {
  Color color;
  color.setValue(0x80FF0010);
  EXPECT_EQ(color.alpha(), 0x80);
  EXPECT_EQ(color.red(), 0xFF);
  EXPECT_EQ(color.green(), 0x00);
  EXPECT_EQ(color.blue(), 0x10);
  EXPECT_EQ(color.value(), 0x80FF0010u);
  // The constructor takes red, green, blue, alpha, but alpha goes into the top byte: 4, 1, 2, 3
  // from high to low.
  EXPECT_EQ(Color(1, 2, 3, 4).value(), 0x04010203u);
}

TEST(HalvexColor, AnyNonZeroComponentIsSet) {
  EXPECT_FALSE(Color());
  // Black with the lowest alpha still counts as set, so a test of the colour parts alone would
  // miss it.
  EXPECT_TRUE(Color(0, 0, 0, 1));
  // reset() returns the cleared colour itself, which is what is tested here.
  EXPECT_FALSE(Color(9, 9, 9, 9).reset());
  EXPECT_NE(Color(1, 0, 0, 0), Color(0, 1, 0, 0));
}

TEST(HalvexGradient, ValidWithExactlyFourColors) {
  Gradient gradient;
  EXPECT_FALSE(gradient);
  gradient.colors.append(Color(1, 0, 0));
  gradient.colors.append(Color(2, 0, 0));
  gradient.colors.append(Color(3, 0, 0));
  // Three colours are not enough. Code that reads all four corners can rely on a true gradient
  // having them.
  EXPECT_FALSE(gradient);
  gradient.colors.append(Color(4, 0, 0));
  EXPECT_TRUE(gradient);
  Gradient same(Color(1, 0, 0), Color(2, 0, 0), Color(3, 0, 0), Color(4, 0, 0));
  EXPECT_EQ(gradient, same);
  same.colors[3] = Color(5, 0, 0);
  EXPECT_NE(gradient, same);
}

TEST(HalvexValues, ValidityOfTheUnsetAndSetValues) {
  struct Case {
    const char* what;
    bool valid;
    bool expected;
  };
  // An alignment needs both parts within 0 to 1, so (0.5, 1.5) fails as a whole. Geometry,
  // position, size and text range need just one part that is not zero, even a negative one. A font
  // is set by family or style alone, whatever its size.
  const Case cases[] = {
    {"alignment (0.5, 1.0)", bool(Alignment(0.5, 1.0)), true},
    {"alignment (0.5, 1.5)", bool(Alignment(0.5, 1.5)), false},
    {"alignment (-0.1, 0.5)", bool(Alignment(-0.1, 0.5)), false},
    {"default alignment", bool(Alignment()), false},
    {"centre alignment", bool(Alignment::Center), true},
    {"geometry (0, 0, 0, 0)", bool(Geometry(0, 0, 0, 0)), false},
    {"geometry (0, 0, 0, 1)", bool(Geometry(0, 0, 0, 1)), true},
    {"position (0, 0)", bool(Position()), false},
    {"position (0, -1)", bool(Position(0, -1)), true},
    {"size (0, 0)", bool(Size()), false},
    {"size (3, 0)", bool(Size(3, 0)), true},
    {"default font", bool(Font()), false},
    {"italic font without family or size", bool(Font().setItalic()), true},
    {"bold font without family or size", bool(Font().setBold()), true},
    {"font of size 0 with a family", bool(Font(Font::Mono)), true},
    {"text range (0, 0)", bool(TextRange()), false},
    {"text range (0, 2)", bool(TextRange(0, 2)), true},
  };
  for(auto& c : cases) EXPECT_EQ(c.valid, c.expected) << c.what;
}

TEST(HalvexValues, FloatComparisonTreatsNaNAsUnequal) {
  float nan = std::nanf("");
  // NaN is unequal to itself, so the fields must be compared as floats. Comparing bytes would call
  // these two equal.
  EXPECT_NE(Position(nan, 0), Position(nan, 0));
  EXPECT_NE(Geometry(0, 0, nan, 0), Geometry(0, 0, nan, 0));
  EXPECT_EQ(Geometry(Position(1, 2), Size(3, 4)), Geometry(1, 2, 3, 4));
  EXPECT_EQ(Geometry(1, 2, 3, 4).reset(), Geometry());
}

TEST(HalvexValues, FontsAndCursorsCompareEveryField) {
  // The named families are plain texts in braces, so a font made from the text equals one made
  // from the constant.
  EXPECT_EQ(Font("{sans}", 8), Font(Font::Sans, 8));
  EXPECT_NE(Font(Font::Sans, 8), Font(Font::Sans, 8).setBold());
  EXPECT_NE(Font(Font::Sans, 8), Font(Font::Serif, 8));
  EXPECT_EQ(MouseCursor(MouseCursor::Hand), MouseCursor("{hand}"));
  EXPECT_NE(MouseCursor(MouseCursor::Default), MouseCursor(MouseCursor::VerticalResize));
  // The default cursor counts as unset, although it compares like any other value above.
  EXPECT_FALSE(MouseCursor(MouseCursor::Default));
}
