// The Sufami Turbo adapter's two slots: each asks the host for its own
// cartridge, reads that cartridge's manifest and maps its ROM and RAM.

#include <superfamicom/cartridge/cartridge.hpp>

#include <emulator/platform.hpp>
#include <superfamicom/coprocessor/sufamiturbo/sufamiturbo.hpp>

namespace SuperFamicom {

namespace {
  // The slot medium's ROM and RAM from its manifest, under its own path id.
  auto loadSlotMemories(SufamiTurbo& slot, molv::Markup::Node document) -> void {
    // A query that matches nothing gives an empty type and leaves the memory as it was, so a
    // cartridge without RAM simply has none.
    auto fill = [&](Memory& memory, const char* query, bool required) {
      Emulator::Game::Memory record{document[query]};
      if(!record.type.size()) return;
      // The console addresses no slot memory beyond 16 MiB.
      if(record.size > Memory::MaximumSize) return;
      // The size is checked before this cast, so a figure too large for 32 bits cannot wrap into a
      // small one. Allocating before the file is opened means that a cartridge with no save file
      // yet still gets its RAM.
      memory.allocate(uint32_t(record.size), 0xff);
      auto file = Emulator::platform->open(slot.pathID, record.name(), molv::vfs::file::mode::read, required);
      if(!file) return;
      uint8_t* data = memory.data();
      for(uint32_t n = 0; n < memory.size(); n++) data[n] = file->read();
    };
    fill(slot.rom, "game/board/memory(type=ROM,content=Program)", true);
    fill(slot.ram, "game/board/memory(type=RAM,content=Save)", false);
  }

  // The order matters: the host's answer supplies the path id that every later open uses, and the
  // memories are filled before they are mapped. If the host offers no cartridge, nothing is
  // mapped. The maps come from the adapter's board node, not from the manifest of the cartridge in
  // the slot.
  auto loadSlot(Cartridge& cartridge, Cartridge::Node node, SufamiTurbo& slot, Emulator::Game& manifest,
                uint32_t medium) -> void {
    auto answer = Emulator::platform->load(medium, "Sufami Turbo", "st", {});
    if(!answer.valid) return;
    slot.pathID = answer.pathID;
    if(auto file = Emulator::platform->open(slot.pathID, "manifest.qel", molv::vfs::file::mode::read, true)) {
      if(file->size() <= Cartridge::MaximumManifestSize) {
        manifest.load(file->readString());
        loadSlotMemories(slot, manifest.document);
      }
    }
    for(auto& map : node.find("rom/map")) cartridge.loadMap(map, slot.rom);
    for(auto& map : node.find("ram/map")) cartridge.loadMap(map, slot.ram);
  }

  auto saveSlot(SufamiTurbo& slot, molv::Markup::Node document) -> void {
    Emulator::Game::Memory record{document["game/board/memory(type=RAM,content=Save)"]};
    // Only RAM that the manifest calls non-volatile and that was really allocated is written.
    if(!record.type.size() || !record.nonVolatile || !slot.ram.size()) return;
    // The smaller size wins, so the write never reads past the buffer: a record of 2048 bytes
    // against 8192 bytes of RAM writes 2048.
    uint32_t size = uint32_t(record.size < slot.ram.size() ? record.size : slot.ram.size());
    cartridge.saveFile(slot.pathID, record.name(), slot.ram.data(), size);
  }
}

auto Cartridge::loadSufamiTurboA(Node node) -> void {
  // Set before the host is asked, so it stays set for an empty slot too; the tests in saveSlot
  // then decide whether there is anything to write.
  has.SufamiTurboSlotA = true;
  loadSlot(*this, node, sufamiturboA, slotSufamiTurboA, Emulator::Medium::SufamiTurboA);
}

auto Cartridge::loadSufamiTurboB(Node node) -> void {
  has.SufamiTurboSlotB = true;
  loadSlot(*this, node, sufamiturboB, slotSufamiTurboB, Emulator::Medium::SufamiTurboB);
}

auto Cartridge::saveCartridgeSufamiTurboA(Node document) -> void { saveSlot(sufamiturboA, document); }
auto Cartridge::saveCartridgeSufamiTurboB(Node document) -> void { saveSlot(sufamiturboB, document); }

}
