#pragma once

// What the state manager shows of the loaded game's states: a row per state
// (its full name, the name shown for its category, its date), which buttons
// a selection allows, and the preview picture stored at the end of an entry.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace StateList {

inline constexpr uint32_t PreviewWidth = 256;
inline constexpr uint32_t PreviewHeight = 240;
// The decoded preview: 16-bit pixels, low byte first, rows top to bottom.
inline constexpr uint32_t PreviewSize = PreviewWidth * PreviewHeight * 2;

// The translated words of the quick category.
struct Texts {
  molv::string undo;
  molv::string redo;
  molv::string slot;
};

struct Row {
  molv::string name;     // the full name, prefix included
  molv::string display;
  molv::string date;
};

// The full name without the category prefix; in "Quick/" the undo and redo
// states and the slots are shown in the translated words.
auto displayName(const molv::string& name, const molv::string& prefix, const Texts& texts) -> molv::string;
// Local "YYYY-MM-DD HH:MM:SS"; a date of 0 is now.
auto dateText(int64_t date) -> molv::string;
auto row(const molv::string& name, int64_t date, const molv::string& prefix, const Texts& texts) -> Row;

// The buttons and the preview for a number of selected rows in a category.
struct Controls {
  bool preview, load, save, rename, remove;
  bool addShown, renameShown;
};
auto controls(uint32_t selected, const molv::string& prefix) -> Controls;

// An entry's preview as 256 x 240 opaque pixels 0xffrrggbb. Black for an
// entry too short, of another signature, without a preview, or whose
// preview does not state exactly the size of one; missing rows stay black.
auto preview(const molv::vector<uint8_t>& entry) -> molv::vector<uint32_t>;

}
