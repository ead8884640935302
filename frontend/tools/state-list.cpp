/*
 * Turns saved states into what a list can show: names and dates become row texts, a selection
 * count becomes button flags, and a stored entry becomes a picture. The functions share no mutable
 * state. In preview the header, the offset and the stated length are checked in turn, and a failed
 * check returns the black picture prepared at the start.
 */
#include <frontend/tools/state-list.hpp>

#include <molv/date-time.hpp>
#include <molv/decode/rle.hpp>

namespace StateList {

using molv::string;
using molv::vector;

namespace {

constexpr uint32_t StateTag = 0x5a220000;
constexpr uint32_t HeaderSize = 12;  // tag, state size, preview size

// The top byte is widened before its shift, since 0x80 << 24 does not fit a signed int.
auto read32(const uint8_t* p) -> uint32_t { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

}

auto displayName(const string& name, const string& prefix, const Texts& texts) -> string {
  string display = name;
  display.removePrefix(prefix);
  if(prefix != "Quick/") return display;
  if(display == "Undo") return texts.undo;
  if(display == "Redo") return texts.redo;
  return display.replace("Slot", texts.slot);
}

auto dateText(int64_t date) -> string { return molv::localDateTime(date); }

auto row(const string& name, int64_t date, const string& prefix, const Texts& texts) -> Row {
  return {name, displayName(name, prefix, texts), dateText(date)};
}

auto controls(uint32_t selected, const string& prefix) -> Controls {
  // Two selected managed rows give false for all but remove, addShown and renameShown.
  bool one = selected == 1, quick = prefix == "Quick/";
  return {one, one, one, one, selected >= 1, !quick, !quick};
}

auto preview(const vector<uint8_t>& entry) -> vector<uint32_t> {
  vector<uint32_t> picture;
  picture.resize(PreviewWidth * PreviewHeight, 0xff000000);
  // The size test comes first because the reads reach up to byte 11.
  if(entry.size() < HeaderSize || read32(entry.data()) != StateTag || read32(entry.data() + 8) == 0) return picture;
  // Summed in 64 bits: a stated state size near 4 GiB would otherwise wrap to a small offset.
  uint64_t start = HeaderSize + uint64_t(read32(entry.data() + 4));
  if(start >= entry.size()) return picture;
  // The coded preview begins with its decoded length: anything but one
  // picture's size is refused before a byte is decoded.
  uint64_t stated = 0;
  for(uint32_t n = 0; n < 8; n++) stated |= uint64_t(start + n < entry.size() ? entry[start + n] : 0) << n * 8;
  if(stated != PreviewSize) return picture;
  auto decoded = molv::Decode::RLE<2>({entry.data() + start, entry.size() - start});
  if(decoded.size() != PreviewSize) return picture;
  // 1-5-5-5 to 8-8-8 by repeating each channel's top bits; always opaque.
  auto widen = [](uint32_t v) { return v << 3 | v >> 2; };
  for(uint32_t n = 0; n < PreviewWidth * PreviewHeight; n++) {
    uint32_t pixel = decoded[n * 2] | decoded[n * 2 + 1] << 8;
    // A channel of 16 becomes 128 | 4 = 132, and 31 becomes 255.
    picture[n] = 0xff000000 | widen(pixel >> 10 & 31) << 16 | widen(pixel >> 5 & 31) << 8 | widen(pixel & 31);
  }
  return picture;
}

}
