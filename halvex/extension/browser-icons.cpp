/*
 * Turns small character maps into 32-bit pictures for the file browser. An Icon value selects a
 * map, each character of the map is looked up in a fixed palette, and the resulting colour is
 * written to the pixel at the same place. buttonIcon starts from that 16 x 16 picture and resizes
 * it for the screen. Nothing is cached: each call draws its picture afresh and hands it to the
 * caller.
 */
#include <halvex/extension/browser-icons.hpp>

#include <halvex/core/application.hpp>

namespace halvex::browser {

namespace {
// One character a pixel: "." transparent, the rest from the palette below.
const char* const maps[][16] = {
  {  // refresh: two arrows circling
    "................", ".....gggggg.....", "...gg......gg...", "..g..........g..",
    ".g.........ggggg", ".g..........ggg.", "g............g..", "g...............",
    "...............g", "..g............g", ".ggg..........g.", "ggggg.........g.",
    "..g..........g..", "...gg......gg...", ".....gggggg.....", "................"},
  {  // new folder: a folder with a star
    "............o...", "..........o.o.o.", "kkkkk.......ooo.", "kyyyyk....ooooo.",
    "kyyyyykkkk..ooo.", "kyyyyyyyyyko.o.o", "kyyyyyyyyyk..o..", "kyyyyyyyyyk.....",
    "kyyyyyyyyyk.....", "kyyyyyyyyyk.....", "kyyyyyyyyyk.....", "kyyyyyyyyyk.....",
    "kkkkkkkkkkk.....", "................", "................", "................"},
  {  // home: a house
    ".......kk.......", "......krrk......", ".....krrrrk.....", "....krrrrrrk....",
    "...krrrrrrrrk...", "..krrrrrrrrrrk..", ".kkkkkkkkkkkkkk.", "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..", "..kwwbbwwoowwk..", "..kwwbbwwoowwk..", "..kwwwwwwoowwk..",
    "..kwwwwwwoowwk..", "..kkkkkkkkkkkk..", "................", "................"},
  {  // up: an upward arrow
    ".......gg.......", "......gggg......", ".....gggggg.....", "....gggggggg....",
    "...gggggggggg...", "..gggggggggggg..", ".......gg.......", ".......gg.......",
    ".......gg.......", ".......gg.......", ".......gg.......", ".......gg.......",
    ".......gg.......", ".......gg.......", "................", "................"},
  {  // search: a magnifying glass
    "....kkkkk.......", "...kwwwwwk......", "..kwwwwwwwk.....", ".kwwwwwwwwwk....",
    ".kwwwwwwwwwk....", ".kwwwwwwwwwk....", ".kwwwwwwwwwk....", "..kwwwwwwwk.....",
    "...kwwwwwkk.....", "....kkkkkokk....", "..........okk...", "...........okk..",
    "............okk.", ".............ok.", "................", "................"},
  {  // rename: a note pad with a pencil
    "kkkkkkkkkk......", "kwwwwwwwwk......", "kwkkkkkkwk...oo.", "kwwwwwwwwk..oyyo",
    "kwkkkkkkwk.oyyo.", "kwwwwwwwwkoyyo..", "kwkkkkkkwoyyo...", "kwwwwwwwoyyo....",
    "kwkkkkkkkyo.....", "kwwwwwwwkk......", "kwkkkkkkwk......", "kwwwwwwwwk......",
    "kkkkkkkkkk......", "................", "................", "................"},
  {  // delete: a minus bar
    "................", "................", "................", "................",
    "................", "................", ".rrrrrrrrrrrrrr.", ".rrrrrrrrrrrrrr.",
    ".rrrrrrrrrrrrrr.", "................", "................", "................",
    "................", "................", "................", "................"},
  {  // folder: an open folder
    "................", "................", "kkkkk...........", "kyyyyk..........",
    "kyyyyykkkkkk....", "kyyyyyyyyyyk....", "kyykkkkkkkkkkkk.", "kyk.yyyyyyyyyyk.",
    "kyk.yyyyyyyyyk..", "kk.yyyyyyyyyyk..", "kk.yyyyyyyyyk...", "k.yyyyyyyyyyk...",
    "kkkkkkkkkkkkk...", "................", "................", "................"},
  {  // folder as result: an open folder holding a page
    "................", ".......kkkkk....", "kkkkk..kwwwwk...", "kyyyyk.kwwwwwk..",
    "kyyyyykkwkkkwkk.", "kyyyyyykwwwwwk..", "kyykkkkkkkkkkkk.", "kyk.yyyyyyyyyyk.",
    "kyk.yyyyyyyyyk..", "kk.yyyyyyyyyyk..", "kk.yyyyyyyyyk...", "k.yyyyyyyyyyk...",
    "kkkkkkkkkkkkk...", "................", "................", "................"},
  {  // file: a blank page
    "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....", "..kwwwwwwkkkk...",
    "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...", "..kkkkkkkkkkk...", "................", "................"},
};

// Alpha sits in the top byte, so the 0xff in front makes each palette colour opaque. A new letter
// in a map needs a case here, otherwise its pixels stay transparent.
auto color(char c) -> uint32_t {
  switch(c) {
  case 'k': return 0xff404040;
  case 'w': return 0xffffffff;
  case 'y': return 0xffe8c050;
  case 'o': return 0xffa06020;
  case 'g': return 0xff30a040;
  case 'r': return 0xffd03030;
  case 'b': return 0xff4080e0;
  }
  // "." ends up here, as does a character without a case: all four bytes zero, alpha included.
  return 0;
}
}

// The enum value is used directly as the map index, so the maps must stand in the order of the
// enumerators: Up is 3 and takes the fourth map. There is no range check, so a value outside the
// enum must not be passed.
auto icon(Icon which) -> molv::image {
  molv::image picture;
  picture.allocate(16, 16);
  // Writing through this pointer relies on four bytes a pixel and on rows that follow each other
  // without padding.
  auto pixels = (uint32_t*)picture.data();
  auto& map = maps[uint32_t(which)];
  for(uint32_t y = 0; y < 16; y++) {
    // Each map row must hold 16 characters, as x runs to 15 whatever the string's length. For Up,
    // row 5 is "..gggggggggggg..", so x = 2 finds "g" and pixel 5 * 16 + 2 = 82 becomes green.
    for(uint32_t x = 0; x < 16; x++) pixels[y * 16 + x] = color(map[y][x]);
  }
  return picture;
}

// The picture is scaled from the 16 x 16 original on each call, so no blur adds up over repeated
// calls.
auto buttonIcon(Icon which) -> molv::image {
  auto picture = icon(which);
  // Width and height are scaled separately and cut to whole pixels: at a factor of 1.5 the 16 x 16
  // picture becomes 24 x 24.
  picture.scale(uint32_t(scaleX(16)), uint32_t(scaleY(16)), true);
  return picture;
}

}
