/*
 * Runs the name dialog on the fake backend and checks its texts, its result, its size and its icon
 * slot. answer queues a handler that plays the user: it records what the open dialog shows in
 * seen, then types a name and presses Enter, or closes the window. It has to be called before
 * create or rename, which return when the dialog is over, and seen is read after that.
 */
#include <gtest/gtest.h>

#include <shellkit/localisation.hpp>

#include <halvex/extension/name-dialog.hpp>

#include "../halvex-core/fake-backend.hpp"
#include "dialog-driver.hpp"

using namespace halvex;

namespace {
struct HalvexNameDialog : fake::Test {
  HalvexNameDialog() { shellkit::loadBuiltinTranslations(); }
  // Types into the field and presses Enter, or closes the window (Escape).
  auto answer(const char* typed) -> void {
    // The pointer is captured, not the text, so typed must outlive the dialog; the tests pass
    // literals or null. The texts are recorded first, while the window is still open.
    backend.modals.push_back([=, this](mWindow& window) {
      seen.title = window.title();
      seen.label = widget<mLabel>(window, {0}).text();
      seen.field = widget<mLineEdit>(window, {1, 1}).text();
      seen.accept = widget<mButton>(window, {2, 1}).text();
      seen.cancel = widget<mButton>(window, {2, 2}).text();
      seen.visible = window.visible();
      if(!typed) return window.doClose();
      auto& field = widget<mLineEdit>(window, {1, 1});
      field.setText(typed);
      field.doActivate();
    });
  }
  struct Seen {
    molv::string title, label, field, accept, cancel;
    bool visible = false;
  } seen;
};
}

TEST_F(HalvexNameDialog, CreateShowsTheCallersTextsAndReturnsWhatWasTyped) {
  NameDialog dialog;
  dialog.setTitle("Make one").setText("Which name?");
  answer("abc");
  EXPECT_EQ(dialog.create(""), "abc");
  EXPECT_EQ(seen.title, "Make one");
  EXPECT_EQ(seen.label, "Which name?");
  EXPECT_EQ(seen.field, "");
  EXPECT_EQ(seen.accept, "Create");
  EXPECT_EQ(seen.cancel, "Cancel");
  EXPECT_TRUE(seen.visible);
  EXPECT_FALSE(dialog.window->visible());
  EXPECT_FALSE(dialog.window->modal());
}

TEST_F(HalvexNameDialog, RenameStartsFromTheOldNameWithTheDefaultTexts) {
  NameDialog dialog;
  answer("new.txt");
  EXPECT_EQ(dialog.rename("old.txt"), "new.txt");
  EXPECT_EQ(seen.title, "Rename old.txt");
  EXPECT_EQ(seen.label, "Enter a name:");
  EXPECT_EQ(seen.field, "old.txt");
  EXPECT_EQ(seen.accept, "Rename");
  // Escape and the close button give nothing; the stored title stays.
  answer(nullptr);
  EXPECT_EQ(dialog.rename("other.txt"), "");
  EXPECT_EQ(seen.title, "Rename old.txt");
  EXPECT_FALSE(dialog.window->visible());
}

TEST_F(HalvexNameDialog, IsFourHundredWideAndAsHighAsItsContents) {
  NameDialog dialog;
  answer(nullptr);
  dialog.create("a very long name that would need far more room than four hundred pixels give it");
  EXPECT_EQ(dialog.window->geometry().width(), scaleX(400));
  EXPECT_EQ(dialog.window->geometry().height(), dialog.layout->minimumSize().height());
  EXPECT_GT(dialog.window->geometry().height(), 0);
}

TEST_F(HalvexNameDialog, TheIconSlotClosesUpWithoutAnIcon) {
  NameDialog dialog;
  answer(nullptr);
  dialog.create();
  EXPECT_FALSE(dialog.iconCanvas->visible());
  // Placed by hand to see where the field begins: with the slot closed it starts at the layout's
  // own left edge, 10.
  dialog.nameLayout->setGeometry({10, 0, 300, 20});
  EXPECT_EQ(dialog.nameValue->geometry().x(), 10);

  molv::image icon;
  // Larger than the slot, so the 16 by 16 found below proves that the dialog scaled the icon.
  icon.allocate(64, 64);
  dialog.setIcon(icon);
  answer(nullptr);
  dialog.create();
  EXPECT_TRUE(dialog.iconCanvas->visible());
  EXPECT_EQ(dialog.iconCanvas->icon().width(), uint32_t(scaleX(16)));
  EXPECT_EQ(dialog.iconCanvas->icon().height(), uint32_t(scaleY(16)));
  dialog.nameLayout->setGeometry({10, 0, 300, 20});
  // At a scale of one the field starts at 10 + 16 + 5 = 31: left edge, icon, gap.
  EXPECT_EQ(dialog.nameValue->geometry().x(), 10 + scaleX(16) + scaleY(5));
}
