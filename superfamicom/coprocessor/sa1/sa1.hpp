#pragma once

// SuperFamicom::SA1: the second 65816 on the cartridge, on the shared core,
// with its own thread, its three memories (program ROM, BW-RAM that can also
// be seen as a packed bitmap, 2 KiB I-RAM), the register block both
// processors talk through at $2200-$23FF, the arithmetic unit, the
// variable-length bit port, DMA and character conversion, and the H/V timer.

#include <cstdint>

#include <molv/serializer.hpp>
#include <processor/wdc65816/wdc65816.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct SA1 : Processor::WDC65816, Thread {
  // Reads fold into the memory by the bus's mirror rule; an empty memory
  // reads the open-bus argument and drops writes.
  struct ROM : ReadableMemory {
    auto read(uint32_t address, uint8_t data) -> uint8_t override;
    auto write(uint32_t, uint8_t) -> void override {}
    // A bank-resolved address: the BS Memory pack or the ROM.
    auto readPhysical(uint32_t address, uint8_t data) -> uint8_t;
    // The ROM window with vector switching and the four bank slots, at a
    // linear address.
    auto readMapped(uint32_t address, uint8_t data) -> uint8_t;
    // 00-3f,80-bf:8000-ffff folded to linear form first.
    auto readFolded(uint32_t address, uint8_t data) -> uint8_t;
    auto readCPU(uint32_t address, uint8_t data) -> uint8_t { return readMapped(address, data); }
    auto writeCPU(uint32_t, uint8_t) -> void {}
    auto conflict() const -> bool;
  };
  struct BWRAM : WritableMemory {
    auto read(uint32_t address, uint8_t data) -> uint8_t override;
    auto write(uint32_t address, uint8_t data) -> void override;
    auto readCPU(uint32_t address, uint8_t data) -> uint8_t;
    auto writeCPU(uint32_t address, uint8_t data) -> void;
    auto readSA1(uint32_t address, uint8_t data) -> uint8_t;
    auto writeSA1(uint32_t address, uint8_t data) -> void;
    auto readBitmap(uint32_t address, uint8_t data) -> uint8_t;
    auto writeBitmap(uint32_t address, uint8_t data) -> void;
    // A processor's write, refused in the protected area unless a side
    // enables writes.
    auto store(uint32_t address, uint8_t data) -> void;
    auto conflict() const -> bool;

    bool dma = false;  // a type-1 character conversion answers the S-CPU's reads
  };
  struct IRAM : WritableMemory {
    auto read(uint32_t address, uint8_t data) -> uint8_t override;
    auto write(uint32_t address, uint8_t data) -> void override;
    auto readCPU(uint32_t address, uint8_t data) -> uint8_t;
    auto writeCPU(uint32_t address, uint8_t data) -> void;
    // A processor's write, refused in a block whose enable bit is clear.
    auto store(uint32_t address, uint8_t data, uint8_t enables) -> void;
    auto conflict() const -> bool;
  };

  // The core's operations.
  auto idle() -> void override;
  auto idleBranch() -> void override;
  auto idleJump() -> void override;
  auto read(uint32_t address) -> uint8_t override;
  auto write(uint32_t address, uint8_t data) -> void override;
  auto lastCycle() -> void override;
  auto interruptPending() -> bool override { return pendingInterrupt; }
  auto interrupt() -> void override;
  auto synchronizing() -> bool override;
  auto readDisassembler(uint32_t address) -> uint8_t override;

  // Thread and clock.
  static auto Enter() -> void;
  auto main() -> void;
  // Two master clocks of SA-1 time, then the timer.
  auto step() -> void;
  auto synchronizeCPU() -> void;

  // Registers: the S-CPU's side, the SA-1's side, the shared DMA group.
  auto readIOCPU(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIOCPU(uint32_t address, uint8_t data) -> void;
  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;
  auto writeDMAIO(uint32_t address, uint8_t data) -> void;
  auto readBitData(uint32_t address, uint8_t data) -> uint8_t;

  // DMA and character conversion. A normal DMA starts here and runs beside
  // the processor, a step at a time.
  auto runNormalDMA() -> void;
  auto stepDMA() -> void;
  auto dmaCC1() -> void;
  auto dmaCC1Read(uint32_t address) -> uint8_t;
  auto dmaCC2() -> void;

  auto power() -> void;
  auto unload() -> void;
  auto serialize(molv::serializer& s) -> void;

  ROM rom;
  BWRAM bwram;
  IRAM iram;

  // State, in save-state order after the memories.
  // The ROM port's latch of the instruction stream: the word of the last
  // byte fetched, and the word after it read ahead. Clear after power, a
  // jump, an interrupt or a data read. RomMoved: a DMA from ROM has the
  // port on its own address, until the processor's next ROM read.
  enum : uint8_t { RomCurrent = 1, RomNext = 2, RomMoved = 4 };
  uint8_t romQueue = 0;
  bool pendingInterrupt = false;  // an interrupt was accepted and runs next
  uint16_t scanlines = 262;
  uint16_t vcounter = 0;
  uint16_t hcounter = 0;  // master clocks
  uint32_t line = 0;      // type-2 conversion row, 0-15

  // $2200-$2208: the S-CPU's control.
  bool sa1Irq = false, sa1Wait = false, sa1Reset = true, sa1Nmi = false;
  uint8_t cpuMessage = 0;
  bool cpuIrqEnable = false, ccIrqEnable = false;
  bool cpuIrqClear = false, ccIrqClear = false;
  uint16_t resetVector = 0, nmiVector = 0, irqVector = 0;

  // $2209-$220F: the SA-1's control.
  bool cpuIrq = false, cpuIrqVectorSwitch = false, cpuNmiVectorSwitch = false;
  uint8_t sa1Message = 0;
  bool sa1IrqEnable = false, timerIrqEnable = false, dmaIrqEnable = false, sa1NmiEnable = false;
  bool sa1IrqClear = false, timerIrqClear = false, dmaIrqClear = false, sa1NmiClear = false;
  uint16_t cpuNmiVector = 0, cpuIrqVector = 0;

  // $2210-$2215: the timer.
  bool timerLinear = false, vTimerEnable = false, hTimerEnable = false;
  uint16_t hTimer = 0, vTimer = 0;

  // $2220-$2223: ROM bank slots C, D, E, F.
  bool bankModeC = false;
  uint32_t bankC = 0;
  bool bankModeD = false;
  uint32_t bankD = 1;
  bool bankModeE = false;
  uint32_t bankE = 2;
  bool bankModeF = false;
  uint32_t bankF = 3;

  // $2224-$222A: BW-RAM windows and the write protection of both RAMs; DMA
  // and character conversion write past the protection.
  uint8_t cpuBwramBlock = 0;
  bool sa1BwramBitmap = false;
  uint8_t sa1BwramBlock = 0;
  bool cpuBwramWriteEnable = false, sa1BwramWriteEnable = false;
  uint8_t bwramProtect = 0x0f, cpuIramProtect = 0, sa1IramProtect = 0;

  // $2230-$2239: DMA.
  bool dmaEnable = false, dmaPriority = false, ccEnable = false, ccType1 = false, dmaDestBwram = false;
  uint8_t dmaSource = 0;
  bool ccEnd = false;
  uint8_t ccSize = 0, ccColor = 0;
  uint32_t dmaSourceAddress = 0, dmaDestAddress = 0;
  uint16_t dmaLength = 0;
  // The memories a running normal DMA holds (none when it is idle), and the
  // steps left of its current byte (from ROM, the first also holds the
  // port's step to take the transfer's address).
  enum : uint8_t { DmaROM = 1, DmaBWRAM = 2, DmaIRAM = 4 };
  uint8_t dmaBuses = 0;
  uint8_t dmaCycle = 0;
  bool dmaHeld = false;  // the processor has a DMA memory during this step

  // $223F-$224F: bitmap view and type-2 conversion rows.
  bool bitmap2bpp = false;
  uint8_t bitmapRegister[16] = {};

  // $2250-$225B: arithmetic and the bit port.
  bool mathAccumulate = false, mathDivide = false;
  uint16_t mathA = 0, mathB = 0;
  bool varLengthAuto = false;
  uint8_t varLengthBits = 16;
  uint32_t varLengthAddress = 0;
  uint8_t varLengthShift = 0;

  // $2300-$230B: flags, latches, results.
  bool cpuIrqFlag = false, ccIrqFlag = false, sa1IrqFlag = false, timerIrqFlag = false, dmaIrqFlag = false,
       sa1NmiFlag = false;
  uint16_t hCounterLatch = 0, vCounterLatch = 0;
  uint64_t mathResult = 0;
  bool mathOverflow = false;

private:
  auto restart() -> void;
  auto stepBWRAM() -> void;
  auto stepIRAM() -> void;
  auto oddROMData(uint32_t address, uint32_t previous) const -> bool;
  auto romSlot() const -> bool;
  auto waitROM() -> void;
  auto fetchROM(uint32_t address) -> void;
  auto dmaByteSteps() const -> uint8_t;
  auto finishDMA() -> void;
  auto meetDMA(uint8_t memory) -> void;
  auto stepTimer() -> void;
  auto advanceBitData() -> void;
  auto lowerCPUInterrupt() -> void;
};

extern SA1 sa1;

}
