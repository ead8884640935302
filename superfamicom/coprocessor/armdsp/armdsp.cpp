/*
 * Runs the ARM core as a thread beside the S-CPU and carries bytes between the two. Enter loops
 * over main, and the core's memory accesses come back through get and set, which charge one clock
 * before they touch memory or a port. The S-CPU comes in by read and write. Both sides share the
 * mailboxes: a ready flag goes up when one side stores a byte and down when the other takes it.
 */
#include <superfamicom/coprocessor/armdsp/armdsp.hpp>

#include <cstring>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/random.hpp>

namespace SuperFamicom {

ArmDSP armdsp;

namespace {
  auto littleWord(const uint8_t* data) -> uint32_t {
    return data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24;
  }
}

auto ArmDSP::Enter() -> void {
  for(;;) {
    scheduler.synchronize();
    armdsp.main();
  }
}

// Held in reset, then the boot delay, then instructions: each a step of
// its own, so that a save finds the chip between two of them. A branch to
// an odd address sets T; clearing it before every step keeps the chip in
// ARM state.
auto ArmDSP::main() -> void {
  if(reset) return step(1);
  if(!ready) {
    // 65536 clocks at 21.44 MHz are about 3 ms; bit 7 of the status stays 0 until they have
    // passed.
    step(65536);
    ready = true;
    return;
  }
  processor.cpsr.T = false;
  stepInstruction();
}

auto ArmDSP::step(uint32_t clocks) -> void {
  if(timer) timer--;
  // Time is scaled by the other side's frequency, so two clock rates compare without a division.
  // At zero or above this thread has caught up and hands over to the S-CPU.
  clock += int64_t(clocks) * scheduler.reference->frequency;
  if(clock >= 0) Scheduler::resumeCPU();
}

auto ArmDSP::sleep() -> void {
  step(1);
}

auto ArmDSP::status() const -> uint8_t {
  // Both sides read this same byte. A booted chip with a reply not yet taken and nothing else
  // pending gives 0x81.
  return armtocpu.ready << 0 | signal << 2 | cputoarm.ready << 3 | ready << 7;
}

// The ROM, RAM and constant regions; timed reads of the mailbox port also
// take its byte, a peek leaves it.
auto ArmDSP::memory(uint32_t mode, uint32_t address, bool timed) -> uint32_t {
  auto array = [&](const uint8_t* data, uint32_t mask) -> uint32_t {
    if(mode & Word) return littleWord(data + (address & mask & ~3u));
    if(mode & Byte) return data[address & mask];
    return 0;
  };
  switch(address >> 29) {
  case 0: return array(programROM, 0x1ffff);
  case 1: case 4: case 6: return pipeline.fetch.instruction;
  case 2:
    // The mask keeps the region and the low six bits, so the ports repeat every 64 bytes:
    // 0x40000050 is 0x40000010 again.
    switch(address & 0xe000003f) {
    case 0x40000010:
      if(!cputoarm.ready) return 0;
      if(timed) cputoarm.ready = false;
      return cputoarm.data;
    case 0x40000020: return status();
    }
    return 0;
  case 3: return 0x40404001;
  case 5: return array(dataROM, 0x7fff);
  case 7: return array(programRAM, 0x3fff);
  }
  return 0;
}

auto ArmDSP::get(uint32_t mode, uint32_t address) -> uint32_t {
  step(1);
  return memory(mode, address, true);
}

auto ArmDSP::peek(uint32_t mode, uint32_t address) -> uint32_t {
  return memory(mode, address, false);
}

auto ArmDSP::set(uint32_t mode, uint32_t address, uint32_t word) -> void {
  step(1);
  uint8_t byte = uint8_t(word);
  if(address >> 29 == 7) {
    if(mode & Word) {
      uint8_t* data = programRAM + (address & 0x3ffc);
      for(uint32_t n = 0; n < 4; n++) data[n] = uint8_t(word >> n * 8);
    } else if(mode & Byte) {
      programRAM[address & 0x3fff] = byte;
    }
    return;
  }
  if(address >> 29 != 2) return;
  switch(address & 0xe000003f) {
  case 0x40000000: armtocpu.ready = true; armtocpu.data = byte; break;
  case 0x40000010: signal = true; break;
  case 0x40000020: timerlatch = (timerlatch & 0xffff00) | byte; break;
  case 0x40000024: timerlatch = (timerlatch & 0xff00ff) | byte << 8; break;
  case 0x40000028: timerlatch = (timerlatch & 0x00ffff) | byte << 16; break;
  case 0x4000002c: timer = timerlatch; break;
  }
}

auto ArmDSP::read(uint32_t address, uint8_t) -> uint8_t {
  cpu.synchronizeCoprocessors();
  // Bit 0 and bits 3 to 7 are ignored, so 0x3801 and 0x3808 both reach the port at 0x3800.
  switch(address & 0xff06) {
  case 0x3800:
    if(!armtocpu.ready) return 0;
    armtocpu.ready = false;
    return armtocpu.data;
  case 0x3802:
    signal = false;
    return 0;
  case 0x3804:
    return status();
  }
  return 0;
}

auto ArmDSP::write(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  switch(address & 0xff06) {
  case 0x3802:
    cputoarm.ready = true;
    cputoarm.data = data;
    break;
  case 0x3804:
    // Only a change from 0 to 1 resets the chip. While the bit stays 1 main just passes time, and
    // the boot delay starts once it is 0.
    if(!reset && (data & 1)) resetChip();
    reset = data & 1;
    break;
  }
}

auto ArmDSP::resetChip() -> void {
  ARM7TDMI::power();
  create(Enter, Frequency);
  // This brings back the boot delay. The RAM keeps its contents here; power is what refills it.
  ready = false;
  signal = false;
  timer = 0;
  timerlatch = 0;
  cputoarm.ready = false;
  armtocpu.ready = false;
}

auto ArmDSP::power() -> void {
  fillByEntropy(programRAM, sizeof programRAM, random.level, [] { return random.random(); });
  reset = false;
  resetChip();
}

auto ArmDSP::firmware() const -> molv::vector<uint8_t> {
  molv::vector<uint8_t> bytes;
  bytes.reserve(sizeof programROM + sizeof dataROM);
  for(uint8_t byte : programROM) bytes.append(byte);
  for(uint8_t byte : dataROM) bytes.append(byte);
  return bytes;
}

auto ArmDSP::serialize(molv::serializer& s) -> void {
  ARM7TDMI::serialize(s);
  Thread::serialize(s);
  s.array(programRAM);
  s.boolean(cputoarm.ready);
  s.integer(cputoarm.data);
  s.boolean(armtocpu.ready);
  s.integer(armtocpu.data);
  s.integer(timer);
  s.integer(timerlatch);
  s.boolean(reset);
  s.boolean(ready);
  s.boolean(signal);
}

}
