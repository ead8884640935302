// The Satellaview base cartridge: the MCC's registers, its memory windows
// over the program ROM, the download RAM and the pack in its slot.

#include <superfamicom/cartridge/cartridge.hpp>

#include <superfamicom/coprocessor/mcc/mcc.hpp>

namespace SuperFamicom {

auto Cartridge::loadMCC(Node node) -> void {
  has.MCC = true;
  for(auto& map : node.find("map")) loadMap(map, {&MCC::read, &mcc}, {&MCC::write, &mcc});
  auto mcu = node["mcu"];
  if(!mcu) return;
  for(auto& map : mcu.find("map")) loadMap(map, {&MCC::mcuRead, &mcc}, {&MCC::mcuWrite, &mcc});
  if(auto memory = mcu["memory(type=ROM,content=Program)"]) loadMemory(mcc.rom, memory, true);
  if(auto memory = mcu["memory(type=RAM,content=Download)"]) loadMemory(mcc.psram, memory, false);
  if(auto slot = mcu["slot(type=BSMemory)"]) loadBSMemory(slot);
}

auto Cartridge::saveMCC(Node node) -> void {
  if(auto memory = node["mcu/memory(type=RAM,content=Download)"]) saveMemory(mcc.psram, memory);
}

}
