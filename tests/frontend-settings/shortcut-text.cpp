/*
 * Checks the two helpers that edit the shortcut names kept behind a label: a tab ends the label,
 * and a comma and a space separate the names. Each table row feeds the same text and name to both
 * helpers.
 */
#include <gtest/gtest.h>

#include <frontend/settings/shortcut-text.hpp>

TEST(ShortcutText, AddingAndRemovingNames) {
  struct Case {
    const char* text;
    const char* name;
    const char* added;
    const char* removed;
  };
  // Names are compared whole: F1 beside F11 is appended when added and leaves the text alone when
  // removed. Removing the last name takes the tab with it.
  const Case cases[] = {
    {"Open Game", "Ctrl+O", "Open Game\tCtrl+O", "Open Game"},
    {"Open Game\tCtrl+O", "Ctrl+O", "Open Game\tCtrl+O", "Open Game"},
    {"Close Game\tCtrl+F4, Ctrl+W", "Ctrl+W", "Close Game\tCtrl+F4, Ctrl+W", "Close Game\tCtrl+F4"},
    {"Close Game\tCtrl+F4, Ctrl+W", "Ctrl+F4", "Close Game\tCtrl+F4, Ctrl+W", "Close Game\tCtrl+W"},
    {"Open Game\tCtrl+O", "Ctrl+W", "Open Game\tCtrl+O, Ctrl+W", "Open Game\tCtrl+O"},
    {"Full\tAlt+Enter, F11", "F1", "Full\tAlt+Enter, F11, F1", "Full\tAlt+Enter, F11"},
    {"", "F9", "\tF9", ""},
    {"Label\ta\tb", "b", "Label\ta\tb, b", "Label\ta\tb"},  // the first tab decides
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.text);
    SCOPED_TRACE(item.name);
    EXPECT_EQ(withShortcut(item.text, item.name), item.added);
    EXPECT_EQ(withoutShortcut(item.text, item.name), item.removed);
  }
}

TEST(ShortcutText, UncheckAllThenCheckAllListsNamesInPageOrder) {
  molv::string close = "Close Game\tCtrl+F4, Ctrl+W";
  close = withoutShortcut(withoutShortcut(close, "Ctrl+W"), "Ctrl+F4");
  EXPECT_EQ(close, "Close Game");
  // Adding appends, so the result reverses the starting order.
  close = withShortcut(withShortcut(close, "Ctrl+W"), "Ctrl+F4");
  EXPECT_EQ(close, "Close Game\tCtrl+W, Ctrl+F4");
}
