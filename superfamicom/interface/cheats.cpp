// Installing cheat codes: codes that left the list give their saved byte
// back, codes that joined it save the byte they replace and write theirs.
// The frame event rewrites every applied code after each frame.

#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/icd/icd.hpp>
#include <superfamicom/interface/interface.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/system/host-access.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

namespace {
  auto find(const Emulator::Cheat& list, const Emulator::Cheat::Code& code) -> const Emulator::Cheat::Code* {
    for(auto& entry : list) {
      if(entry == code) return &entry;
    }
    return nullptr;
  }
}

auto Interface::cheats(const molv::vector<molv::string>& codes) -> void {
  // Codes reach memory only through the loaded game's bus map; a Super Game
  // Boy cartridge's codes patch the Game Boy's reads instead.
  if(!system.loaded) return;
  if(cartridge.has.ICD) return icd.cheats.assign(codes);

  HostAccess access;
  Memory::romWritable = true;

  Emulator::Cheat next;
  next.assign(codes);
  for(auto& code : cheat) {
    if(!find(next, code) && code.enable) bus.write(code.address, uint8_t(code.restore));
  }
  for(auto& code : next) {
    if(auto* previous = find(cheat, code)) {
      code.enable = previous->enable;
      code.restore = previous->restore;
      continue;
    }
    code.restore = bus.read(code.address, 0);
    code.enable = !code.compare || *code.compare == code.restore;
    if(code.enable) bus.write(code.address, uint8_t(code.data));
  }
  cheat = std::move(next);

  Memory::romWritable = false;
}

}
