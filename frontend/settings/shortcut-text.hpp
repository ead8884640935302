#pragma once

// Menu texts carry their shortcuts after a tab: the label, a tab, then the
// shortcut names joined by ", ". These add and remove one name; both compare
// byte for byte and work on the first tab.

#include <molv/string.hpp>

// The text with name appended to its shortcut list, unless already listed.
auto withShortcut(const molv::string& text, const molv::string& name) -> molv::string;
// The text with name taken out of its shortcut list; a list left empty
// takes its tab with it.
auto withoutShortcut(const molv::string& text, const molv::string& name) -> molv::string;
