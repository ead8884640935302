/*
 * Puts the HG51B core on the cartridge bus and runs it as a scheduler thread. Each pass of main
 * does one kind of work by fixed priority, and step turns the clocks it is given into scheduler
 * time, handing control to the S-CPU when its turn comes. The S-CPU steers the chip through
 * writeIO, which only records requests for page loads, DMA or a program start; main acts on them
 * later. While such bus work is pending, busy makes readROM withhold the ROM from the S-CPU.
 */
#include <superfamicom/coprocessor/hitachidsp/hitachidsp.hpp>

#include <cmath>

#include <molv/serializer.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

HitachiDSP hitachidsp;

auto HitachiDSP::builtinDataROM(uint32_t (&words)[1024]) -> void {
  const double pi = 3.14159265358979323846;
  auto clamp = [](double value) -> uint32_t {
    if(value >= 16777215.0) return 0xffffff;
    return value <= 0 ? 0 : uint32_t(value);
  };
  // The tables hold 24-bit fixed-point words, rounded down. Entry 0 would divide by zero and takes
  // the largest word instead; entry 2 is 0x400000.
  for(uint32_t x = 0; x < 256; x++) words[x] = x ? 0x800000 / x : 0xffffff;
  for(uint32_t x = 0; x < 256; x++) words[256 + x] = clamp(std::sqrt(double(x)) * 1048576.0);
  for(uint32_t x = 0; x < 128; x++) {
    words[512 + x] = clamp(std::sin(x * pi / 256) * 16777216.0);
    words[640 + x] = clamp(std::asin(x / 128.0) / (pi / 2) * 8388608.0);
    // The tangent at entry 64 is exactly 1, but a floating-point result just short of it would be
    // cut to 0x00ffff, so the word is given outright.
    words[768 + x] = x == 64 ? 0x010000 : clamp(std::tan(x * pi / 256) * 65536.0);
    words[896 + x] = x ? clamp(std::cos(x * pi / 256) * 16777216.0) : 0xffffff;
  }
}

auto HitachiDSP::Enter() -> void {
  for(;;) {
    scheduler.synchronize();
    hitachidsp.main();
  }
}

// The order of the tests is the rule here. A lock stops everything and a suspension holds back
// pending work. Page loads and DMA come before the halted test because writeIO requests them only
// while the chip is halted; tested later, they would never run.
auto HitachiDSP::main() -> void {
  if(locked) return step(1);
  if(suspend.enabled) return serviceSuspend();
  if(cache.loadRequest) return (void)loadCachePage();
  if(transfer.enabled) return runTransfer();
  if(halted) return step(1);
  executeInstruction();
}

auto HitachiDSP::step(uint32_t clocks) -> void {
  HG51B::step(clocks);
  // Multiplying by the reference frequency lets threads of different rates be compared; at zero or
  // above it is the S-CPU's turn.
  clock += int64_t(clocks) * scheduler.reference->frequency;
  if(clock >= 0) Scheduler::resumeCPU();
}

auto HitachiDSP::isROM(uint32_t address) -> bool {
  return (address & 0x408000) == 0x008000 || (address & 0xc00000) == 0xc00000;
}

auto HitachiDSP::isRAM(uint32_t address) -> bool {
  // Without Mapping the RAM is at 70-77:0000-7fff; with it, at 30-3f and b0-bf:6000-7fff.
  if(!Mapping) return (address & 0xf88000) == 0x700000;
  return (address & 0x70e000) == 0x306000;
}

namespace {
  auto isDataRAM(uint32_t a, bool mapping) -> bool {
    // Covers 6000-6bff and 7000-7bff in banks 00-3f and 80-bf; the last 1 KiB of each 4 KiB
    // belongs to isIO. With mapping set, banks 30-3f and b0-bf are left to the cartridge RAM.
    if((a & 0x40e000) != 0x006000 || (a & 0x0c00) == 0x0c00) return false;
    return !mapping || (a & 0x300000) != 0x300000;
  }
  auto isIO(uint32_t a, bool mapping) -> bool {
    if((a & 0x40ec00) != 0x006c00) return false;
    return !mapping || (a & 0x300000) != 0x300000;
  }
}

