/*
 * Runs a contest clock as a 1 Hz thread and picks which of four ROMs a read reaches. A write to
 * the select register chooses the ROM for readMCU and, when the value is 09, also starts the
 * countdown. main counts that down, sets bit 1 of the status register at zero and opens a
 * five-second score period. power derives the contest length from the DIP value, so the switches
 * must be set before it runs.
 */
#include <superfamicom/coprocessor/event/event.hpp>

#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

DIP dip;
Event event;

auto DIP::read(uint32_t, uint8_t) -> uint8_t { return value; }
auto DIP::write(uint32_t, uint8_t) -> void {}

auto Event::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    event.main();
  }
}

auto Event::main() -> void {
  // The score period is counted before the contest timer, so the five seconds set below start to
  // run down only on the next pass.
  if(scoreActive && scoreSecondsLeft) {
    if(--scoreSecondsLeft == 0) scoreActive = false;
  }
  if(timerActive && timerSecondsLeft) {
    if(--timerSecondsLeft == 0) {
      status |= 0x02;
      timerActive = false;
      scoreActive = true;
      scoreSecondsLeft = 5;
    }
  }
  clock += int64_t(scheduler.reference->frequency);
  if(clock >= 0) Scheduler::resumeCPU();
}

auto Event::read(uint32_t address, uint8_t data) -> uint8_t {
  if(address == 0x106000 || address == 0xc00000) return status;
  return data;
}

auto Event::write(uint32_t address, uint8_t data) -> void {
  if(address != 0x206000 && address != 0xe00000) return;
  select = data;
  if(data == 0x09 && timer) {
    timerActive = true;
    timerSecondsLeft = timer;
  }
}

auto Event::fold(uint32_t k, uint32_t offset, uint8_t data) -> uint8_t {
  uint32_t size = rom[k].size();
  // A ROM the manifest lacks has nothing to fold into.
  if(!size) return data;
  // Strips the highest set bit of the offset until it fits, moving base past each power-of-two
  // block the ROM fills. With size 180000 and offset 1c0000, 100000 goes to base, leaving size
  // 80000 and offset c0000; dropping 80000 leaves 40000, so byte 140000 is read.
  uint32_t base = 0;
  uint32_t mask = 0x800000;
  while(offset >= size) {
    while(mask && !(offset & mask)) mask >>= 1;
    if(!mask) break;
    offset -= mask;
    if(size > mask) {
      size -= mask;
      base += mask;
    }
    mask >>= 1;
  }
  return rom[k].read(base + offset, data);
}

auto Event::readMCU(uint32_t address, uint8_t data) -> uint8_t {
  bool upper = address & 0x8000;
  if(board == CampusChallenge92) {
    if(!upper) return data;
    uint32_t k = select == 0x09 ? 1 : select == 0x05 ? 2 : select == 0x03 ? 3 : 0;
    if(address & 0x800000) k = 0;
    return fold(k, ((address >> 16) << 15 & 0x3fffff) | (address & 0x7fff), data);
  }
  if(board == PowerFest94) {
    uint32_t k = select == 0x09 ? 1 : select == 0x0c ? 2 : select == 0x0a ? 3 : 0;
    bool bit21 = address & 0x200000, bit22 = address & 0x400000;
    // Bit 21 with A15 set reaches ROM 0 whatever is selected, so these two tests must come before
    // the one for bit 22 alone.
    if(bit21 && upper && bit22) return fold(0, address & 0x3fffff, data);
    if(bit21 && upper) return fold(0, (((address & 0x1fffff) >> 1) & 0xf8000) | (address & 0x7fff), data);
    if(bit22) return fold(k, address & 0x3fffff, data);
    if(!upper) return data;
    if(k == 2) return fold(k, address & 0x1fffff, data);
    return fold(k, (((address & 0x1fffff) >> 1) & 0xf8000) | (address & 0x7fff), data);
  }
  return data;
}

auto Event::writeMCU(uint32_t, uint8_t) -> void {}

auto Event::power() -> void {
  create(Event::threadEntry, 1);
  status = select = 0;
  timerActive = scoreActive = false;
  timerSecondsLeft = scoreSecondsLeft = 0;
  // Four switch bits give 3 to 18 minutes: a value of 3 makes 3 * 60 + 180 = 360 seconds.
  timer = (dip.value & 15) * 60 + 180;
}

auto Event::unload() -> void {
  for(auto& memory : rom) memory.reset();
}

auto Event::serialize(molv::serializer& s) -> void {
  Thread::serialize(s);
  s.integer(status).integer(select).boolean(timerActive).boolean(scoreActive);
  s.integer(timerSecondsLeft).integer(scoreSecondsLeft);
  if(s.mode() == molv::serializer::Load) {
    // Counts from a state stay within the contest's own lengths.
    if(timerSecondsLeft > timer) timerSecondsLeft = timer;
    if(scoreSecondsLeft > 5) scoreSecondsLeft = 5;
  }
}

}
