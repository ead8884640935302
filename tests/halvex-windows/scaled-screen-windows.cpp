// Fonts on a screen of more than 96 dots per inch. The prefix this program
// runs in sets the screen's dots per inch; TARQUIL_EXPECT_DPI says which.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include <halvex/windows/backend.hpp>
#include <halvex/windows/windows-peers.hpp>

using namespace halvex;

TEST(ScaledScreen, FontHeightsFollowTheDotsPerInch) {
  auto expected = std::getenv("TARQUIL_EXPECT_DPI");
  ASSERT_NE(expected, nullptr) << "run through scaled-screen.sh";
  int dpi = std::atoi(expected);
  setBackend(&windowsBackend());
  Window window;  // starts the backend
  ASSERT_EQ(Monitor::dpi(), Position(float(dpi), float(dpi)));

  // Heights by points x dpi / 72, rounded: 8 points is the default size.
  struct Case { Font font; int at120, at144; } cases[] = {
    {Font{}, -13, -16},
    {Font{"", 10}, -17, -20},
    {Font{"", 12}, -20, -24},
    {Font{"{mono}", 9}.setBold(), -15, -18},
  };
  HDC dc = GetDC(nullptr);
  for(auto& c : cases) {
    int height = dpi == 144 ? c.at144 : c.at120;
    HFONT font = native::createFont(c.font);
    LOGFONTW logfont{};
    GetObjectW(font, sizeof(logfont), &logfont);
    EXPECT_EQ(logfont.lfHeight, height) << c.font.size() << " pt";
    // The font made has that character height (Wine's replacement faces
    // round it to a pixel either way), and text measures one line of it.
    auto old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, -height, 1) << c.font.size() << " pt";
    EXPECT_EQ(native::fontSize(c.font, "Hg").height(), float(metrics.tmHeight)) << c.font.size() << " pt";
    DeleteObject(font);
  }
  ReleaseDC(nullptr, dc);
}
