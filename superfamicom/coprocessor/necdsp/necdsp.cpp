/*
 * Runs the signal processor's core beside the S-CPU. The thread executes one instruction, adds its
 * time to the clock, and resumes the S-CPU once the clock is no longer negative. The port handlers
 * bring the coprocessors up to date before they touch the core, so a status read sees the core as
 * it stands at that moment.
 */
#include <superfamicom/coprocessor/necdsp/necdsp.hpp>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

NECDSP necdsp;

auto NECDSP::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    necdsp.main();
  }
}

auto NECDSP::main() -> void {
  exec();
  step(1);
  synchronizeCPU();
}

auto NECDSP::step(uint32_t clocks) -> void {
  // The cast comes before the product, which can outgrow 32 bits.
  clock += int64_t(scheduler.reference->frequency) * clocks;
}

auto NECDSP::synchronizeCPU() -> void {
  if(clock >= 0) Scheduler::resumeCPU();
}

auto NECDSP::read(uint32_t address, uint8_t) -> uint8_t {
  cpu.synchronizeCoprocessors();
  return address & 1 ? readSR() : readDR();
}

auto NECDSP::write(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  if(address & 1) return writeSR(data);
  writeDR(data);
}

auto NECDSP::readRAM(uint32_t address, uint8_t) -> uint8_t {
  cpu.synchronizeCoprocessors();
  // The bank is dropped: 0x680123 reads data RAM address 0x0123.
  return readDP(uint16_t(address));
}

auto NECDSP::writeRAM(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  writeDP(uint16_t(address), data);
}

auto NECDSP::power() -> void {
  Processor::uPD96050::power();
  create(NECDSP::threadEntry, Frequency);
}

auto NECDSP::firmware() const -> molv::vector<uint8_t> {
  molv::vector<uint8_t> bytes;
  bool wide = revision == Revision::uPD96050;
  uint32_t programWords = wide ? 16384 : 2048;
  uint32_t dataWords = wide ? 2048 : 1024;
  bytes.reserve(programWords * 3 + dataWords * 2);
  for(uint32_t n = 0; n < programWords; n++) {
    // Low byte first: the program word 0x123456 gives 56, 34, 12.
    bytes.append(uint8_t(programROM[n]));
    bytes.append(uint8_t(programROM[n] >> 8));
    bytes.append(uint8_t(programROM[n] >> 16));
  }
  for(uint32_t n = 0; n < dataWords; n++) {
    bytes.append(uint8_t(dataROM[n]));
    bytes.append(uint8_t(dataROM[n] >> 8));
  }
  return bytes;
}

auto NECDSP::serialize(molv::serializer& s) -> void {
  // A load runs the same calls, so their order is the state's format.
  Processor::uPD96050::serialize(s);
  Thread::serialize(s);
}

}
