/*
 * Serves an 8 KiB window over the RAM, with 1ff0-1ff4 redirected to the selected object's table
 * entry. Writes to 1ff5 and 1ff6 are stored in the RAM and also decoded into tableBase, index and
 * bitShift. Since the RAM keeps both bytes, power() rebuilds the selection from it, so its content
 * has to be in place by then.
 */
#include <superfamicom/coprocessor/obc1/obc1.hpp>

namespace SuperFamicom {

OBC1 obc1;

auto OBC1::peek(uint32_t offset, uint8_t data) -> uint8_t {
  uint32_t size = ram.size();
  if(!size) return data;
  return ram.data()[(offset & 0x1fff) % size];
}

auto OBC1::poke(uint32_t offset, uint8_t data) -> void {
  uint32_t size = ram.size();
  if(!size) return;
  ram.data()[(offset & 0x1fff) % size] = data;
}

auto OBC1::read(uint32_t address, uint8_t data) -> uint8_t {
  uint32_t offset = address & 0x1fff;
  switch(offset) {
  case 0x1ff0: case 0x1ff1: case 0x1ff2: case 0x1ff3:
    return peek(tableBase + index * 4 + (offset - 0x1ff0), data);
  case 0x1ff4:
    // Four objects share this byte, and a read returns all of it. Object 5 with base 0x1c00 reads
    // offset 0x1e01.
    return peek(tableBase + (index >> 2) + 0x200, data);
  }
  return peek(offset, data);
}

auto OBC1::write(uint32_t address, uint8_t data) -> void {
  uint32_t offset = address & 0x1fff;
  switch(offset) {
  case 0x1ff0: case 0x1ff1: case 0x1ff2: case 0x1ff3:
    return poke(tableBase + index * 4 + (offset - 0x1ff0), data);
  case 0x1ff4: {
    uint32_t at = tableBase + (index >> 2) + 0x200;
    uint8_t bits = peek(at, 0);
    // Object 5 has bitShift 2, so bits 2-3 change and its three neighbours keep theirs.
    bits = uint8_t((bits & ~(3 << bitShift)) | (data & 3) << bitShift);
    return poke(at, bits);
  }
  case 0x1ff5:
    tableBase = data & 1 ? 0x1800 : 0x1c00;
    return poke(offset, data);
  case 0x1ff6:
    index = data & 0x7f;
    bitShift = (data & 3) * 2;
    return poke(offset, data);
  }
  poke(offset, data);
}

auto OBC1::power() -> void {
  tableBase = peek(0x1ff5, 0) & 1 ? 0x1800 : 0x1c00;
  uint8_t selected = peek(0x1ff6, 0);
  index = selected & 0x7f;
  bitShift = (selected & 3) * 2;
}

auto OBC1::unload() -> void { ram.reset(); }

auto OBC1::serialize(molv::serializer& s) -> void {
  s.array(ram.data(), ram.size());
  s.integer(index).integer(tableBase).integer(bitShift);
  if(s.mode() == molv::serializer::Load) {
    // Loaded values are forced back to what write() can produce.
    index &= 0x7f;
    tableBase = tableBase == 0x1800 ? 0x1800 : 0x1c00;
    bitShift = bitShift & 6;
  }
}

}
