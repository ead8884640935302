/*
 * Builds the core's option list for one game: the settings are copied into a Working value, the
 * title tables may alter one field of that copy, and the result is written out as name and value
 * pairs. The table rows hold plain function pointers, so adding a game means adding a row. The
 * image patch is separate and edits the given bytes in place.
 */
#include <frontend/program/hacks.hpp>

#include <frontend/settings/core-options.hpp>

namespace Hacks {

namespace {

// Filled by position in titleOverrides, so reordering these fields means reordering the
// initializer there.
struct Working {
  molv::string entropy;
  bool fastJoypadPolling = false;
  bool ppuFast;
  bool dspFast;
  uint32_t renderCycle = 512;
};

using Override = void (*)(Working&);

struct Row {
  const char* title;
  const char* region;  // nullptr: any
  Override apply;
};

constexpr Override fastJoypadPolling = [](Working& w) { w.fastJoypadPolling = true; };
constexpr Override accuratePPU = [](Working& w) { w.ppuFast = false; };
constexpr Override accurateDSP = [](Working& w) { w.dspFast = false; };
constexpr Override renderCycle32 = [](Working& w) { w.renderCycle = 32; };
constexpr Override renderCycle128 = [](Working& w) { w.renderCycle = 128; };
constexpr Override fixedEntropy = [](Working& w) { w.entropy = "None"; };

constexpr Row titles[] = {
  {"Arcades Greatest Hits", nullptr, fastJoypadPolling},
  {"TAIKYOKU-IGO Goliath", nullptr, fastJoypadPolling},
  {"WORLD MASTERS GOLF", nullptr, fastJoypadPolling},
  {"AIR STRIKE PATROL", nullptr, accuratePPU},
  {"DESERT FIGHTER", nullptr, accuratePPU},
  {"マーヴェラス", nullptr, accuratePPU},
  {"SFC クレヨンシンチャン", nullptr, accuratePPU},
  {"Winter olympics", nullptr, accuratePPU},
  {"WORLD CUP STRIKER", nullptr, accuratePPU},
  {"KOUSHIEN_2", nullptr, accurateDSP},
  {"RENDERING RANGER R2", nullptr, accurateDSP},
  {"BUBSY II", "PAL", accurateDSP},
  {"ADVENTURES OF FRANKEN", "PAL", renderCycle32},
  {"FIREPOWER 2000", nullptr, renderCycle32},
  {"SUPER SWIV", nullptr, renderCycle32},
  {"NHL '94", nullptr, renderCycle32},
  {"NHL PROHOCKEY'94", nullptr, renderCycle32},
  {"Sugoro Quest++", nullptr, renderCycle128},
};

// Used only while the hot fixes are enabled.
constexpr Row hotfixes[] = {
  {"The Hurricanes", nullptr, fixedEntropy},
  {"ニチブツ・アーケード・クラシックス", nullptr, fixedEntropy},
};

// The first matching row ends the search, so a title gets at most one override from each table.
// "BUBSY II" with region "NTSC" passes its "PAL" row and keeps the user's DSP choice.
template<size_t N>
auto apply(const Row (&table)[N], Working& working, const molv::string& title, const molv::string& region) -> void {
  for(auto& row : table) {
    if(title == row.title && (!row.region || region == row.region)) return row.apply(working);
  }
}

auto text(bool value) -> molv::string { return value ? "true" : "false"; }

}

auto titleOverrides(const Settings& settings, const molv::string& title, const molv::string& region)
  -> std::array<Option, 12> {
  Working w{settings.entropy, false, settings.ppu.fast, settings.dsp.fast, 512};
  apply(titles, w, title, region);
  // Runs on the result of the first table, so a hot fix has the last word on a field that both
  // set.
  if(settings.hotfixes) apply(hotfixes, w, title, region);

  return {{
    {CoreOptions::Key::Entropy, w.entropy},
    {"Hacks/CPU/FastJoypadPolling", text(w.fastJoypadPolling)},
    {CoreOptions::Key::PPUFast, text(w.ppuFast)},
    {CoreOptions::Key::NoSpriteLimit, text(settings.ppu.noSpriteLimit)},
    {"Hacks/PPU/RenderCycle", {w.renderCycle}},
    {CoreOptions::Key::Mode7Scale, {settings.ppu.mode7.scale}},
    {CoreOptions::Key::Mode7Perspective, text(settings.ppu.mode7.perspective)},
    {CoreOptions::Key::Mode7Supersample, text(settings.ppu.mode7.supersample)},
    {CoreOptions::Key::Mode7Mosaic, text(settings.ppu.mode7.mosaic)},
    {CoreOptions::Key::DSPFast, text(w.dspFast)},
    {CoreOptions::Key::DSPCubic, text(settings.dsp.cubic)},
    {CoreOptions::Key::DelayedSync, text(settings.coprocessor.delayedSync)},
  }};
}

auto fixSatellaviewImage(molv::vector<uint8_t>& image, const molv::string& title) -> void {
  // The size test also keeps the highest patched offset, 0x4e9a, inside the image.
  if(title != "Satellaview BS-X" || image.size() < 0x100000) return;
  for(uint32_t offset : {0x4a9bu, 0x4d6du, 0x4dedu, 0x4e9au}) {
    // Only a byte that still holds the BPL opcode is changed, so a second call leaves the image as
    // it is.
    if(image[offset] == 0x10) image[offset] = 0x80;  // BPL becomes BRA
  }
}

}
