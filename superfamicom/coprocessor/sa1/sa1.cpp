// The SA-1's thread, clock and timer, its choice of interrupt and entry
// into it, and its life.

#include <superfamicom/coprocessor/sa1/sa1.hpp>

#include <lomvar/lomvar.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

SA1 sa1;

auto SA1::Enter() -> void {
  for(;;) {
    scheduler.synchronize();
    sa1.main();
  }
}

auto SA1::main() -> void {
  if(waiting) return waitInstruction();
  if(stopped) return stopInstruction();
  // Halted or held in reset by the S-CPU: no fetch, no interrupt.
  if(sa1Wait || sa1Reset) return step();
  if(!pendingInterrupt) return instruction();
  pendingInterrupt = false;
  interrupt();
}

auto SA1::synchronizing() -> bool {
  return scheduler.synchronizing();
}

auto SA1::step() -> void {
  // The ROM port reads the next word of the stream in any slot that the
  // processor leaves it.
  if(romQueue == RomCurrent && (!rom.conflict() || romSlot())) romQueue |= RomNext;
  clock += int64_t(2) * cpu.frequency;
  synchronizeCPU();
  if(dmaBuses) stepDMA();
  stepTimer();
}

// A DMA that the S-CPU started runs on the S-CPU's own thread: there is
// nothing to switch to then.
auto SA1::synchronizeCPU() -> void {
  if(clock >= 0 && thread && lomvar_active() == thread) Scheduler::resumeCPU();
}

auto SA1::stepTimer() -> void {
  hcounter += 2;
  if(!timerLinear) {
    if(hcounter > 1363) {
      hcounter = 0;
      if(++vcounter >= scanlines) vcounter = 0;
    }
  } else {
    vcounter = uint16_t((vcounter + (hcounter >> 11)) & 0x1ff);
    hcounter &= 0x7ff;
  }

  bool fire = false;
  if(hTimerEnable && !vTimerEnable) fire = hcounter == hTimer * 4;
  else if(!hTimerEnable && vTimerEnable) fire = vcounter == vTimer && hcounter == 0;
  else if(hTimerEnable && vTimerEnable) fire = vcounter == vTimer && hcounter == hTimer * 4;
  if(fire) {
    timerIrqFlag = true;
    if(timerIrqEnable) timerIrqClear = false;
  }
}

auto SA1::lastCycle() -> void {
  if(sa1Nmi && !sa1NmiClear) {
    pendingInterrupt = true;
    sa1NmiFlag = true;
    vector = nmiVector;
    sa1NmiClear = true;
    waiting = false;
    return;
  }
  if(r.p.i) return;
  if(timerIrqEnable && !timerIrqClear) {
    pendingInterrupt = true;
    timerIrqFlag = true;
  } else if(dmaIrqEnable && !dmaIrqClear) {
    pendingInterrupt = true;
    dmaIrqFlag = true;
  } else if(sa1IrqFlag && !sa1IrqClear) {
    // The S-CPU's request stays until the SA-1 acknowledges it: writing
    // $2200 bit 7 clear again does not withdraw it.
    pendingInterrupt = true;
  } else {
    return;
  }
  vector = irqVector;
  waiting = false;
}

// The vector comes from the registers, not from memory.
auto SA1::interrupt() -> void {
  read(r.pc);
  idle();
  if(!r.e) push(uint8_t(r.pc >> 16));
  push(uint8_t(r.pc >> 8));
  push(uint8_t(r.pc));
  push(r.e ? packP() & ~0x10 : packP());
  r.p.i = true;
  r.p.d = false;
  r.pc = vector;
  romQueue = 0;
}

// Leaving reset is the 65816's reset: emulation mode, 8-bit registers,
// S = $01fc (at $01ff, then moved down by the sequence's three stack
// cycles, which write nothing), zero banks and direct page, out of WAI and STP,
// and execution from the reset vector. A and the low bytes of X and Y stay.
// The chip's own I-RAM protection ($222a) is cleared with it; the S-CPU's
// settings and the BW-RAM enables stay.
auto SA1::restart() -> void {
  r.pc = resetVector;
  r.e = true;
  r.p.m = r.p.x = r.p.i = true;
  r.p.d = false;
  r.x &= 0x00ff;
  r.y &= 0x00ff;
  r.s = 0x01fc;
  sa1IramProtect = 0;
  r.d = 0;
  r.b = 0;
  waiting = stopped = false;
  pendingInterrupt = false;
  romQueue = 0;
}

