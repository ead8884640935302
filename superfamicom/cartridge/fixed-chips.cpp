// Cartridge chips without a program of their own: each attach binds the
// chip's windows and loads its memories; each save writes its battery RAM.

#include <superfamicom/cartridge/cartridge.hpp>

#include <emulator/platform.hpp>
#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>
#include <superfamicom/coprocessor/event/event.hpp>
#include <superfamicom/coprocessor/obc1/obc1.hpp>
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>
#include <superfamicom/coprocessor/sharprtc/sharprtc.hpp>
#include <superfamicom/coprocessor/spc7110/spc7110.hpp>
#include <superfamicom/icd/icd.hpp>

namespace SuperFamicom {

namespace {

// Copies the 16 bytes in order into the vector type that saveChipMemory takes, so the file gets
// exactly the length loadClock requires to read it back.
auto clockFile(const uint8_t (&block)[16]) -> molv::vector<uint8_t> {
  molv::vector<uint8_t> bytes;
  for(auto byte : block) bytes.append(byte);
  return bytes;
}

}

// The Game Boy game in the slot is loaded by the system once the cartridge
// is in place, not here.
auto Cartridge::loadICD(Node node) -> void {
  has.GameBoySlot = true;
  has.ICD = true;
  icd.revision = uint32_t(node["revision"].natural());
  // Only the manifest's first oscillator is used. The list may be empty, and the frequency is then
  // set to 0 rather than left from an earlier load.
  icd.oscillatorFrequency = game.oscillatorList.size() ? uint32_t(game.oscillatorList[0].frequency) : 0;
  for(auto& map : node.find("map")) loadMap(map, {&ICD::readIO, &icd}, {&ICD::writeIO, &icd});
}

auto Cartridge::saveGameBoy() -> void { icd.save(); }

auto Cartridge::loadDIP(Node node) -> void {
  has.DIP = true;
  dip.value = uint8_t(Emulator::platform->dipSettings(node));
  for(auto& map : node.find("map")) loadMap(map, {&DIP::read, &dip}, {&DIP::write, &dip});
}

auto Cartridge::loadEvent(Node node) -> void {
  has.Event = true;
  // The chip object outlives a load, so the board is reset first: an identifier that equals
  // neither name below leaves None instead of the previous game's board.
  event.board = Event::None;
  auto identifier = node["identifier"].text();
  if(identifier == "Campus Challenge '92") event.board = Event::CampusChallenge92;
  if(identifier == "PowerFest '94") event.board = Event::PowerFest94;
  for(auto& map : node.find("map")) loadMap(map, {&Event::read, &event}, {&Event::write, &event});
  if(auto mcu = node["mcu"]) {
    for(auto& map : mcu.find("map")) loadMap(map, {&Event::readMCU, &event}, {&Event::writeMCU, &event});
    const char* const contents[4] = {"Program", "Level-1", "Level-2", "Level-3"};
    for(uint32_t k = 0; k < 4; k++) {
      // The position in contents is the index in event.rom: k = 1 asks for
      // "memory(type=ROM,content=Level-1)" and fills rom[1], so the order of the names matters. A
      // node the board lacks leaves its entry untouched.
      if(auto memory = mcu[molv::string{"memory(type=ROM,content=", contents[k], ")"}]) loadMemory(event.rom[k], memory, true);
    }
  }
  // The built-in competition boards carry their switches inside this node:
  // the contest length is theirs, not a value left from another game.
  if(auto switches = node["dip"]) loadDIP(switches);
}

auto Cartridge::loadSPC7110(Node node) -> void {
  has.SPC7110 = true;
  for(auto& map : node.find("map")) loadMap(map, {&SPC7110::readIO, &spc7110}, {&SPC7110::writeIO, &spc7110});
  if(auto mcu = node["mcu"]) {
    // These windows go to the chip's handlers, not straight to a memory; the two ROMs loaded below
    // get no windows of their own here.
    for(auto& map : mcu.find("map")) {
      loadMap(map, {&SPC7110::readROMWindow, &spc7110}, {&SPC7110::writeROMWindow, &spc7110});
    }
    if(auto memory = mcu["memory(type=ROM,content=Program)"]) loadMemory(spc7110.programROM, memory, true);
    if(auto memory = mcu["memory(type=ROM,content=Data)"]) loadMemory(spc7110.dataROM, memory, true);
  }
  if(auto memory = node["memory(type=RAM,content=Save)"]) {
    // Not required, since a game that was never saved has no file yet; loadMemory still sizes the
    // RAM from the manifest.
    loadMemory(spc7110.saveRAM, memory, false);
    for(auto& map : memory.find("map")) {
      loadMap(map, {&SPC7110::readRAMWindow, &spc7110}, {&SPC7110::writeRAMWindow, &spc7110});
    }
  }
}

auto Cartridge::saveSPC7110(Node node) -> void {
  if(auto memory = node["memory(type=RAM,content=Save)"]) saveMemory(spc7110.saveRAM, memory);
}

auto Cartridge::loadSDD1(Node node) -> void {
  has.SDD1 = true;
  for(auto& map : node.find("map")) loadMap(map, {&SDD1::readIO, &sdd1}, {&SDD1::writeIO, &sdd1});
  if(auto mcu = node["mcu"]) {
    for(auto& map : mcu.find("map")) loadMap(map, {&SDD1::readMCU, &sdd1}, {&SDD1::writeMCU, &sdd1});
    if(auto memory = mcu["memory(type=ROM,content=Program)"]) loadMemory(sdd1.rom, memory, true);
  }
}

auto Cartridge::loadOBC1(Node node) -> void {
  has.OBC1 = true;
  for(auto& map : node.find("map")) loadMap(map, {&OBC1::read, &obc1}, {&OBC1::write, &obc1});
  // Only the contents are loaded. A map under the memory node would be ignored, so no window bound
  // here leads straight to this RAM.
  if(auto memory = node["memory(type=RAM,content=Save)"]) loadMemory(obc1.ram, memory, false);
}

auto Cartridge::saveOBC1(Node node) -> void {
  if(auto memory = node["memory(type=RAM,content=Save)"]) saveMemory(obc1.ram, memory);
}

auto Cartridge::loadEpsonRTC(Node node) -> void {
  has.EpsonRTC = true;
  // Must come before load below: without a usable time file, the clock starts from the state set
  // here.
  epsonrtc.initialize();
  for(auto& map : node.find("map")) loadMap(map, {&EpsonRTC::read, &epsonrtc}, {&EpsonRTC::write, &epsonrtc});
  uint8_t block[16];
  if(auto memory = node["memory(type=RTC,content=Time,manufacturer=Epson)"]) {
    // loadClock zeroes the whole block before its first test, so the array needs no initializer.
    // It returns false for a volatile clock, a missing file or one under 16 bytes, and the block
    // is then ignored.
    if(loadClock(memory, block)) epsonrtc.load(block);
  }
}

auto Cartridge::saveEpsonRTC(Node node) -> void {
  if(!has.EpsonRTC) return;
  // The block is made only now, so that it carries the time of this save.
  uint8_t block[16] = {};
  epsonrtc.save(block);
  saveChipMemory(node, "memory(type=RTC,content=Time,manufacturer=Epson)", clockFile(block));
}

auto Cartridge::loadSharpRTC(Node node) -> void {
  has.SharpRTC = true;
  sharprtc.initialize();
  for(auto& map : node.find("map")) loadMap(map, {&SharpRTC::read, &sharprtc}, {&SharpRTC::write, &sharprtc});
  uint8_t block[16];
  if(auto memory = node["memory(type=RTC,content=Time,manufacturer=Sharp)"]) {
    if(loadClock(memory, block)) sharprtc.load(block);
  }
}

auto Cartridge::saveSharpRTC(Node node) -> void {
  if(!has.SharpRTC) return;
  // The block is made only now, so that it carries the time of this save.
  uint8_t block[16] = {};
  sharprtc.save(block);
  // The query must stay the same as in loadSharpRTC, or the time would go to a memory the next
  // load does not read. A clock the manifest does not mark as non-volatile is not written.
  saveChipMemory(node, "memory(type=RTC,content=Time,manufacturer=Sharp)", clockFile(block));
}

}
