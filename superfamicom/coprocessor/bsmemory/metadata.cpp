// The flash pack's identity, erase counters and lock bits: what an image of
// the array cannot hold, kept in "metadata.qel" beside the pack.

#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>

#include <emulator/platform.hpp>
#include <molv/markup.hpp>
#include <superfamicom/system/random.hpp>

namespace SuperFamicom {

auto BSMemory::load() -> bool {
  if(isROM) return true;
  uint32_t size = memory.size();
  if(size != 0x100000 && size != 0x200000 && size != 0x400000) {
    memory.reset();
    return false;
  }

  vendorID = 0x00b0;
  deviceID = size == 0x100000 ? 0x66a8 : 0x6688;
  serialNumber = 0x000123456789;
  for(auto& page : pageBuffer) {
    for(auto& byte : page) byte = uint8_t(random.random());
  }
  for(auto& entry : blocks) {
    entry.eraseCount = 1;
    entry.lockBit = true;
  }

  metadataRefused = false;
  auto file = Emulator::platform->open(pathID, "metadata.qel", molv::vfs::file::mode::read, false);
  if(!file) return true;
  // Anything this large is not the pack's file: its records keep their
  // defaults, and the file is left as it is.
  if(file->size() > MaximumMetadataSize) {
    metadataRefused = true;
    Emulator::platform->notify("metadata.qel is too large to be a BS Memory metadata file; it is not used");
    return true;
  }
  applyMetadata(file->readString());
  return true;
}

auto BSMemory::applyMetadata(const molv::string& text) -> void {
  auto document = molv::qel::unserialize(text, "");
  if(auto node = document["flash/vendor"]) vendorID = uint16_t(node.natural());
  if(auto node = document["flash/device"]) deviceID = uint16_t(node.natural());
  if(auto node = document["flash/serial"]) serialNumber = uint64_t(node.natural()) & 0xffff'ffff'ffffull;
  for(uint32_t n = 0; n < blockCount(); n++) {
    auto node = document[molv::string{"flash/block(id=", n, ")"}];
    if(!node) continue;
    if(auto erased = node["erased"]) blocks[n].eraseCount = uint32_t(erased.natural());
    if(auto locked = node["locked"]) blocks[n].lockBit = locked.boolean();
  }
}

auto BSMemory::metadata() const -> molv::string {
  molv::string text;
  text.append("flash\n");
  text.append("  vendor: 0x", molv::hex(vendorID, 4), "\n");
  text.append("  device: 0x", molv::hex(deviceID, 4), "\n");
  text.append("  serial: 0x", molv::hex(serialNumber, 12), "\n");
  for(uint32_t n = 0; n < blockCount(); n++) {
    text.append("  block\n");
    text.append("    id: ", n, "\n");
    text.append("    erased: ", blocks[n].eraseCount, "\n");
    text.append("    locked: ", blocks[n].lockBit ? "true" : "false", "\n");
  }
  return text;
}

auto BSMemory::unload() -> void {
  // Without an array there are no records to keep, and an old file stays.
  if(!isROM && memory.size() && !metadataRefused) {
    if(auto file = Emulator::platform->open(pathID, "metadata.qel", molv::vfs::file::mode::write, false)) {
      auto text = metadata();
      for(uint32_t n = 0; n < text.size(); n++) file->write(uint8_t(text[n]));
      file->flush();
    }
  }
  memory.reset();
}

}
