#include <emulator/cheat.hpp>

namespace Emulator {

auto CheatCode::operator==(const CheatCode& other) const -> bool {
  if(address != other.address || data != other.data) return false;
  if((bool)compare != (bool)other.compare) return false;
  return !compare || *compare == *other.compare;
}

auto Cheat::assign(const molv::vector<molv::string>& list) -> void {
  reset();
  for(auto& text : list) {
    for(auto& piece : text.split("+")) {
      molv::string fields = piece;
      fields.replace("=", "/").replace("?", "/");
      auto part = fields.split("/");
      if(part.size() != 2 && part.size() != 3) continue;

      // Read in full width first, so that an address beyond 24 bits is seen
      // before the 32-bit cut could fold it back into range.
      auto address = molv::hexToNatural(part[0]);
      if(address > MaximumAddress) continue;

      Code code;
      code.address = (uint32_t)address;
      code.data = (uint32_t)molv::hexToNatural(part.last());
      if(part.size() == 3) code.compare = (uint32_t)molv::hexToNatural(part[1]);
      append(code);
    }
  }
}

}