auto HitachiDSP::read(uint32_t a) -> uint8_t {
  if(isROM(a)) return readROM(Mapping ? a & 0x3fffff : (a & 0x7fff) | (a >> 1 & 0x1f8000), 0);
  // With Mapping each bank adds an 8 KiB page, so 31:6000 is RAM offset 2000. Without it each bank
  // adds 32 KiB, so 71:0000 is offset 8000.
  if(isRAM(a)) return readRAM(Mapping ? (a & 0x1fff) | (a >> 3 & 0x1e000) : (a & 0x7fff) | (a >> 1 & 0x38000), 0);
  if(isDataRAM(a, Mapping)) return readDRAM(a & 0xfff, 0);
  if(isIO(a, Mapping)) return readIO(a & 0x3ff, 0);
  return 0;
}

auto HitachiDSP::write(uint32_t a, uint8_t data) -> void {
  if(isROM(a)) return;
  if(isRAM(a)) return writeRAM(Mapping ? (a & 0x1fff) | (a >> 3 & 0x1e000) : (a & 0x7fff) | (a >> 1 & 0x38000), data);
  if(isDataRAM(a, Mapping)) return writeDRAM(a & 0xfff, data);
  if(isIO(a, Mapping)) return writeIO(a & 0x3ff, data);
}

auto HitachiDSP::halt() -> void {
  halted = true;
  if(!interruptDisable) {
    interruptRequest = true;
    cpu.irq = true;
  }
}

auto HitachiDSP::busy() const -> bool {
  return cache.loadRequest || transfer.enabled || bus.pendingCycles;
}

auto HitachiDSP::status() const -> uint8_t {
  bool isBusy = busy();
  // A halted, idle chip with its interrupt raised reads 02, a running one with no bus work 40, and
  // a halted one in the middle of DMA c0.
  return suspend.enabled << 0 | interruptRequest << 1 | (isBusy || !halted) << 6 | isBusy << 7;
}

// While the chip holds the bus the S-CPU sees its vectors from the chip.
auto HitachiDSP::readROM(uint32_t address, uint8_t data) -> uint8_t {
  // Only other threads are held off, since the chip's own reads come through here while it is
  // busy. With Mapping, ROM offset ffea turns into register 7f6a, which is vectors[10].
  if(lomvar_active() != thread && busy()) {
    if((address & 0xbfffc0) == (Mapping ? 0x00ffc0u : 0x007fc0u)) return readIO(0x7f40 | (address & 0x3f), data);
    return data;
  }
  if(!rom.size()) return data;
  return rom.read(SuperFamicom::Bus::mirror(address, rom.size()), data);
}

auto HitachiDSP::writeROM(uint32_t, uint8_t) -> void {}

auto HitachiDSP::readRAM(uint32_t address, uint8_t data) -> uint8_t {
  if(!ram.size()) return 0;
  return ram.read(SuperFamicom::Bus::mirror(address, ram.size()), data);
}

auto HitachiDSP::writeRAM(uint32_t address, uint8_t data) -> void {
  if(!ram.size()) return;
  ram.write(SuperFamicom::Bus::mirror(address, ram.size()), data);
}

auto HitachiDSP::readDRAM(uint32_t address, uint8_t data) -> uint8_t {
  uint32_t x = address & 0xfff;
  return x >= 0xc00 ? data : dataRAM[x];
}

auto HitachiDSP::writeDRAM(uint32_t address, uint8_t data) -> void {
  uint32_t x = address & 0xfff;
  if(x < 0xc00) dataRAM[x] = data;
}

auto HitachiDSP::readIO(uint32_t address, uint8_t) -> uint8_t {
  // Only the low ten bits count, so 6c00-6fff and 7c00-7fff reach the same registers.
  uint32_t r = 0x7c00 | (address & 0x3ff);
  auto byte = [](uint32_t value, uint32_t n) -> uint8_t { return uint8_t(value >> n * 8); };
  switch(r) {
  case 0x7f40: case 0x7f41: case 0x7f42: return byte(transfer.source, r - 0x7f40);
  case 0x7f43: case 0x7f44: return byte(transfer.length, r - 0x7f43);
  case 0x7f45: case 0x7f46: case 0x7f47: return byte(transfer.target, r - 0x7f45);
  case 0x7f48: return cache.current;
  case 0x7f49: case 0x7f4a: case 0x7f4b: return byte(cache.base, r - 0x7f49);
  case 0x7f4c: return (cache.locked[0] ? 1 : 0) | (cache.locked[1] ? 2 : 0);
  case 0x7f4d: return uint8_t(cache.startBank);
  case 0x7f4e: return uint8_t(cache.startBank >> 8);
  case 0x7f4f: return cache.startCounter;
  case 0x7f50: return waitStates.ram | waitStates.rom << 4;
  case 0x7f51: return interruptDisable;
  case 0x7f52: return romConfig;
  case 0x7f58: case 0x7f5a: return 0;
  }
  if(r >= 0x7f53 && r <= 0x7f5f) return status();
  if(r >= 0x7f60 && r <= 0x7f7f) return vectors[r & 0x1f];
  if((r >= 0x7f80 && r <= 0x7faf) || (r >= 0x7fc0 && r <= 0x7fef)) {
    // Each register takes three bytes, low byte first: 7f85 gives x = 5, the top byte of register
    // 1. The range from 7fc0 repeats the one from 7f80.
    uint32_t x = r & 0x3f;
    return byte(generalRegisters[x / 3], x % 3);
  }
  return 0;
}

