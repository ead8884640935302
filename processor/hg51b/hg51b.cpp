/*
 * Runs the DSP's program from the two cache pages and handles what surrounds the opcodes:
 * registers, delayed bus accesses, block transfers, reset and saved state. executeInstruction()
 * makes sure the page is loaded, fetches a word, advances the counter, spends a clock and calls
 * the handler bound to that word. Time passes through the virtual step(), which also finishes an
 * external access begun by a register read or write. power() must come first, since it builds the
 * handler table.
 */
#include <processor/hg51b/hg51b.hpp>

#include <molv/serializer.hpp>

namespace Processor {

HG51B::HG51B() = default;

// completeBus() is private, so an override of step() has to call this version or started accesses
// never finish.
auto HG51B::step(uint32_t clocks) -> void {
  completeBus(clocks);
}

auto HG51B::lock() -> void {
  locked = true;
}

auto HG51B::halt() -> void {
  halted = true;
}

// A due external access finishes: the read first, then a write of the low
// byte of busData (the byte just read when both were started).
auto HG51B::completeBus(uint32_t clocks) -> void {
  if(!bus.active) return;
  // A count equal to clocks finishes the access now, so stepping by exactly pendingCycles, as the
  // wait opcode does, is enough.
  if(bus.pendingCycles > clocks) {
    bus.pendingCycles -= clocks;
    return;
  }
  bus.active = false;
  bus.pendingCycles = 0;
  if(bus.reading) {
    bus.reading = false;
    busData = read(bus.address);
  }
  if(bus.writing) {
    bus.writing = false;
    write(bus.address, uint8_t(busData));
  }
}

// One count and one address serve both directions, so starting a write while a read is pending
// restarts the count and leaves both flags set. Three waits give 4 clocks. The address is latched,
// so busAddress may change at once.
auto HG51B::startBus(bool reading, uint8_t waits) -> void {
  bus.active = true;
  if(reading) bus.reading = true;
  else bus.writing = true;
  bus.pendingCycles = (waits + 1) & 15;
  bus.address = busAddress;
}

auto HG51B::readRegister(uint8_t number) -> uint32_t {
  static constexpr uint32_t constants[15] = {
    0xffffff, 0x00ff00, 0xff0000, 0x00ffff, 0xffff00, 0x800000, 0x7fffff, 0x008000,
    0x007fff, 0xff7fff, 0xffff7f, 0x010000, 0xfeffff, 0x000100, 0x00feff,
  };
  number &= 0x7f;
  switch(number) {
  case 0x01: return uint32_t(product >> 24) & 0xffffff;
  case 0x02: return uint32_t(product) & 0xffffff;
  case 0x03: return busData;
  case 0x08: return romData;
  case 0x0c: return ramData;
  case 0x13: return busAddress;
  case 0x1c: return ramPointer;
  case 0x20: return programCounter;
  case 0x28: return pageRegister;
  // The access only begins here, so the result is 0; the byte reaches busData once enough clocks
  // have passed.
  case 0x2e: startBus(true, waitStates.rom); return 0;
  case 0x2f: startBus(true, waitStates.ram); return 0;
  }
  if(number >= 0x51 && number <= 0x5f) return constants[number - 0x51];
  if(number >= 0x60) return generalRegisters[number & 15];
  return 0;
}

auto HG51B::writeRegister(uint8_t number, uint32_t value) -> void {
  value &= 0xffffff;
  switch(number & 0x7f) {
  case 0x01: product = (product & 0xffffff) | uint64_t(value) << 24; return;
  case 0x02: product = (product & 0xffffff000000ull) | value; return;
  case 0x03: busData = value; return;
  case 0x08: romData = value; return;
  case 0x0c: ramData = value; return;
  case 0x13: busAddress = value; return;
  case 0x1c: ramPointer = value; return;
  case 0x20: programCounter = uint8_t(value); return;
  case 0x28: pageRegister = value & 0x7fff; return;
  case 0x2e: startBus(false, waitStates.rom); return;
  case 0x2f: startBus(false, waitStates.ram); return;
  }
  if((number & 0x7f) >= 0x60) generalRegisters[number & 15] = value;
}

auto HG51B::accessCycles(uint32_t address) -> uint32_t {
  if(isROM(address)) return waitStates.rom + 1;
  if(isRAM(address)) return waitStates.ram + 1;
  return 1;
}

auto HG51B::loadCachePage() -> bool {
  cache.loadRequest = false;
  // A page is 256 words of two bytes, hence 512 per bank: base 0x8000 and bank 3 give 0x8600.
  uint32_t address = (cache.base + programBank * 512) & 0xffffff;
  if(cache.address[cache.current] == address) return true;
  cache.current ^= 1;
  if(cache.address[cache.current] == address) return true;
  // On a miss the other page is replaced first. If it is locked the current one is used, and with
  // both locked the selection is back where it was.
  if(cache.locked[cache.current]) {
    cache.current ^= 1;
    if(cache.locked[cache.current]) return false;
  }
  cache.address[cache.current] = address;
  for(auto& word : programRAM[cache.current]) {
    step(accessCycles(address));
    uint8_t low = read(address);
    uint8_t high = read((address + 1) & 0xffffff);
    word = uint16_t(low | high << 8);
    address = (address + 2) & 0xffffff;
  }
  return true;
}

auto HG51B::advanceProgramCounter() -> void {
  // The 8-bit counter wraps from 255 to 0 at the end of a page. Page 0 then carries on into page 1
  // with pageRegister as the bank; leaving page 1 halts.
  if(++programCounter) return;
  if(cache.current) return halt();
  cache.current = 1;
  if(cache.locked[1]) return halt();
  programBank = pageRegister;
  if(!loadCachePage()) halt();
}

auto HG51B::executeInstruction() -> void {
  if(!loadCachePage()) return halt();
  uint16_t word = programRAM[cache.current][programCounter];
  advanceProgramCounter();
  // The clock passes before the handler runs, so a bus byte falling due now is already in busData
  // for it.
  step(1);
  instructionTable[word]();
}

auto HG51B::serviceSuspend() -> void {
  // With duration 0 the suspension does not end here: one clock passes and enabled stays set.
  if(!suspend.duration) return step(1);
  step(suspend.duration);
  suspend.enabled = false;
  suspend.duration = 0;
}

auto HG51B::runTransfer() -> void {
  for(uint32_t offset = 0; offset < transfer.length; offset++) {
    uint32_t source = (transfer.source + offset) & 0xffffff;
    uint32_t target = (transfer.target + offset) & 0xffffff;
    // A copy within one memory locks the chip and leaves transfer.enabled set; bytes already
    // copied stay copied.
    if((isROM(source) && isROM(target)) || (isRAM(source) && isRAM(target))) return lock();
    step(accessCycles(source));
    uint8_t data = read(source);
    step(accessCycles(target));
    write(target, data);
  }
  transfer.enabled = false;
}

auto HG51B::power() -> void {
  // Built once and kept over later resets, because initialize() aborts on an entry that is already
  // bound.
  if(!instructionTable) {
    instructionTable = std::make_unique<molv::function<void()>[]>(65536);
    patternOf = std::make_unique<uint8_t[]>(65536);
    initialize();
  }
  programBank = 0;
  programCounter = 0;
  negative = zero = carry = overflow = interruptRequest = false;
  accumulator = 0;
  pageRegister = 0;
  product = 0;
  busData = romData = ramData = busAddress = ramPointer = 0;
  for(auto& r : generalRegisters) r = 0;
  locked = false;
  interruptDisable = false;
  for(auto& v : vectors) v = 0;
  suspend = {};
  cache = {};
  transfer = {};
  bus = {};
  halted = true;
  romConfig = true;
  waitStates.rom = 3;
  waitStates.ram = 3;
}

// A loaded 24-bit field keeps three of its four bytes.
auto HG51B::serialize(molv::serializer& s) -> void {
  auto bits = [&](auto& field, uint64_t mask) {
    s.integer(field);
    field &= decltype(+field)(mask);
  };
  // Goes through a byte so that a loaded value other than 0 or 1 never lands in a bool.
  auto flag = [&](bool& field) {
    uint8_t byte = field;
    s.integer(byte);
    field = byte & 1;
  };
  for(auto& page : programRAM) s.array(page);
  s.array(dataRAM);
  bits(programBank, 0x7fff);
  s.integer(programCounter);
  for(bool* f : {&negative, &zero, &carry, &overflow, &interruptRequest}) s.boolean(*f);
  bits(accumulator, 0xffffff);
  bits(pageRegister, 0x7fff);
  bits(product, 0xffffffffffffull);
  for(uint32_t* f : {&busData, &romData, &ramData, &busAddress, &ramPointer}) bits(*f, 0xffffff);
  s.array(generalRegisters);
  for(bool* f : {&locked, &halted, &interruptDisable, &romConfig}) flag(*f);
  s.array(vectors);
  bits(waitStates.rom, 7);
  bits(waitStates.ram, 7);
  flag(suspend.enabled);
  s.integer(suspend.duration);
  flag(cache.loadRequest);
  flag(cache.current);
  s.array(cache.locked);
  s.array(cache.address);
  bits(cache.base, 0xffffff);
  bits(cache.startBank, 0x7fff);
  s.integer(cache.startCounter);
  flag(transfer.enabled);
  bits(transfer.source, 0xffffff);
  bits(transfer.target, 0xffffff);
  s.integer(transfer.length);
  flag(bus.active);
  flag(bus.reading);
  flag(bus.writing);
  bits(bus.pendingCycles, 15);
  bits(bus.address, 0xffffff);
  s.array(stack);
}

}