auto SA1::power() -> void {
  double overclock = configuration.hacks.sa1.overclock / 100.0;
  if(overclock < 1.0) overclock = 1.0;
  if(overclock > 4.0) overclock = 4.0;

  WDC65816::power();
  create(Enter, overclock * system.cpuFrequency);

  bwram.dma = false;
  if(iram.size()) for(uint32_t n = 0; n < iram.size(); n++) iram.data()[n] = 0;

  romQueue = 0;
  pendingInterrupt = false;
  scanlines = system.region == System::PAL ? 312 : 262;
  vcounter = hcounter = 0;
  line = 0;

  sa1Irq = sa1Wait = sa1Nmi = false;
  sa1Reset = true;
  cpuMessage = 0;
  cpuIrqEnable = ccIrqEnable = cpuIrqClear = ccIrqClear = false;
  resetVector = nmiVector = irqVector = 0;
  cpuIrq = cpuIrqVectorSwitch = cpuNmiVectorSwitch = false;
  sa1Message = 0;
  sa1IrqEnable = timerIrqEnable = dmaIrqEnable = sa1NmiEnable = false;
  sa1IrqClear = timerIrqClear = dmaIrqClear = sa1NmiClear = false;
  cpuNmiVector = cpuIrqVector = 0;
  timerLinear = vTimerEnable = hTimerEnable = false;
  hTimer = vTimer = 0;
  bankModeC = bankModeD = bankModeE = bankModeF = false;
  bankC = 0, bankD = 1, bankE = 2, bankF = 3;
  cpuBwramBlock = 0;
  sa1BwramBitmap = false;
  sa1BwramBlock = 0;
  cpuBwramWriteEnable = sa1BwramWriteEnable = false;
  bwramProtect = 0x0f;
  cpuIramProtect = sa1IramProtect = 0;
  dmaEnable = dmaPriority = ccEnable = ccType1 = dmaDestBwram = false;
  dmaSource = 0;
  ccEnd = false;
  ccSize = ccColor = 0;
  dmaSourceAddress = dmaDestAddress = 0;
  dmaLength = 0;
  dmaBuses = dmaCycle = 0;
  dmaHeld = false;
  bitmap2bpp = false;
  for(auto& entry : bitmapRegister) entry = 0;
  mathAccumulate = mathDivide = false;
  mathA = mathB = 0;
  varLengthAuto = false;
  varLengthBits = 16;
  varLengthAddress = 0;
  varLengthShift = 0;
  cpuIrqFlag = ccIrqFlag = sa1IrqFlag = timerIrqFlag = dmaIrqFlag = sa1NmiFlag = false;
  hCounterLatch = vCounterLatch = 0;
  mathResult = 0;
  mathOverflow = false;
}

auto SA1::unload() -> void {
  rom.reset();
  iram.reset();
  bwram.reset();
}

auto SA1::serialize(molv::serializer& s) -> void {
  WDC65816::serialize(s);
  Thread::serialize(s);
  s.array(iram.data(), iram.size());
  s.array(bwram.data(), bwram.size());

  s.boolean(bwram.dma);
  s.integer(romQueue);
  s.boolean(pendingInterrupt);
  s.integer(scanlines);
  s.integer(vcounter);
  s.integer(hcounter);
  s.integer(line);

  s.boolean(sa1Irq), s.boolean(sa1Wait), s.boolean(sa1Reset), s.boolean(sa1Nmi);
  s.integer(cpuMessage);
  s.boolean(cpuIrqEnable), s.boolean(ccIrqEnable), s.boolean(cpuIrqClear), s.boolean(ccIrqClear);
  s.integer(resetVector), s.integer(nmiVector), s.integer(irqVector);

  s.boolean(cpuIrq), s.boolean(cpuIrqVectorSwitch), s.boolean(cpuNmiVectorSwitch);
  s.integer(sa1Message);
  s.boolean(sa1IrqEnable), s.boolean(timerIrqEnable), s.boolean(dmaIrqEnable), s.boolean(sa1NmiEnable);
  s.boolean(sa1IrqClear), s.boolean(timerIrqClear), s.boolean(dmaIrqClear), s.boolean(sa1NmiClear);
  s.integer(cpuNmiVector), s.integer(cpuIrqVector);

  s.boolean(timerLinear), s.boolean(vTimerEnable), s.boolean(hTimerEnable);
  s.integer(hTimer), s.integer(vTimer);

  s.boolean(bankModeC), s.integer(bankC), s.boolean(bankModeD), s.integer(bankD);
  s.boolean(bankModeE), s.integer(bankE), s.boolean(bankModeF), s.integer(bankF);

  s.integer(cpuBwramBlock), s.boolean(sa1BwramBitmap), s.integer(sa1BwramBlock);
  s.boolean(cpuBwramWriteEnable), s.boolean(sa1BwramWriteEnable);
  s.integer(bwramProtect), s.integer(cpuIramProtect), s.integer(sa1IramProtect);

  s.boolean(dmaEnable), s.boolean(dmaPriority), s.boolean(ccEnable), s.boolean(ccType1), s.boolean(dmaDestBwram);
  s.integer(dmaSource), s.boolean(ccEnd), s.integer(ccSize), s.integer(ccColor);
  s.integer(dmaSourceAddress), s.integer(dmaDestAddress), s.integer(dmaLength);

  s.boolean(bitmap2bpp);
  s.array(bitmapRegister);

  s.boolean(mathAccumulate), s.boolean(mathDivide), s.integer(mathA), s.integer(mathB);
  s.boolean(varLengthAuto), s.integer(varLengthBits), s.integer(varLengthAddress), s.integer(varLengthShift);

  s.boolean(cpuIrqFlag), s.boolean(ccIrqFlag), s.boolean(sa1IrqFlag), s.boolean(timerIrqFlag);
  s.boolean(dmaIrqFlag), s.boolean(sa1NmiFlag);
  s.integer(hCounterLatch), s.integer(vCounterLatch), s.integer(mathResult), s.boolean(mathOverflow);
  s.integer(dmaBuses), s.integer(dmaCycle);

  // Fields narrower than their storage are masked, so that a loaded state
  // never reaches outside a table or the conversion's tile.
  line &= 15;
  romQueue &= RomCurrent | RomNext | RomMoved;
  bankC &= 7, bankD &= 7, bankE &= 7, bankF &= 7;
  cpuBwramBlock &= 0x1f;
  sa1BwramBlock &= 0x7f;
  dmaSource &= 3;
  dmaBuses &= DmaROM | DmaBWRAM | DmaIRAM;
  dmaHeld = false;
  if(ccSize > 5) ccSize = 5;
  if(ccColor > 2) ccColor = 2;
  varLengthBits = varLengthBits & 0x0f ? varLengthBits & 0x0f : 16;
  varLengthShift &= 7;
  varLengthAddress &= 0xffffff;
  dmaSourceAddress &= 0xffffff;
  dmaDestAddress &= 0xffffff;
  mathResult &= 0xff'ffff'ffff;
}

}
