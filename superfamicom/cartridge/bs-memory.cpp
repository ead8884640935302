// The BS Memory slot: asks the host for the pack, reads the pack's own
// manifest and image, and maps the pack's windows; the save writes a flash
// pack's array back to its image.

#include <superfamicom/cartridge/cartridge.hpp>

#include <emulator/platform.hpp>
#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>

namespace SuperFamicom {

namespace {
  // The pack's image, exactly the manifest's size of it; a mask ROM pack
  // says "ROM", a flash pack "Flash".
  auto loadPackImage(molv::Markup::Node document) -> void {
    Emulator::Game::Memory record{document["game/board/memory(content=Program)"]};
    if(!record.type.size()) return;
    bsmemory.isROM = record.type == "ROM";
    if(record.size > Memory::MaximumSize) return;
    bsmemory.memory.allocate(uint32_t(record.size), 0xff);
    auto file = Emulator::platform->open(bsmemory.pathID, record.name(), molv::vfs::file::mode::read, true);
    if(!file) return;
    uint8_t* data = bsmemory.memory.data();
    for(uint32_t n = 0; n < bsmemory.memory.size(); n++) data[n] = file->read();
  }

  auto loadPackManifest(Emulator::Game& manifest) -> bool {
    auto file = Emulator::platform->open(bsmemory.pathID, "manifest.qel", molv::vfs::file::mode::read, true);
    if(!file || file->size() > Cartridge::MaximumManifestSize) return false;
    manifest.load(file->readString());
    loadPackImage(manifest.document);
    return true;
  }
}

auto Cartridge::loadBSMemory(Node node) -> void {
  has.BSMemorySlot = true;
  // Every load starts from an empty slot: nothing of an earlier pack stays.
  bsmemory.memory.reset();
  bsmemory.isROM = 1;
  auto answer = Emulator::platform->load(Emulator::Medium::BSMemory, "BS Memory", "bs", {});
  if(!answer.valid) return;
  bsmemory.pathID = answer.pathID;
  loadPackManifest(slotBSMemory);
  for(auto& map : node.find("map")) loadMap(map, bsmemory);
}

auto Cartridge::saveCartridgeBSMemory(Node document) -> void {
  Emulator::Game::Memory record{document["game/board/memory(type=Flash,content=Program)"]};
  // A pack that is not there (or was refused) would empty its image.
  if(!record.type.size() || !bsmemory.size()) return;
  uint32_t size = uint32_t(record.size < bsmemory.size() ? record.size : bsmemory.size());
  saveFile(bsmemory.pathID, record.name(), bsmemory.data(), size);
}

}
