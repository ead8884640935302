// A BS Memory pack's metadata file from outside: the pack loads with it,
// answers the commands that report its records, and writes them back.

#include "../console.hpp"
#include "../target.hpp"

#include <cstdlib>

#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>

// The console's host serves the file and takes the one written back.
TARQUIL_FUZZ_TARGET("bs-memory-metadata") {
  auto& host = Fuzz::Console::instance().host;
  auto& memory = SuperFamicom::bsmemory;
  const Headless::Host::FileName metadata{Emulator::Medium::BSMemory, "metadata.qel"};
  host.files[metadata] = Fuzz::Bytes(data, data + size);
  host.refuseWrites = false;
  auto pathID = memory.pathID;
  memory.pathID = Emulator::Medium::BSMemory;
  memory.memory.allocate(0x100000, 0xff);
  memory.isROM = 0;
  if(!memory.load()) abort();
  memory.power();
  // The device information and erase counters, then a program into each block.
  for(uint8_t byte : {0x38, 0xd0, 0x99, 0xd0, 0x97, 0xd0}) memory.write(0, byte);
  for(uint32_t block = 0; block < 16; block++) memory.write(block << 16, 0x40), memory.write(block << 16, 0x00);
  memory.unload();
  if(memory.size()) abort();
  memory.pathID = pathID;
  host.refuseWrites = true;
  host.files.erase(metadata);
  host.forget();
}