auto HitachiDSP::writeIO(uint32_t address, uint8_t data) -> void {
  uint32_t r = 0x7c00 | (address & 0x3ff);
  auto setByte = [&](auto& field, uint32_t n) {
    field = decltype(+field)((field & ~(0xffu << n * 8)) | uint32_t(data) << n * 8);
  };
  switch(r) {
  case 0x7f40: case 0x7f41: case 0x7f42: return setByte(transfer.source, r - 0x7f40);
  case 0x7f43: case 0x7f44: return setByte(transfer.length, r - 0x7f43);
  case 0x7f45: case 0x7f46: return setByte(transfer.target, r - 0x7f45);
  // The top byte of the target also starts the DMA, so source, length and the two lower bytes must
  // be written first. While a program runs, the byte is stored but nothing starts.
  case 0x7f47:
    setByte(transfer.target, 2);
    if(halted) transfer.enabled = true;
    return;
  case 0x7f48:
    cache.current = data & 1;
    if(halted) cache.loadRequest = true;
    return;
  case 0x7f49: case 0x7f4a: case 0x7f4b: return setByte(cache.base, r - 0x7f49);
  case 0x7f4c:
    cache.locked[0] = data & 1;
    cache.locked[1] = data >> 1 & 1;
    return;
  case 0x7f4d: cache.startBank = (cache.startBank & 0x7f00) | data; return;
  case 0x7f4e: cache.startBank = (cache.startBank & 0x00ff) | (data & 0x7f) << 8; return;
  case 0x7f4f:
    cache.startCounter = data;
    // Writing the counter starts the program, so the bank registers have to be set before it. A
    // program already running keeps its place.
    if(halted) {
      halted = false;
      programBank = cache.startBank;
      programCounter = data;
    }
    return;
  case 0x7f50:
    waitStates.ram = data & 7;
    waitStates.rom = data >> 4 & 7;
    return;
  case 0x7f51:
    interruptDisable = data & 1;
    // Disabling the interrupt also withdraws one already raised and lowers the S-CPU's line.
    if(interruptDisable) {
      interruptRequest = false;
      cpu.irq = false;
    }
    return;
  case 0x7f52: romConfig = data & 1; return;
  case 0x7f53: locked = false; halted = true; return;
  case 0x7f55: suspend = {true, 0}; return;
  case 0x7f56: case 0x7f57: case 0x7f58: case 0x7f59: case 0x7f5a: case 0x7f5b: case 0x7f5c:
    // Durations go up in steps of 32: 7f56 gives 32 and 7f5c gives 224.
    suspend = {true, uint8_t((r - 0x7f55) * 32)};
    return;
  case 0x7f5d: suspend.enabled = false; return;
  case 0x7f5e: interruptRequest = false; return;
  }
  if(r >= 0x7f60 && r <= 0x7f7f) vectors[r & 0x1f] = data;
  if((r >= 0x7f80 && r <= 0x7faf) || (r >= 0x7fc0 && r <= 0x7fef)) {
    uint32_t x = r & 0x3f;
    setByte(generalRegisters[x / 3], x % 3);
  }
}

auto HitachiDSP::power() -> void {
  HG51B::power();
  create(Enter, Frequency);
}

auto HitachiDSP::unload() -> void {
  rom.reset();
  ram.reset();
}

auto HitachiDSP::firmware() const -> molv::vector<uint8_t> {
  molv::vector<uint8_t> bytes;
  // Each 32-bit element carries a 24-bit word, so four bytes of storage become three, low byte
  // first: 0x010203 comes out as 03 02 01.
  bytes.reserve(sizeof dataROM / 4 * 3);
  for(uint32_t word : dataROM) {
    bytes.append(uint8_t(word));
    bytes.append(uint8_t(word >> 8));
    bytes.append(uint8_t(word >> 16));
  }
  return bytes;
}

auto HitachiDSP::serialize(molv::serializer& s) -> void {
  HG51B::serialize(s);
  Thread::serialize(s);
}

}
