/*
 * Checks how the about dialog blends its logo, which rows it shows and what a click on the link
 * does. Since show() is modal, a test first queues its checks with look() and then calls show();
 * the backend runs them on the open box, and the box is closed from there. Widgets are found by
 * child indices from the window's content down, so the tests depend on the order of the rows.
 */
#include <gtest/gtest.h>

#include <shellkit/localisation.hpp>

#include <halvex/extension/about-dialog.hpp>

#include "../halvex-core/fake-backend.hpp"
#include "dialog-driver.hpp"

#include <cmath>

using namespace halvex;

TEST(HalvexAboutDialog, LogoIsBlendedOntoTheBoxBackground) {
  molv::image logo;
  logo.allocate(3, 1);
  auto pixels = (uint32_t*)logo.data();
  pixels[0] = 0x00123456;  // fully transparent
  pixels[1] = 0xff123456;  // opaque
  pixels[2] = 0x80000000;  // half-transparent black
  AboutDialog about;
  about.setLogo(logo);
  // Blending leaves the pixels opaque: the transparent one turns into the background itself, 255,
  // 255, 240, and the opaque one is unchanged.
  auto result = (const uint32_t*)about.state.logo.data();
  EXPECT_EQ(result[0], 0xfffffff0u);
  EXPECT_EQ(result[1], 0xff123456u);
  // 255 * (1 - 128 / 255) = 127 and 240 * (1 - 128 / 255) = 119.5, truncated.
  EXPECT_EQ(result[2], 0xff7f7f77u);
}

namespace {
struct HalvexAboutDialogShow : fake::Test {
  // The tests compare texts such as "Version:", so the translations are loaded before a dialog is
  // shown.
  HalvexAboutDialogShow() { shellkit::loadBuiltinTranslations(); }
  // Looks at the box while it is modal, then closes it.
  auto look(const std::function<void(mWindow&)>& check) -> void {
    // Must be queued before show(). The capture copies check, so the handler stays valid after
    // look() has returned.
    backend.modals.push_back([=](mWindow& window) {
      check(window);
      window.doClose();
    });
  }
  // The path holds child indices from the outside in: {3, 1} is the second child of the fourth
  // row.
  static auto visible(mWindow& window, std::initializer_list<uint32_t> path) -> bool { return childOf(window.state.sizable.data(), path)->visible(); }
};
}

TEST_F(HalvexAboutDialogShow, ShowsTheNameInLargeTypeAndOnlyTheRowsThatHaveValues) {
  AboutDialog about;
  about.setName("tarquil").setDescription("An emulator").setVersion("1.0").setWebsite("https://example.org/x");
  look([&](mWindow& window) {
    EXPECT_EQ(window.title(), "About tarquil");
    auto& name = widget<mLabel>(window, {0});
    EXPECT_TRUE(name.visible());
    EXPECT_EQ(name.font(), Font("Georgia", 36).setBold());
    EXPECT_EQ(name.alignment(), Alignment::Center);
    EXPECT_FALSE(visible(window, {1}));   // no logo
    EXPECT_TRUE(visible(window, {2}));
    EXPECT_TRUE(visible(window, {3}));    // version
    EXPECT_FALSE(visible(window, {4}));   // copyright
    EXPECT_FALSE(visible(window, {5}));   // license
    EXPECT_EQ(widget<mLabel>(window, {3, 0}).text(), "Version:");
    EXPECT_EQ(widget<mLabel>(window, {3, 1}).text(), "1.0");
    // The link sits one level deeper than the other values, hence three indices.
    auto& link = widget<mLabel>(window, {6, 1, 0});
    EXPECT_EQ(link.text(), "example.org/x");
    EXPECT_EQ(link.foregroundColor(), Color(0, 0, 240, 255));
    EXPECT_EQ(link.mouseCursor().name(), MouseCursor::Hand);
    EXPECT_EQ(window.backgroundColor(), Color(255, 255, 240, 255));
    EXPECT_FALSE(window.resizable());
    EXPECT_TRUE(window.dismissable());
    // The box fits its contents: at least 320 wide, exactly as high.
    auto& layout = *(mVerticalLayout*)window.state.sizable.data();
    // The minimum size is rounded because windows store whole pixels.
    EXPECT_EQ(window.geometry().width(), std::max(scaleX(320), std::round(layout.minimumSize().width())));
    EXPECT_EQ(window.geometry().height(), std::round(layout.minimumSize().height()));
  });
  about.show();
  // An empty queue proves that the box was opened and the checks ran; without this, a show() that
  // did nothing would pass.
  EXPECT_TRUE(backend.modals.empty());
}

TEST_F(HalvexAboutDialogShow, ALogoReplacesTheNameAndTheTitleFallsBackToTheApplication) {
  AboutDialog about;
  molv::image logo;
  logo.allocate(40, 10);
  about.setName("tarquil").setLogo(logo);
  look([&](mWindow& window) {
    EXPECT_EQ(window.title(), "About tarquil");
    EXPECT_FALSE(visible(window, {0}));
    EXPECT_TRUE(visible(window, {1}));
    // The icon is scaled for the screen, so it is compared with the scaled 40.
    EXPECT_EQ(widget<mCanvas>(window, {1}).icon().width(), uint32_t(scaleX(40)));
    EXPECT_FALSE(visible(window, {2}));
  });
  about.show();

  AboutDialog nameless;
  Application::setName("Program");
  look([&](mWindow& window) {
    EXPECT_EQ(window.title(), "About Program");
    EXPECT_FALSE(visible(window, {0}));
  });
  nameless.show();
  // The application name is shared by the whole process, so it is cleared to keep it out of later
  // tests.
  Application::setName();
}

TEST_F(HalvexAboutDialogShow, OnlyALeftClickOpensTheFullAddress) {
  EXPECT_EQ(AboutDialog::displayedWebsite("http://a.b"), "a.b");
  EXPECT_EQ(AboutDialog::displayedWebsite("https://a.b"), "a.b");
  EXPECT_EQ(AboutDialog::displayedWebsite("ftp://a.b"), "ftp://a.b");
  // One leading scheme is removed, not every one, so the second stays visible.
  EXPECT_EQ(AboutDialog::displayedWebsite("https://http://a"), "http://a");
  AboutDialog about;
  about.setWebsite("https://example.org");
  std::vector<std::string> opened;
  // Replaces the opener, so the test records the address instead of starting a browser.
  about.openWebsite = [&](const molv::string& address) { opened.emplace_back(address.data(), address.size()); };
  look([&](mWindow& window) {
    auto& link = widget<mLabel>(window, {6, 1, 0});
    // The right click comes first; a single recorded address then shows that it was ignored. The
    // address keeps the scheme that the label hides.
    link.doMouseRelease(Mouse::Button::Right);
    link.doMouseRelease(Mouse::Button::Left);
  });
  about.show();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org"}));
}
