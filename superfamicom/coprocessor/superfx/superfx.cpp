// The Super FX's thread, its clock and its life.

#include <superfamicom/coprocessor/superfx/superfx.hpp>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

SuperFX superfx;

auto SuperFX::Enter() -> void {
  for(;;) {
    scheduler.synchronize();
    superfx.main();
  }
}

auto SuperFX::main() -> void {
  // An idle GSU still spends clocks, so that its clock advances and the S-CPU gets its turn.
  if(!(sfr & G)) return step(6);

  uint8_t opcode = pipeline;
  // The next opcode is fetched before the current one runs, so the byte after a jump is still
  // executed.
  pipeline = readOpcode(r[15]);
  r[15].modified = false;
  instruction(opcode);

  if(r[14].modified) {
    r[14].modified = false;
    updateROMBuffer();
  }
  if(r[15].modified) {
    r[15].modified = false;
  } else {
    r[15] = uint16_t(r[15] + 1);
  }
}

auto SuperFX::step(uint32_t clocks) -> void {
  if(romcl) {
    // Stops at zero, since the counter is unsigned and would wrap.
    romcl -= romcl < clocks ? romcl : clocks;
    if(!romcl) {
      sfr &= ~R;
      // romcl is already zero, so a nested step from a wait inside read cannot start this fetch
      // again.
      romdr = read(uint32_t(rombr) << 16 | r[14]);
    }
  }
  if(ramcl) {
    ramcl -= ramcl < clocks ? ramcl : clocks;
    if(!ramcl) write(0x700000 + (uint32_t(rambr) << 16) + ramar, ramdr);
  }
  clock += int64_t(clocks) * cpu.frequency;
  synchronizeCPU();
}

auto SuperFX::synchronizeCPU() -> void {
  // A clock of zero or more means the GSU has caught up with the S-CPU and must hand over.
  if(clock >= 0) Scheduler::resumeCPU();
}

auto SuperFX::stop() -> void {
  cpu.irq = true;
}

auto SuperFX::power() -> void {
  // A percentage, held between 1 and 8 times: 250 gives 2.5.
  double overclock = configuration.hacks.superfx.overclock / 100.0;
  if(overclock < 1.0) overclock = 1.0;
  if(overclock > 8.0) overclock = 8.0;

  GSU::power();
  create(Enter, uint32_t(overclock * Frequency));

  // The masks need the memories loaded beforehand and suit sizes that are powers of two.
  romMask = rom.size() - 1;
  ramMask = ram.size() - 1;

  for(auto& byte : buffer) byte = 0;
  for(auto& line : valid) line = false;
  for(auto& cache : pixelcache) {
    // No plotted row matches this, as rows end at 0x1fff.
    cache.offset = 0xffff;
    cache.bitpend = 0;
  }
  romcl = 0;
  romdr = 0;
  ramcl = 0;
  ramar = 0;
  ramdr = 0;
}

auto SuperFX::unload() -> void {
  rom.reset();
  ram.reset();
}

auto SuperFX::serialize(molv::serializer& s) -> void {
  GSU::serialize(s);
  Thread::serialize(s);
  s.array(ram.data(), ram.size());
}

}
