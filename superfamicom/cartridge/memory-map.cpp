#include <superfamicom/cartridge/cartridge.hpp>

#include <emulator/platform.hpp>

namespace SuperFamicom {

namespace {
  // Volatile RAM and clocks start blank every power-on: they have no file.
  auto hasFile(const Emulator::Game::Memory& memory) -> bool {
    if(memory.type == "RAM" || memory.type == "RTC") return memory.nonVolatile;
    return true;
  }

  // A window attribute as the bus takes it: the low 32 bits of the number.
  auto number(const Cartridge::Node& map, const char* name) -> uint32_t {
    return uint32_t(map[name].natural());
  }
}

auto Cartridge::loadCartridge(Node document) -> bool {
  board = document["board"];
  if(!board) board = loadBoard(game.board);

  if(information.region == "Auto") information.region = resolveRegion(game.region);

  if(auto node = board["memory(type=ROM,content=Program)"]) loadROM(node);
  if(auto node = board["memory(type=ROM,content=Expansion)"]) loadROM(node);
  if(auto node = board["memory(type=RAM,content=Save)"]) loadRAM(node);
  if(auto node = board["processor(identifier=ICD)"]) loadICD(node);
  if(auto node = board["processor(identifier=MCC)"]) loadMCC(node);
  if(auto node = board["slot(type=BSMemory)"]) loadBSMemory(node);
  if(auto node = board["slot(type=SufamiTurbo)[0]"]) loadSufamiTurboA(node);
  if(auto node = board["slot(type=SufamiTurbo)[1]"]) loadSufamiTurboB(node);
  if(auto node = board["dip"]) loadDIP(node);
  if(auto node = board["processor(architecture=uPD78214)"]) loadEvent(node);
  if(auto node = board["processor(architecture=W65C816S)"]) loadSA1(node);
  if(auto node = board["processor(architecture=GSU)"]) loadSuperFX(node);
  if(auto node = board["processor(architecture=ARM6)"]) loadArmDSP(node);
  if(auto node = board["processor(architecture=HG51BS169)"]) loadHitachiDSP(node);
  if(auto node = board["processor(architecture=uPD7725)"]) loaduPD7725(node);
  if(auto node = board["processor(architecture=uPD96050)"]) loaduPD96050(node);
  if(auto node = board["rtc(manufacturer=Epson)"]) loadEpsonRTC(node);
  if(auto node = board["rtc(manufacturer=Sharp)"]) loadSharpRTC(node);
  if(auto node = board["processor(identifier=SPC7110)"]) loadSPC7110(node);
  if(auto node = board["processor(identifier=SDD1)"]) loadSDD1(node);
  if(auto node = board["processor(identifier=OBC1)"]) loadOBC1(node);

  // The streaming chip is known only by its data file in the game's folder.
  if(Emulator::platform->open(information.pathID, "rvx1/data.rom", molv::vfs::file::mode::read, false)) loadRVX1();

  return !failed;
}

auto Cartridge::loadROM(Node node) -> void {
  loadMemory(rom, node, true);
  for(auto& map : node.find("map")) loadMap(map, rom);
}

auto Cartridge::loadRAM(Node node) -> void {
  loadMemory(ram, node, false);
  for(auto& map : node.find("map")) loadMap(map, ram);
}

auto Cartridge::loadMemory(Memory& memory, Node node, bool required) -> void {
  auto found = game.memory(node);
  if(!found) return;
  auto& record = *found;
  // A manifest from a user's folder may state any size; none of the
  // console's memories can exceed its address space.
  if(record.size > Memory::MaximumSize) {
    memory.reset();
    return fail({"The manifest's ", record.name(), " of ", record.size, " bytes is larger than the console can address"});
  }
  memory.allocate(uint32_t(record.size), 0xff);
  if(!hasFile(record)) return;

  auto file = Emulator::platform->open(information.pathID, record.name(), molv::vfs::file::mode::read, required);
  if(!file) return;
  uint64_t count = memory.size();
  if(file->size() < count) count = uint64_t(file->size());
  file->readBytes(memory.data(), count);
}

auto Cartridge::saveMemory(Memory& memory, Node node) -> void {
  auto found = game.memory(node);
  if(!found || !hasFile(*found)) return;
  // Nothing loaded (the game is gone): writing would empty the old file.
  if(!memory.size()) return;
  saveFile(information.pathID, found->name(), memory.data(), memory.size());
}

// Every save of the cartridge's memories comes here, so each is checked.
auto Cartridge::saveFile(uint32_t pathID, const molv::string& name, const uint8_t* data, uint32_t size) -> void {
  auto file = Emulator::platform->open(pathID, name, molv::vfs::file::mode::write, false);
  if(!file) return Emulator::platform->notify({"Could not write ", name});
  for(uint32_t offset = 0; offset < size; offset++) file->write(data[offset]);
  file->flush();
  if(file->failed()) Emulator::platform->notify({"Could not write all of ", name});
}

auto Cartridge::loadClock(Node node, uint8_t (&block)[16]) -> bool {
  for(auto& byte : block) byte = 0;
  auto found = game.memory(node);
  if(!found || !hasFile(*found)) return false;
  auto file = Emulator::platform->open(Emulator::Medium::SuperFamicom, found->name(), molv::vfs::file::mode::read, false);
  // A cut-off block would set the clock from zeros: start it from reset instead.
  if(!file || file->size() < sizeof(block)) return false;
  for(auto& byte : block) byte = file->read();
  return true;
}

auto Cartridge::mapMemory(Node node, uint32_t memorySize, const Bus::Reader& reader, const Bus::Writer& writer,
                          const Bus::Plain& plain) -> void {
  auto size = node["size"].natural();
  // A window larger than its memory mirrors into the memory instead.
  if(!size || size > memorySize) size = memorySize;
  // Nothing behind the window (a damaged or cut-off game): it stays unmapped.
  if(!size) return;
  map(reader, writer, node["address"].text(), uint32_t(size), number(node, "base"), number(node, "mask"), plain);
}

auto Cartridge::loadMap(Node node, const Bus::Reader& reader, const Bus::Writer& writer) -> void {
  map(reader, writer, node["address"].text(), number(node, "size"), number(node, "base"), number(node, "mask"));
}

auto Cartridge::map(const Bus::Reader& reader, const Bus::Writer& writer, const molv::string& address,
                    uint32_t size, uint32_t base, uint32_t mask, const Bus::Plain& plain) -> void {
  if(!address.size()) return;
  if(bus.map(reader, writer, address, size, base, mask, plain)) windows.append(address);
}

auto Cartridge::unmapAll() -> void {
  for(auto& address : windows) bus.unmap(address);
  windows.reset();
}

}
