#pragma once

// SuperFamicom::CPU: the console's main processor, the 65816 core wrapped in
// the S-CPU's timing, interrupts, DMA, I/O registers and work RAM. It runs as
// one cooperative thread and keeps the master clock: every bus cycle steps
// the clock, lowers the other components' clocks, ticks its own beam counter
// and, at line starts, lets the picture processor, the sound CPU and the
// cartridge's chips catch up. The frame ends, back at the host, at the first
// vertical-blank line.

#include <cstdint>

#include <molv/serializer.hpp>
#include <molv/unsigned.hpp>
#include <molv/vector.hpp>
#include <processor/wdc65816/wdc65816.hpp>
#include <superfamicom/cpu/peers.hpp>
#include <superfamicom/ppu/counter.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct CPU : Processor::WDC65816, Thread, PPUcounter {
  using u1 = molv::Unsigned<1>;

  // One of the eight DMA channels, answering at $43n0-$43nF.
  struct Channel {
    u1 dmaEnabled;                 // MDMAEN bit n; cleared at the end and when HDMA takes the channel
    u1 hdmaEnabled;                // HDMAEN bit n
    molv::Unsigned<3> transferMode = 7;  // DMAPn bits 0-2: B-bus pattern, HDMA unit length
    u1 fixedAddress = 1;           // DMAPn bit 3
    u1 decrementAddress = 1;       // DMAPn bit 4
    u1 spareBit = 1;               // DMAPn bit 5: stored only
    u1 indirect = 1;               // DMAPn bit 6: HDMA indirect mode
    u1 direction = 1;              // DMAPn bit 7: 0 A-bus to B-bus, 1 B-bus to A-bus
    uint8_t bbusAddress = 0xff;    // BBADn
    uint16_t abusAddress = 0xffff; // A1TnL/H: DMA address, HDMA table start
    uint8_t abusBank = 0xff;       // A1Bn
    uint16_t transferSize = 0xffff;  // DASnL/H: DMA count (0: 65536), HDMA indirect address
    uint8_t indirectBank = 0xff;   // DASBn
    uint16_t tableAddress = 0xffff;  // A2AnL/H: HDMA table pointer
    uint8_t lineCounter = 0xff;    // NTRLn: bit 7 repeats the transfer on every line
    uint8_t spareRegister = 0xff;  // $43nB and $43nF
    u1 hdmaTerminated;             // HDMA over until the next frame's setup
    u1 doTransfer;                 // transfers on the coming HDMA line
  };

  CPU();

  // Processor interface.
  auto idle() -> void override;
  auto idleBranch() -> void override;
  auto read(uint32_t address) -> uint8_t override;
  auto write(uint32_t address, uint8_t data) -> void override;
  auto lastCycle() -> void override;
  auto interruptPending() -> bool override { return interruptDue; }
  auto synchronizing() -> bool override;
  // Timeless inspection read through the bus map; the mapped handler's own
  // side effects (a WMDATA or RDNMI read) still happen.
  auto readDisassembler(uint32_t address) -> uint8_t override;

  // Thread.
  static auto threadEntry() -> void;
  auto main() -> void;

  // Clock stepping: |clocks| master clocks, 2 to 12, with or without letting
  // the coprocessors catch up afterwards. The run-time form covers 2-12 and
  // ignores any other count.
  template<uint32_t clocks, bool synchronize> auto step() -> void;
  auto step(uint32_t clocks) -> void;
  auto pollInterruptTimers() -> void;
  auto autoJoypadTick() -> void;
  auto stepMathUnit() -> void;

  // Line work and catching up.
  auto scanline() -> void;
  auto synchronizeSMP() -> void;
  auto synchronizePPU() -> void;
  auto synchronizeCoprocessors() -> void;

  // Bus handlers.
  auto readWRAM(uint32_t offset, uint8_t data) -> uint8_t;
  auto writeWRAM(uint32_t offset, uint8_t data) -> void;
  auto readAPUPort(uint32_t address, uint8_t data) -> uint8_t;
  auto writeAPUPort(uint32_t address, uint8_t data) -> void;
  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;
  auto readDMA(uint32_t address, uint8_t data) -> uint8_t;
  auto writeDMA(uint32_t address, uint8_t data) -> void;

  auto writeInterruptEnable(uint8_t data) -> void;
  auto readNMIFlag() -> bool;
  auto readIRQFlag() -> bool;
  // The timer half of the poll, run at once after an HTIME or VTIME write.
  auto retestTimer() -> void;

  // DMA and HDMA.
  auto serviceDMA() -> void;
  auto dmaRun() -> void;
  auto hdmaSetup() -> void;
  auto hdmaRun() -> void;
  auto resetHdmaFlags() -> void;

  // Game load (the chip revision) and power-on (reset: keep work RAM).
  auto load() -> bool;
  auto power(bool reset) -> void;

  // The 131,427-byte block of a save state.
  static constexpr uint32_t StateSize = 131'427;
  auto serialize(molv::serializer& s) -> void;

  // The components outside the S-CPU; never null.
  CPUPeers* peers;

  uint8_t wram[128 * 1024] = {};
  molv::vector<Thread*> coprocessors;
  uint32_t overclockSpent = 0;
  uint32_t overclockBudget = 0;
  uint32_t version = 2;
  // Cleared by tests only, to step every iteration of a branch to itself.
  bool skipBranchLoops = true;

  // Timing.
  uint32_t clockCounter = 0;   // master clocks, wrapping; always even
  uint32_t dmaClocks = 0;      // clocks of the current transfer episode
  uint32_t cycleClocks = 0;    // length of the bus cycle about to run: 6, 8 or 12
  bool samplingBlocked = false;
  uint32_t refreshPosition = 538;
  uint32_t refreshState = 0;   // 0 due, 1 in a slice's 6 clocks, 2 in its 2 clocks or done
  uint32_t hdmaSetupClock = 12;
  bool hdmaSetupRaised = false;
  uint32_t hdmaLineClock = 1104;
  bool hdmaLineRaised = false;

  // Interrupts.
  bool vblankPolled = false;
  bool nmiFlag = false;
  bool nmiEdge = false;
  bool nmiDue = false;
  bool nmiFlagGuard = false;
  bool timerMatched = false;
  bool timerFlag = false;
  bool irqEdge = false;
  bool irqDue = false;
  bool timerFlagGuard = false;
  bool resetDue = false;
  bool interruptDue = false;

  // DMA state.
  // The address a general DMA leaves on the A-bus outside its bytes: the
  // S-CPU's own DMA registers, no cartridge memory.
  static constexpr uint32_t IdleBus = 0x004300;
  bool transferActive = false;
  bool dmaRequested = false;
  bool hdmaRequested = false;
  bool hdmaLineRequest = false;

  // Automatic controller reading.
  bool autoReadBusy = false;
  bool autoReadLatched = false;
  uint32_t autoReadStep = 0;

  // I/O registers.
  molv::Unsigned<17> wramPortAddress;
  bool hTimerEnabled = false;
  bool vTimerEnabled = false;
  bool timerIrqEnabled = false;
  bool nmiEnabled = false;
  bool autoReadEnabled = false;
  uint8_t ioPort = 0xff;
  uint8_t wrmpya = 0xff;
  uint8_t wrmpyb = 0xff;
  uint16_t wrdiv = 0xffff;
  uint8_t wrdivb = 0xff;
  molv::Unsigned<12> hTimerPosition = 0x800;  // (HTIME + 1) x 4
  molv::Unsigned<9> vTimerLine = 0x1ff;
  u1 fastRomSelected;
  uint16_t rddiv = 0;
  uint16_t rdmpy = 0;
  uint16_t joy1 = 0;
  uint16_t joy2 = 0;
  uint16_t joy3 = 0;
  uint16_t joy4 = 0;
  uint32_t multiplyCounter = 0;
  uint32_t divideCounter = 0;
  uint32_t aluShift = 0;

  Channel channels[8];

