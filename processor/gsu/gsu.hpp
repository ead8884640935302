#pragma once

// The Super FX's instruction core: sixteen 16-bit registers, the status
// register that also holds the prefix bits, the one-byte pipeline, the
// instruction cache and the two pixel caches. It knows nothing of buses,
// clocks or threads: every access, clock and pixel goes through the virtual
// operations, which the chip implements. The chip's loop feeds it one opcode
// at a time through instruction().

#include <cstdint>

namespace molv {
struct serializer;
class string;
}

namespace Processor {

struct GSU {
  // A register entry: every assignment marks it modified; only the chip's
  // loop and pipe() clear the mark.
  struct Register {
    uint16_t data = 0;
    bool modified = false;

    operator uint16_t() const { return data; }
    auto operator=(uint16_t value) -> Register& {
      data = value;
      modified = true;
      return *this;
    }
    auto operator=(const Register& other) -> Register& { return *this = other.data; }
  };

  // Status register bits.
  enum : uint16_t {
    Z = 1 << 1, CY = 1 << 2, S = 1 << 3, OV = 1 << 4, G = 1 << 5, R = 1 << 6,
    ALT1 = 1 << 8, ALT2 = 1 << 9, IL = 1 << 10, IH = 1 << 11, B = 1 << 12, IRQ = 1 << 15,
  };
  // Bits that exist when the register is read or merged as a whole.
  static constexpr uint16_t SFRMask = 0x9f7e;

  struct ScreenMode {
    uint32_t ht = 0;   // height mode 0-3
    bool ron = false;  // the GSU owns the ROM bus
    bool ran = false;  // the GSU owns the RAM bus
    uint32_t md = 0;   // colour mode 0-3
  };
  struct PlotOption {
    bool obj = false;
    bool freezehigh = false;
    bool highnibble = false;
    bool dither = false;
    bool transparent = false;
  };
  struct Config {
    bool irq = false;  // STOP raises no interrupt
    bool ms0 = false;  // fast multiply
  };
  struct PixelCache {
    uint16_t offset = 0xffff;  // pixel row (y << 5 | x >> 3)
    uint8_t bitpend = 0;       // one bit per pixel present
    uint8_t data[8] = {};      // one colour per pixel, bit 7 of the plane first
  };

  // The chip's side, in this slot order.
  virtual auto step(uint32_t clocks) -> void = 0;
  virtual auto stop() -> void = 0;
  virtual auto color(uint8_t source) -> uint8_t = 0;
  virtual auto plot(uint8_t x, uint8_t y) -> void = 0;
  virtual auto rpix(uint8_t x, uint8_t y) -> uint8_t = 0;
  virtual auto pipe() -> uint8_t = 0;
  virtual auto syncROMBuffer() -> void = 0;
  virtual auto readROMBuffer() -> uint8_t = 0;
  virtual auto syncRAMBuffer() -> void = 0;
  virtual auto readRAMBuffer(uint16_t address) -> uint8_t = 0;
  virtual auto writeRAMBuffer(uint16_t address, uint8_t data) -> void = 0;
  virtual auto flushCache() -> void = 0;
  virtual auto read(uint32_t address, uint8_t data = 0) -> uint8_t = 0;
  virtual auto write(uint32_t address, uint8_t data) -> void = 0;
  // A timeless look at the GSU's bus for the disassembler: no wait for the
  // bus, no clock, no thread switch.
  virtual auto peek(uint32_t address) -> uint8_t = 0;

  auto power() -> void;
  auto instruction(uint8_t opcode) -> void;
  auto serialize(molv::serializer& s) -> void;
  // The instruction in the pipeline as text, padded to 20 characters;
  // returns the length.
  auto disassembleOpcode(molv::string& output) -> uint32_t;

  auto resetPrefix() -> void {
    sfr &= ~(B | ALT1 | ALT2);
    sreg = dreg = 0;
  }
  auto flag(uint16_t bit) const -> bool { return sfr & bit; }
  auto setFlag(uint16_t bit, bool value) -> void { sfr = value ? uint16_t(sfr | bit) : uint16_t(sfr & ~bit); }

  Register r[16];
  uint16_t sfr = 0;
  uint8_t pipeline = 0x01;
  uint16_t ramaddr = 0;
  uint8_t pbr = 0;
  uint8_t rombr = 0;
  bool rambr = false;
  uint16_t cbr = 0;
  uint8_t scbr = 0;
  ScreenMode scmr;
  uint8_t colr = 0;
  PlotOption por;
  bool bramr = false;
  uint8_t vcr = 4;
  Config cfgr;
  bool clsr = false;
  uint32_t romcl = 0;
  uint8_t romdr = 0;
  uint32_t ramcl = 0;
  uint16_t ramar = 0;
  uint8_t ramdr = 0;
  uint32_t sreg = 0;
  uint32_t dreg = 0;

  uint8_t buffer[512] = {};  // instruction cache
  bool valid[32] = {};       // one per 16-byte line
  PixelCache pixelcache[2];

protected:
  ~GSU() = default;

private:
  auto sr() -> Register& { return r[sreg]; }
  auto dr() -> Register& { return r[dreg]; }
  auto setSZ(uint16_t result) -> void {
    setFlag(S, result & 0x8000);
    setFlag(Z, result == 0);
  }
  auto branch(bool taken) -> void;
  auto loadWord(uint16_t address) -> uint16_t;
  auto storeWord(uint16_t address, uint16_t data) -> void;
};

}
