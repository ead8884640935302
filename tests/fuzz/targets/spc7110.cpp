// The SPC7110 from any bytes: memories of odd sizes (none included) filled
// from the input, a chip state loaded from it or not, then a stream of
// register accesses and window reads, with the thread's work run as the
// chip would run it. The tail of the input, as pixels, goes through the
// test encoder and must decode back exactly.

#include "../target.hpp"

#include <cstdlib>
#include <cstring>

#include <superfamicom-chips/spc7110-encoder.hpp>
#include <superfamicom/coprocessor/spc7110/spc7110.hpp>

namespace {

using SuperFamicom::spc7110;

auto fill(SuperFamicom::Memory& memory, uint32_t size, const uint8_t* data, size_t length) -> void {
  memory.reset();
  if(!size) return;
  memory.allocate(size, 0);
  if(!length) return;
  // The input over and over, a copy at a time: a byte at a time was most of
  // an input's time with the largest data ROM.
  for(uint32_t n = 0; n < size; n += uint32_t(length)) {
    memcpy(memory.data() + n, data, size - n < length ? size - n : length);
  }
}

auto roundTrip(const uint8_t* data, size_t size) -> void {
  if(size < 2) return;
  uint32_t mode = data[0] % 3, bits = 1u << mode;
  size_t rows = (size - 1) / 8;
  if(rows > 64) rows = 64;
  if(!rows) return;
  spc7110_test::Encoder encoder(mode);
  for(size_t r = 0; r < rows; r++) {
    uint8_t pixels[8];
    for(uint32_t p = 0; p < 8; p++) pixels[p] = uint8_t(data[1 + r * 8 + p] & ((1u << bits) - 1));
    encoder.row(pixels);
  }
  auto stream = encoder.finish();
  spc7110.dataROM.reset();
  spc7110.dataROM.allocate(uint32_t(stream.size()), 0);
  for(size_t n = 0; n < stream.size(); n++) spc7110.dataROM.data()[n] = stream[n];
  spc7110.r[0x34] = 3;
  auto& decompressor = spc7110.decompressor;
  decompressor.initialize(mode, 0);
  for(size_t r = 0; r < rows; r++) {
    decompressor.decode();
    for(uint32_t p = 0; p < 8; p++) {
      uint32_t value = uint32_t(decompressor.pixelHistory >> ((7 - p) * bits)) & ((1u << bits) - 1);
      if(value != (data[1 + r * 8 + p] & ((1u << bits) - 1))) abort();
    }
  }
}

}

TARQUIL_FUZZ_TARGET("spc7110") {
  if(size < 4) return;
  uint8_t control = data[0];
  const uint32_t dataSizes[4] = {0, 0x1000, 0x10001, 0x123457};
  fill(spc7110.dataROM, dataSizes[control & 3], data, size);
  fill(spc7110.programROM, control & 4 ? 0x8000 : 0, data, size);
  fill(spc7110.saveRAM, control & 8 ? 0x1800 : 0, data, size);
  spc7110.power();
  // Nothing of the input before: the chip keeps its decoder and tile buffer
  // over a power cycle.
  spc7110.decompressor.initialize(0, 0);
  spc7110.tileOffset = 0;
  size_t at = 1;
  if(control & 0x80) {
    molv::serializer sizing;
    spc7110.serialize(sizing);
    molv::serializer saving(sizing.size());
    spc7110.serialize(saving);
    std::vector<uint8_t> state(saving.data(), saving.data() + saving.size());
    for(size_t n = 12; n < state.size() && at < size; n++) state[n] = data[at++];
    molv::serializer loading(state.data(), uint32_t(state.size()));
    spc7110.serialize(loading);
  }
  // Far behind the S-CPU: the work runs here without handing over.
  spc7110.clock = -(int64_t(1) << 60);

  for(uint32_t count = 0; at + 2 <= size && count < 2048; at += 2, count++) {
    uint8_t op = data[at], value = data[at + 1];
    uint32_t n = op & 0x3f;
    // Skip counts are kept short, so that an input stays quick.
    if(n == 0x06) value &= 0x0f;
    switch(op >> 6) {
    case 0: spc7110.readIO(op & 1 ? 0x500000 : 0x4800 + n, value); break;
    case 1: spc7110.writeIO(0x804800 + n, value); break;
    case 2: spc7110.readROMWindow(uint32_t(value) << 16 | n << 10 | value, value); break;
    case 3:
      spc7110.writeRAMWindow(uint32_t(value) << 8 | n, value);
      spc7110.readRAMWindow(uint32_t(n) << 8 | value, value);
      break;
    }
    if(spc7110.transferPending) spc7110.transferPending = false, spc7110.startTransfer();
    if(spc7110.multiplyPending) spc7110.multiplyPending = false, spc7110.multiply();
    if(spc7110.dividePending) spc7110.dividePending = false, spc7110.divide();
    if(spc7110.tileOffset >= 8 * spc7110.decompressor.bitsPerPixel) abort();
  }
  if(control & 0x40) roundTrip(data + 1, size - 1);
  spc7110.unload();
}
