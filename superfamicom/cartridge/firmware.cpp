// Firmware and chip memories of the programmable coprocessors: read word by
// word from the files the manifest names, written back for battery RAM.

#include <superfamicom/cartridge/cartridge.hpp>

#include <emulator/platform.hpp>

namespace SuperFamicom {

namespace {
  template<typename Word>
  auto readWords(Cartridge& cartridge, Cartridge::Node node, const char* query, Word* words, uint32_t width,
                 uint32_t count, bool required) -> Cartridge::Firmware {
    auto memory = node[query];
    if(!memory) return Cartridge::Firmware::NoMemory;
    auto found = cartridge.game.memory(memory);
    if(!found) return Cartridge::Firmware::NoMemory;
    auto file = Emulator::platform->open(Emulator::Medium::SuperFamicom, found->name(), molv::vfs::file::mode::read, required);
    if(!file) return Cartridge::Firmware::NoFile;
    // Exactly count words, whatever the file's size: reads past its end give 0.
    for(uint32_t n = 0; n < count; n++) {
      uint32_t word = 0;
      for(uint32_t byte = 0; byte < width; byte++) word |= uint32_t(file->read()) << (byte * 8);
      words[n] = Word(word);
    }
    return Cartridge::Firmware::Read;
  }
}

auto Cartridge::loadFirmware(Node node, const char* query, uint32_t* words, uint32_t width, uint32_t count,
                             bool required) -> Firmware {
  return readWords(*this, node, query, words, width, count, required);
}

auto Cartridge::loadFirmware(Node node, const char* query, uint16_t* words, uint32_t count, bool required)
  -> Firmware {
  return readWords(*this, node, query, words, 2, count, required);
}

auto Cartridge::saveChipMemory(Node node, const char* query, const molv::vector<uint8_t>& bytes) -> void {
  auto memory = node[query];
  if(!memory) return;
  auto found = game.memory(memory);
  if(!found || !found->nonVolatile) return;
  saveFile(Emulator::Medium::SuperFamicom, found->name(), bytes.data(), bytes.size());
}

}