private:
  auto tick() -> void;
  auto quietTicks(uint32_t clocks) const -> bool;
  auto quietStep(uint32_t clocks) const -> bool;
  auto advance(uint32_t clocks) -> void;
  auto countClocks(uint32_t clocks) -> void;
  auto endCycle() -> void;
  auto lowerPeerClocks(uint32_t clocks) -> void;
  [[gnu::noinline]] auto ticks(uint32_t clocks) -> void;
  [[gnu::noinline]] auto stepFully(uint32_t clocks, bool synchronize) -> void;
  auto lineEventDue(uint32_t hcounter) const -> bool;
  [[gnu::noinline]] auto lineEvents() -> void;
  auto onlyCountersMove() const -> bool;
  auto quietEnd() const -> uint32_t;
  auto skipWaitCycles() -> void;
  [[gnu::noinline]] auto countOffBranchLoop() -> void;
  [[gnu::noinline]] auto readInSteps(uint32_t address) -> uint8_t;
  auto transferPending() const -> bool;
  auto refresh() -> void;
  auto hdmaTriggers() -> void;
  auto resetSequence() -> void;
  auto resume(Thread& thread) -> void;
  auto anyChannel(u1 Channel::*flag) const -> bool;
  auto alignTransfer() -> void;
  auto realignTransfer() -> void;
  auto transfer(Channel& channel, uint32_t abus, uint8_t bbus) -> void;
  auto tableRead(uint32_t address) -> uint8_t;
  auto hdmaReload(uint32_t n) -> void;
  auto fillWRAM() -> void;
  auto grantOverclock() -> void;
  auto vblankLine() const -> uint32_t { return *peers->vblankLine; }
};

extern CPU cpu;

}
