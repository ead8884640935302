/*
 * Checks widget state, callbacks and size arithmetic against a fake backend that logs what peers
 * are told as text lines. A test usually puts its widget into a shown window so that it gains a
 * peer, then drives it through setters, as a program would, or through the peer's event methods,
 * as the native control would. The lines from backend.take() are then compared with the expected
 * ones; taking them also empties the log, so a test takes once before the step it measures. The
 * frame, tab and scroll arithmetic is called as static peer functions and needs no widget.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {
struct HalvexWidgets : fake::Test {
  // Puts the widget into a shown window so that it has a peer.
  template<typename H> auto shown(H widget) -> H {
    window.append(widget);
    window.setVisible(true);
    // Drops the lines logged while the widget was built and shown, so that a test's next take()
    // returns only what the test itself caused.
    backend.take();
    return widget;
  }
  Window window;
};

auto image(uint32_t width, uint32_t height) -> molv::image {
  molv::image result;
  result.allocate(width, height);
  return result;
}
}

TEST_F(HalvexWidgets, FreshWidgetsHoldTheirDefaults) {
  EXPECT_TRUE(Button()->bordered());
  EXPECT_EQ(Button()->orientation(), Orientation::Horizontal);
  EXPECT_TRUE(LineEdit()->editable());
  EXPECT_TRUE(TextEdit()->editable());
  EXPECT_TRUE(TextEdit()->wordWrap());
  EXPECT_EQ(Label()->alignment(), Alignment(-1, -1));
  EXPECT_EQ(Canvas()->alignment(), Alignment(-1, -1));
  // A length counts positions, so 101 gives the positions 0 to 100.
  EXPECT_EQ(HorizontalSlider()->length(), 101u);
  EXPECT_EQ(HorizontalSlider()->position(), 0u);
  EXPECT_EQ(VerticalSlider()->length(), 101u);
  EXPECT_FALSE(Timer().enabled());
  EXPECT_EQ(Timer()->interval(), 0u);
}

TEST_F(HalvexWidgets, CanvasKeepsOneOfColourGradientAndImage) {
  auto canvas = Canvas();
  // The size 4 x 3 comes from the icon, so it falls back to 0 x 0 once a colour takes the icon's
  // place.
  canvas->setIcon(image(4, 3));
  EXPECT_EQ(canvas->size(), Size(4, 3));
  canvas->setColor(Color(1, 2, 3));
  EXPECT_EQ(canvas->size(), Size(0, 0));
  canvas->setGradient(Gradient(Color(1, 0, 0), Color(2, 0, 0), Color(3, 0, 0), Color(4, 0, 0)));
  EXPECT_FALSE(canvas->color());
  // An empty image still displaces the gradient, which leaves the canvas with none of the three.
  canvas->setIcon(molv::image());
  EXPECT_FALSE(canvas->color());
  EXPECT_FALSE(canvas->gradient());
  EXPECT_FALSE(canvas->icon());
}

TEST_F(HalvexWidgets, CanvasSizeMakesClearedPixels) {
  auto canvas = Canvas();
  // Fractions are cut off, not rounded: 3.9 becomes 3, which makes 3 x 2 = 6 pixels.
  canvas->setSize({3.9, 2});
  ASSERT_EQ(canvas->size(), Size(3, 2));
  for(int n = 0; n < 6; n++) EXPECT_EQ(canvas->data()[n], 0u);
  // Marks the last pixel; setting the same size again must clear it, so a caller has to draw after
  // setSize, not before.
  canvas->data()[5] = 0xff123456;
  canvas->setSize({3, 2});
  EXPECT_EQ(canvas->data()[5], 0u);
  // One negative side empties the whole canvas; the height of 5 is not kept.
  canvas->setSize({-1, 5});
  EXPECT_EQ(canvas->size(), Size(0, 0));
}

TEST_F(HalvexWidgets, SettersNeverCallCallbacks) {
  auto label = shown(fake::named(CheckLabel(), "check"));
  int toggles = 0;
  label.onToggle([&] { toggles++; });
  label.setChecked(true);
  EXPECT_EQ(toggles, 0);
  EXPECT_EQ(backend.take(), (Lines{"checked check 1"}));
  // A click flips it back and toggles once.
  ((pCheckLabel*)label->peer())->onToggle();
  EXPECT_FALSE(label->checked());
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(backend.take(), (Lines{"checked check 0"}));
}

TEST_F(HalvexWidgets, ClickingACheckedRadioCallsNothing) {
  auto layout = VerticalLayout();
  auto a = RadioLabel(), b = RadioLabel();
  layout.append(a, {}).append(b, {});
  // Showing the layout gives both radios their peers, which the casts below depend on.
  shown(layout);
  auto group = Group();
  group->append(Object(a.shared())).append(Object(b.shared()));
  int activations = 0;
  a.onActivate([&] { activations++; });
  b.onActivate([&] { activations++; });
  // Checks a without calling back, so the native activation of a finds it already checked and the
  // count stays 0. Activating b then counts once, and the group unchecks a.
  a.setChecked();
  ((pRadioLabel*)a->peer())->onActivate();
  EXPECT_EQ(activations, 0);
  ((pRadioLabel*)b->peer())->onActivate();
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(b->checked());
  EXPECT_FALSE(a->checked());
}

TEST_F(HalvexWidgets, SliderRangesAndPageSizes) {
  struct Case {
    uint32_t length;
    const char* line;
  };
  // The range ends at length - 1, or at 0 for length 0, and a page is length / 8 in whole numbers:
  // 101 gives 100 and 12, 16 gives 15 and 2.
  const Case cases[] = {
    {0, "range slider 0 page 0"},
    {1, "range slider 0 page 0"},
    {101, "range slider 100 page 12"},
    {16, "range slider 15 page 2"},
  };
  auto slider = shown(fake::named(HorizontalSlider(), "slider"));
  for(auto& c : cases) {
    slider.setLength(c.length);
    EXPECT_EQ(backend.take(), (Lines{c.line}));
    // The widget keeps the length as given, so 0 and 1 stay distinct here although their peers get
    // the same range.
    EXPECT_EQ(slider->length(), c.length);
  }
  int changes = 0;
  slider->onChange([&] { changes++; });
  slider.setPosition(3);
  EXPECT_EQ(changes, 0);
}

TEST_F(HalvexWidgets, ViewportHandleIsZeroOutsideAWindow) {
  EXPECT_EQ(Viewport()->handle(), 0u);
}

TEST_F(HalvexWidgets, GroupBoxPlacesItsContentInsideTheCaption) {
  // At 96 DPI the scale factors are 1.
  Geometry at{10, 20, 200, 100};
  // The lower edges do not depend on the caption: both boxes end at 121 (17 + 104, 14 + 107) and
  // both contents at 115 (36 + 79, 25 + 90). The caption moves the upper edges: content starts 16
  // below the given y with one, 5 below without.
  EXPECT_EQ(pFrame::boxGeometry(at, true), Geometry(10, 17, 200, 104));
  EXPECT_EQ(pFrame::contentGeometry(at, true, 16), Geometry(15, 36, 190, 79));
  EXPECT_EQ(pFrame::boxGeometry(at, false), Geometry(10, 14, 200, 107));
  EXPECT_EQ(pFrame::contentGeometry(at, false, 16), Geometry(15, 25, 190, 90));
  // The tab frame insets its content by 1 on the left, 21 at the top, 3 on the right and 2 at the
  // bottom.
  EXPECT_EQ(pTabFrame::contentGeometry(at), Geometry(11, 41, 196, 77));
}

TEST_F(HalvexWidgets, DisablingAGroupBoxDisablesItsContentUntilReenabled) {
  auto frame = fake::named(Frame(), "frame");
  auto layout = fake::named(VerticalLayout(), "layout");
  auto on = fake::named(Button(), "on"), off = fake::named(Button(), "off");
  layout.append(on, {}).append(off, {});
  frame.append(layout);
  shown(frame);
  // Disabled in its own right before the frame is, so enabling the frame again must bring back the
  // other button but not this one.
  off.setEnabled(false);
  backend.take();
  frame.setEnabled(false);
  frame.setEnabled(true);
  auto lines = backend.take();
  // The button appended last logs last, and it must still report 0 under an enabled frame.
  EXPECT_EQ(lines.back(), "enabled off 0");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "enabled on 1"), lines.end());
}

TEST_F(HalvexWidgets, ControlsInATabFrameAreMovedByTheFramesPosition) {
  auto frame = TabFrame();
  auto tab = TabFrameItem();
  auto button = Button();
  tab.append(button);
  // An empty item goes first, so the tested button does not sit in the first tab.
  frame.append(TabFrameItem()).append(tab);
  shown(frame);
  frame.setGeometry({100, 50, 300, 200});
  auto peer = (pWidget*)button->peer();
  // The frame's position is subtracted and the size kept: 120 - 100 = 20 and 90 - 50 = 40. The
  // loose button below, which has no tab frame around it, keeps its coordinates.
  EXPECT_EQ(peer->nativeGeometry({120, 90, 40, 20}), Geometry(20, 40, 40, 20));
  auto loose = Button();
  shown(VerticalLayout().append(loose, {}));
  EXPECT_EQ(((pWidget*)loose->peer())->nativeGeometry({120, 90, 40, 20}), Geometry(120, 90, 40, 20));
}

TEST_F(HalvexWidgets, SliderReportsOnlyMovesToANewPosition) {
  auto slider = shown(HorizontalSlider());
  int changes = 0;
  slider->onChange([&] { changes++; });
  // Stores 10 without a callback, so a native report of 10 is no move, while 11 is stored and
  // counted once.
  slider.setPosition(10);
  auto peer = (pRange*)slider->peer();
  peer->onChange(10);
  EXPECT_EQ(changes, 0);
  peer->onChange(11);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(slider->position(), 11u);
}

TEST_F(HalvexWidgets, MinimumSizesOfLabelsAndCanvases) {
  auto layout = VerticalLayout();
  auto radio = RadioLabel();
  auto canvas = Canvas();
  layout.append(radio, {}).append(canvas, {});
  shown(layout);
  // An empty text is measured as wide as one character, 7; "abc" gives 3 x 7 = 21. The 20 and 4
  // are added around the text.
  EXPECT_EQ(radio->minimumSize(), Size(7 + 20, 13 + 4));
  radio.setText("abc");
  EXPECT_EQ(radio->minimumSize(), Size(21 + 20, 13 + 4));
  EXPECT_EQ(canvas->minimumSize(), Size(0, 0));
  canvas->setSize({30, 20});
  EXPECT_EQ(canvas->minimumSize(), Size(30, 20));
  EXPECT_EQ(Label()->minimumSize(), Size(0, 0));  // no peer
}

TEST(HalvexScrollBar, ActionsMoveFromTheNativePosition) {
  using Scroll = pRange::Scroll;
  struct Case {
    Scroll action;
    int64_t expected;
  };
  // Each row starts from position 10 with 80 as the end: a line moves by 1, a page by 10, and
  // Track goes straight to the last argument, 42.
  const Case cases[] = {
    {Scroll::LineUp, 9}, {Scroll::LineDown, 11}, {Scroll::PageUp, 0}, {Scroll::PageDown, 20},
    {Scroll::Track, 42}, {Scroll::Top, 0}, {Scroll::Bottom, 80},
  };
  for(auto& c : cases) EXPECT_EQ(pRange::scroll(c.action, 10, 80, 42), c.expected) << int(c.action);
}
