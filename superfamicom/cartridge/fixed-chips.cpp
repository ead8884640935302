// Cartridge chips without a program of their own: each attach binds the
// chip's windows and loads its memories; each save writes its battery RAM.

#include <superfamicom/cartridge/cartridge.hpp>

#include <emulator/platform.hpp>
#include <superfamicom/coprocessor/event/event.hpp>
#include <superfamicom/coprocessor/obc1/obc1.hpp>
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>
#include <superfamicom/coprocessor/sharprtc/sharprtc.hpp>
#include <superfamicom/icd/icd.hpp>

namespace SuperFamicom {

// The Game Boy game in the slot is loaded by the system once the cartridge
// is in place, not here.
auto Cartridge::loadICD(Node node) -> void {
  has.GameBoySlot = true;
  has.ICD = true;
  icd.revision = uint32_t(node["revision"].natural());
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
  event.board = Event::None;
  auto identifier = node["identifier"].text();
  if(identifier == "Campus Challenge '92") event.board = Event::CampusChallenge92;
  if(identifier == "PowerFest '94") event.board = Event::PowerFest94;
  for(auto& map : node.find("map")) loadMap(map, {&Event::read, &event}, {&Event::write, &event});
  if(auto mcu = node["mcu"]) {
    for(auto& map : mcu.find("map")) loadMap(map, {&Event::readMCU, &event}, {&Event::writeMCU, &event});
    const char* const contents[4] = {"Program", "Level-1", "Level-2", "Level-3"};
    for(uint32_t k = 0; k < 4; k++) {
      if(auto memory = mcu[molv::string{"memory(type=ROM,content=", contents[k], ")"}]) loadMemory(event.rom[k], memory, true);
    }
  }
  // The built-in competition boards carry their switches inside this node:
  // the contest length is theirs, not a value left from another game.
  if(auto switches = node["dip"]) loadDIP(switches);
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
  if(auto memory = node["memory(type=RAM,content=Save)"]) loadMemory(obc1.ram, memory, false);
}

auto Cartridge::saveOBC1(Node node) -> void {
  if(auto memory = node["memory(type=RAM,content=Save)"]) saveMemory(obc1.ram, memory);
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
  molv::vector<uint8_t> bytes;
  for(auto byte : block) bytes.append(byte);
  saveChipMemory(node, "memory(type=RTC,content=Time,manufacturer=Sharp)", bytes);
}

}
