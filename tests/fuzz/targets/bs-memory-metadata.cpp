// A BS Memory pack's metadata file from outside: the pack loads with it,
// answers the commands that report its records, and writes them back.

#include "../target.hpp"

#include <cstdlib>

#include <emulator/platform.hpp>
#include <molv/vfs/memory-file.hpp>
#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>

namespace {
  struct Pack : Emulator::Platform {
    auto open(uint32_t, const molv::string& name, molv::vfs::file::mode mode, bool)
      -> molv::shared_pointer<molv::vfs::file> override {
      if(name != "metadata.qel") return {};
      // Written back into a throwaway block as large as any metadata file.
      if(mode == molv::vfs::file::mode::write) return molv::vfs::memory::file::open(written, sizeof written);
      return molv::vfs::memory::file::open(data, size);
    }
    const uint8_t* data = nullptr;
    size_t size = 0;
    uint8_t written[0x4000] = {};
  };
}

TARQUIL_FUZZ_TARGET("bs-memory-metadata") {
  static Pack pack;
  auto& memory = SuperFamicom::bsmemory;
  pack.data = data, pack.size = size;
  auto saved = Emulator::platform;
  Emulator::platform = &pack;
  memory.memory.allocate(0x100000, 0xff);
  memory.isROM = 0;
  if(!memory.load()) abort();
  memory.power();
  // The device information and erase counters, then a program into each block.
  for(uint8_t byte : {0x38, 0xd0, 0x99, 0xd0, 0x97, 0xd0}) memory.write(0, byte);
  for(uint32_t block = 0; block < 16; block++) memory.write(block << 16, 0x40), memory.write(block << 16, 0x00);
  memory.unload();
  if(memory.size()) abort();
  Emulator::platform = saved;
}
