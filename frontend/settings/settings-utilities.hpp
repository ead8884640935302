#pragma once

// Small services of the settings pages: a main-window item's shortcut
// names, which the built-in hotkeys page adds and removes, that page's
// pair of buttons that tick or clear all its boxes, and the lists' showing
// of a setting when a page is shown.

#include <halvex/core/halvex.hpp>

// The item's text with the name added to (or taken from) its shortcut list.
auto addShortcut(halvex::MenuItem& item, const molv::string& name) -> void;
auto addShortcut(halvex::MenuRadioItem& item, const molv::string& name) -> void;
auto removeShortcut(halvex::MenuItem& item, const molv::string& name) -> void;
auto removeShortcut(halvex::MenuRadioItem& item, const molv::string& name) -> void;

// "Check All" is enabled while some box is clear, "Uncheck All" while some
// box is ticked; with no boxes both are disabled.
auto updateCheckButtons(const molv::vector<halvex::CheckLabel>& boxes, halvex::Button& checkAll,
                        halvex::Button& uncheckAll) -> void;
// Ticks (or clears) every box in order and runs its toggle handler, also
// for a box that already was so; the handlers keep the buttons up to date.
auto setAllBoxes(const molv::vector<halvex::CheckLabel>& boxes, bool checked) -> void;

// A list shows a setting's entry without its handler running: the entry at
// the offset, or the one whose property has the value; the first entry
// when none fits, as a list built from such a value shows.
auto showEntry(halvex::ComboButton& list, uint32_t offset) -> void;
auto showEntry(halvex::ComboButton& list, const char* property, const molv::string& value) -> void;
