/*
 * Loads a game and answers questions about it afterwards: its title, hashes, manifests and region.
 * load asks the host for the medium, reads the manifest and hands the document to loadCartridge,
 * which does the rest. The game and slot records are cleared before the first step that can fail,
 * so a refused load does not show the game before. A slot counts as filled when the field asked
 * for, such as its label or hash, is not empty.
 */
#include <superfamicom/cartridge/cartridge.hpp>

#include <emulator/platform.hpp>
#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/coprocessor/event/event.hpp>
#include <superfamicom/coprocessor/mcc/mcc.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>
#include <superfamicom/coprocessor/superfx/superfx.hpp>

namespace SuperFamicom {

Cartridge cartridge;
// Optional: while it is not set, load offers a plain "Auto".
molv::function<molv::string (const molv::string& key)> Cartridge::translate;

auto Cartridge::load() -> bool {
  information = {};
  has = {};
  game = {};
  slotGameBoy = {};
  slotBSMemory = {};
  slotSufamiTurboA = {};
  slotSufamiTurboB = {};
  failed = false;
  windows.reset();
  // A game without switches reads 0, never the setting of the game before.
  dip.value = 0;

  molv::string automatic = translate ? translate("Common.Auto") : molv::string{"Auto"};
  molv::vector<molv::string> options;
  options.append(automatic);
  options.append("NTSC");
  options.append("PAL");

  auto medium = Emulator::platform->load(Emulator::Medium::SuperFamicom, "Super Famicom", "sfc", options);
  if(!medium.valid) return false;
  information.pathID = medium.pathID;
  // Anything but the two fixed names, a translated "Auto" included, is automatic.
  auto& option = medium.option;
  information.region = option == "Auto" || option == "NTSC" || option == "PAL" ? option : molv::string{"Auto"};

  // The manifest always comes from the Super Famicom medium itself.
  auto manifest = Emulator::platform->open(Emulator::Medium::SuperFamicom, "manifest.qel", molv::vfs::file::mode::read, true);
  if(!manifest) return false;
  if(manifest->size() > MaximumManifestSize) {
    fail("manifest.qel is too large to be a manifest");
    return false;
  }
  game.load(manifest->readString());
  manifest.reset();

  // A load can stop halfway, so everything set up by then is undone here: first the bus windows,
  // then the memories behind them.
  if(!loadCartridge(game.document)) {
    unmapAll();
    unload();
    // The chips' own memories go too.
    if(has.SA1) sa1.unload();
    if(has.SuperFX) superfx.unload();
    if(has.MCC) mcc.unload();
    if(has.BSMemorySlot) bsmemory.memory.reset();
    board = {};
    // Cleared last, because the lines above read it to know which chips to unload.
    has = {};
    return false;
  }
  return true;
}

auto Cartridge::unload() -> void {
  // The bus may point into the memories straight: their windows go first.
  unmapAll();
  rom.reset();
  ram.reset();
}

// Only the RAM is handled here, at its present size, so the same game must be loaded before a
// state is read back.
auto Cartridge::serialize(molv::serializer& s) -> void {
  s.array(ram.data(), ram.size());
}

// A region ending in "USA" or starting with "SHVC-" gives NTSC; whatever matches nothing, the
// empty text included, gives PAL.
auto Cartridge::resolveRegion(const molv::string& region) -> molv::string {
  // Every console sold outside the PAL markets runs NTSC timing.
  static const char* const ntsc[] = {"BRA", "CAN", "HKG", "JPN", "KOR", "LTN", "ROC", "USA"};
  for(auto suffix : ntsc) {
    if(region.endsWith(suffix)) return "NTSC";
  }
  if(region.beginsWith("SHVC-") || region == "NTSC") return "NTSC";
  return "PAL";
}

// The first labelled slot decides, in the order Game Boy, BS Memory, Sufami Turbo. The "[HLE] "
// mark is reached only when no slot has a label.
auto Cartridge::title() const -> molv::string {
  if(slotGameBoy.label.size()) return slotGameBoy.label;
  if(slotBSMemory.label.size()) {
    // Through the memory controller the pack is the game itself.
    if(has.MCC) return slotBSMemory.label;
    return {game.label, " + ", slotBSMemory.label};
  }
  if(slotSufamiTurboA.label.size()) {
    if(slotSufamiTurboB.label.size()) return {slotSufamiTurboA.label, " + ", slotSufamiTurboB.label};
    return slotSufamiTurboA.label;
  }
  if(slotSufamiTurboB.label.size()) return slotSufamiTurboB.label;
  if(has.Cx4 || has.DSP1 || has.DSP2 || has.DSP4 || has.ST0010) return {"[HLE] ", game.label};
  return game.label;
}

// The game comes first, even without a label; slots follow in fixed order and empty ones are left
// out.
auto Cartridge::titles() const -> molv::vector<molv::string> {
  molv::vector<molv::string> result;
  result.append(game.label);
  for(auto slot : {&slotGameBoy, &slotBSMemory, &slotSufamiTurboA, &slotSufamiTurboB}) {
    if(slot->label.size()) result.append(slot->label);
  }
  return result;
}

auto Cartridge::hashes() const -> molv::vector<molv::string> {
  molv::vector<molv::string> result;
  result.append(game.sha256);
  for(auto slot : {&slotGameBoy, &slotBSMemory, &slotSufamiTurboA, &slotSufamiTurboB}) {
    // Judged by the hash and not by the label as in titles(), so an index into one list need not
    // fit the other.
    if(slot->sha256.size()) result.append(slot->sha256);
  }
  return result;
}

auto Cartridge::manifests() const -> molv::vector<molv::string> {
  molv::vector<molv::string> result;
  // The game's entry also carries the board node, after a line feed.
  result.append(molv::string{molv::qel::serialize(game.document, ""), "\n", molv::qel::serialize(board, "")});
  for(auto slot : {&slotGameBoy, &slotBSMemory, &slotSufamiTurboA, &slotSufamiTurboB}) {
    if(slot->document) result.append(molv::qel::serialize(slot->document, ""));
  }
  return result;
}

// Only records and reports the failure: the caller goes on unless it returns by itself, as load
// does. The flag stays set until the next load.
auto Cartridge::fail(const molv::string& message) -> void {
  failed = true;
  Emulator::platform->notify(message);
}

}
