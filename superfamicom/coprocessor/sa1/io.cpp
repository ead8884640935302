// The register block at $2200-$23FF: what each processor may write, what
// the SA-1 reads back, the interrupt hand-shake, the arithmetic unit and the
// variable-length bit port.

#include <superfamicom/coprocessor/sa1/sa1.hpp>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

// The SA-1's interrupt and the character conversion's share the S-CPU's one IRQ input, so it drops
// when both flags are down.
auto SA1::lowerCPUInterrupt() -> void {
  if(!cpuIrqFlag && !ccIrqFlag) cpu.irq = false;
}

auto SA1::readIOCPU(uint32_t address, uint8_t data) -> uint8_t {
  cpu.synchronizeCoprocessors();
  // $2300 is the one register answered here; the rest return the bus value passed in.
  if((address & 0x1ff) == 0x100) {
    return uint8_t(cpuIrqFlag << 7 | cpuIrqVectorSwitch << 6 | ccIrqFlag << 5 | cpuNmiVectorSwitch << 4 | (sa1Message & 15));
  }
  return data;
}

auto SA1::writeIOCPU(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  uint32_t reg = 0x2200 | (address & 0x1ff);
  switch(reg) {
  case 0x2200:
    // The processor restarts on the fall of the reset bit, so this test must see the old sa1Reset
    // before it is replaced below.
    if(sa1Reset && !(data & 0x20)) restart();
    sa1Irq = data & 0x80;
    sa1Wait = data & 0x40;
    sa1Reset = data & 0x20;
    sa1Nmi = data & 0x10;
    cpuMessage = data & 0x0f;
    if(sa1Irq) {
      // The flag records the request even while it is disabled; enabling it later through $220a
      // then delivers it.
      sa1IrqFlag = true;
      if(sa1IrqEnable) sa1IrqClear = false;
    }
    if(sa1Nmi) {
      sa1NmiFlag = true;
      if(sa1NmiEnable) sa1NmiClear = false;
    }
    return;
  case 0x2201:
    // Enabling an interrupt whose flag is already up raises it at once. The tests need the old
    // enable bits, so they come before the assignments.
    if(!cpuIrqEnable && (data & 0x80) && cpuIrqFlag) {
      cpuIrqClear = false;
      cpu.irq = true;
    }
    if(!ccIrqEnable && (data & 0x20) && ccIrqFlag) {
      ccIrqClear = false;
      cpu.irq = true;
    }
    cpuIrqEnable = data & 0x80;
    ccIrqEnable = data & 0x20;
    return;
  case 0x2202:
    cpuIrqClear = data & 0x80;
    ccIrqClear = data & 0x20;
    if(cpuIrqClear) cpuIrqFlag = false;
    if(ccIrqClear) ccIrqFlag = false;
    // Runs after both flags are updated; acknowledging one source leaves the line up while the
    // other is pending.
    return lowerCPUInterrupt();
  case 0x2203: resetVector = uint16_t((resetVector & 0xff00) | data); return;
  case 0x2204: resetVector = uint16_t((resetVector & 0x00ff) | data << 8); return;
  case 0x2205: nmiVector = uint16_t((nmiVector & 0xff00) | data); return;
  case 0x2206: nmiVector = uint16_t((nmiVector & 0x00ff) | data << 8); return;
  case 0x2207: irqVector = uint16_t((irqVector & 0xff00) | data); return;
  case 0x2208: irqVector = uint16_t((irqVector & 0x00ff) | data << 8); return;
  case 0x2220: bankModeC = data & 0x80; bankC = data & 7; return;
  case 0x2221: bankModeD = data & 0x80; bankD = data & 7; return;
  case 0x2222: bankModeE = data & 0x80; bankE = data & 7; return;
  case 0x2223: bankModeF = data & 0x80; bankF = data & 7; return;
  case 0x2224: cpuBwramBlock = data & 0x1f; return;
  case 0x2226: cpuBwramWriteEnable = data & 0x80; return;
  case 0x2228: bwramProtect = data & 0x0f; return;
  case 0x2229: cpuIramProtect = data; return;
  }
  // The DMA registers are open to both processors and share one handler.
  if(reg >= 0x2231 && reg <= 0x2237) writeDMAIO(reg, data);
}

auto SA1::writeIO(uint32_t address, uint8_t data) -> void {
  synchronizeCPU();
  uint32_t reg = 0x2200 | (address & 0x1ff);
  switch(reg) {
  case 0x2209:
    cpuIrq = data & 0x80;
    cpuIrqVectorSwitch = data & 0x40;
    cpuNmiVectorSwitch = data & 0x10;
    sa1Message = data & 0x0f;
    if(cpuIrq) {
      // As with $2200, the flag goes up regardless of the enable, and $2201 can deliver it later.
      cpuIrqFlag = true;
      if(cpuIrqEnable) {
        cpuIrqClear = false;
        cpu.irq = true;
      }
    }
    return;
  case 0x220a:
    // The same rule as $2201 for the SA-1's four sources: a pending flag takes effect when its
    // enable bit rises from 0 to 1, so the old bits are tested first.
    if(!sa1IrqEnable && (data & 0x80) && sa1IrqFlag) sa1IrqClear = false;
    if(!timerIrqEnable && (data & 0x40) && timerIrqFlag) timerIrqClear = false;
    if(!dmaIrqEnable && (data & 0x20) && dmaIrqFlag) dmaIrqClear = false;
    if(!sa1NmiEnable && (data & 0x10) && sa1NmiFlag) sa1NmiClear = false;
    sa1IrqEnable = data & 0x80;
    timerIrqEnable = data & 0x40;
    dmaIrqEnable = data & 0x20;
    sa1NmiEnable = data & 0x10;
    return;
  case 0x220b:
    sa1IrqClear = data & 0x80;
    timerIrqClear = data & 0x40;
    dmaIrqClear = data & 0x20;
    sa1NmiClear = data & 0x10;
    if(sa1IrqClear) sa1IrqFlag = false;
    if(timerIrqClear) timerIrqFlag = false;
    if(dmaIrqClear) dmaIrqFlag = false;
    if(sa1NmiClear) sa1NmiFlag = false;
    return;
  case 0x220c: cpuNmiVector = uint16_t((cpuNmiVector & 0xff00) | data); return;
  case 0x220d: cpuNmiVector = uint16_t((cpuNmiVector & 0x00ff) | data << 8); return;
  case 0x220e: cpuIrqVector = uint16_t((cpuIrqVector & 0xff00) | data); return;
  case 0x220f: cpuIrqVector = uint16_t((cpuIrqVector & 0x00ff) | data << 8); return;
  case 0x2210:
    timerLinear = data & 0x80;
    vTimerEnable = data & 0x02;
    hTimerEnable = data & 0x01;
    return;
  case 0x2211: hcounter = vcounter = 0; return;
  case 0x2212: hTimer = uint16_t((hTimer & 0xff00) | data); return;
  case 0x2213: hTimer = uint16_t((hTimer & 0x00ff) | data << 8); return;
  case 0x2214: vTimer = uint16_t((vTimer & 0xff00) | data); return;
  case 0x2215: vTimer = uint16_t((vTimer & 0x00ff) | data << 8); return;
  case 0x2225:
    sa1BwramBitmap = data & 0x80;
    sa1BwramBlock = data & 0x7f;
    return;
  case 0x2227: sa1BwramWriteEnable = data & 0x80; return;
  case 0x222a: sa1IramProtect = data; return;
  case 0x2230:
    dmaEnable = data & 0x80;
    dmaPriority = data & 0x40;
    ccEnable = data & 0x20;
    ccType1 = data & 0x10;
    dmaDestBwram = data & 0x04;
    dmaSource = data & 0x03;
    // line counts the bitmap lines that dmaCC2() has converted, modulo 16. Switching the DMA off
    // makes the next conversion start at the first line.
    if(!dmaEnable) line = 0;
    return;
  case 0x2238: dmaLength = uint16_t((dmaLength & 0xff00) | data); return;
  case 0x2239: dmaLength = uint16_t((dmaLength & 0x00ff) | data << 8); return;
  case 0x223f: bitmap2bpp = data & 0x80; return;
  case 0x2250:
    mathAccumulate = data & 0x02;
    mathDivide = data & 0x01;
    // Selecting accumulation starts a new sum.
    if(mathAccumulate) mathResult = 0;
    return;
  case 0x2251: mathA = uint16_t((mathA & 0xff00) | data); return;
  case 0x2252: mathA = uint16_t((mathA & 0x00ff) | data << 8); return;
  case 0x2253: mathB = uint16_t((mathB & 0xff00) | data); return;
  case 0x2254: {
    // The high byte of B starts the operation, so A, the low byte of B and the mode must be
    // written before it.
    mathB = uint16_t((mathB & 0x00ff) | data << 8);
    if(mathAccumulate) {
      int64_t product = int64_t(int16_t(mathA)) * int16_t(mathB);
      uint64_t sum = mathResult + uint64_t(product);
      mathOverflow = sum >> 40;
      // The sum is kept as 40-bit two's complement: 1 plus a product of -2 leaves 0xff'ffff'ffff.
      mathResult = sum & 0xff'ffff'ffff;
      mathB = 0;
    } else if(mathDivide) {
      if(mathB == 0) {
        // Handled apart, since a zero divisor in the C++ division is undefined.
        mathResult = 0;
      } else {
        int32_t dividend = int16_t(mathA);
        int32_t divisor = mathB;
        // The dividend is signed, the divisor unsigned, and the remainder is made non-negative.
        // For -7 / 2 the remainder is 1 and the quotient (-7 - 1) / 2 = -4, so mathResult is
        // 0x1fffc: remainder in the upper half, quotient in the lower.
        int32_t remainder = dividend >= 0 ? dividend % divisor : (dividend % divisor + divisor) % divisor;
        int32_t quotient = (dividend - remainder) / divisor;
        mathResult = uint64_t(uint32_t(remainder) << 16 | (uint32_t(quotient) & 0xffff));
      }
      mathA = mathB = 0;
    } else {
      // The cast to 32 bits keeps a negative product out of the fifth result byte. A survives, so
      // a row of products with the same A needs just new B values.
      mathResult = uint32_t(int32_t(int16_t(mathA)) * int16_t(mathB));
      mathB = 0;
    }
    return;
  }
  case 0x2258:
    varLengthAuto = data & 0x80;
    // A length of 0 stands for 16 bits.
    varLengthBits = data & 0x0f ? data & 0x0f : 16;
    // In fixed mode this write itself moves past the bits; in automatic mode the read of $230d
    // does so.
    if(!varLengthAuto) advanceBitData();
    return;
  case 0x2259: varLengthAddress = (varLengthAddress & 0xffff00) | data; return;
  case 0x225a: varLengthAddress = (varLengthAddress & 0xff00ff) | data << 8; return;
  case 0x225b:
    varLengthAddress = (varLengthAddress & 0x00ffff) | data << 16;
    // Writing the top address byte restarts the stream at bit 0 of that address, so it goes last.
    varLengthShift = 0;
    return;
  }
  if(reg >= 0x2231 && reg <= 0x2237) return writeDMAIO(reg, data);
  if(reg >= 0x2240 && reg <= 0x224f) {
    bitmapRegister[reg & 15] = data;
    // The eighth pixel of either half, $2247 or $224f, converts a line. dmaCC2() picks the half by
    // the parity of line, so the program has to fill the halves in turn, starting with
    // $2240-$2247.
    if((reg & 7) == 7 && dmaEnable && ccEnable && !ccType1) dmaCC2();
  }
}

auto SA1::writeDMAIO(uint32_t reg, uint8_t data) -> void {
  switch(reg) {
  case 0x2231:
    ccEnd = data & 0x80;
    ccSize = data >> 2 & 7;
    // Limits a row to 1 << 5 = 32 characters.
    if(ccSize > 5) ccSize = 5;
    ccColor = data & 3;
    // The conversions shift by 2 - ccColor, which must not go negative. The values 0, 1 and 2 give
    // 8, 4 and 2 bits per pixel.
    if(ccColor == 3) ccColor = 2;
    // Ends a type 1 conversion: the S-CPU's BW-RAM reads return the memory's own bytes again.
    if(ccEnd) bwram.dma = false;
    return;
  case 0x2232: dmaSourceAddress = (dmaSourceAddress & 0xffff00) | data; return;
  case 0x2233: dmaSourceAddress = (dmaSourceAddress & 0xff00ff) | data << 8; return;
  case 0x2234: dmaSourceAddress = (dmaSourceAddress & 0x00ffff) | data << 16; return;
  case 0x2235: dmaDestAddress = (dmaDestAddress & 0xffff00) | data; return;
  case 0x2236:
    dmaDestAddress = (dmaDestAddress & 0xff00ff) | data << 8;
    if(dmaEnable) {
      // An I-RAM address is complete with its second byte, so the transfer starts here; a BW-RAM
      // target waits for the third byte at $2237. Source, length and mode have to be set up by
      // then.
      if(!ccEnable && !dmaDestBwram) runNormalDMA();
      else if(ccEnable && ccType1) dmaCC1();
    }
    return;
  case 0x2237:
    dmaDestAddress = (dmaDestAddress & 0x00ffff) | data << 16;
    if(dmaEnable && !ccEnable && dmaDestBwram) runNormalDMA();
    return;
  }
}

auto SA1::readIO(uint32_t address, uint8_t) -> uint8_t {
  synchronizeCPU();
  switch(0x2200 | (address & 0x1ff)) {
  case 0x2301:
    return uint8_t(sa1IrqFlag << 7 | timerIrqFlag << 6 | dmaIrqFlag << 5 | sa1NmiFlag << 4 | (cpuMessage & 15));
  case 0x2302:
    // Reading the low horizontal byte latches both counters, so $2303-$2305 then describe the same
    // moment. An hcounter of 1000 reads as 250.
    hCounterLatch = hcounter >> 2;
    vCounterLatch = vcounter;
    return uint8_t(hCounterLatch);
  case 0x2303: return uint8_t(hCounterLatch >> 8);
  case 0x2304: return uint8_t(vCounterLatch);
  case 0x2305: return uint8_t(vCounterLatch >> 8);
  case 0x2306: return uint8_t(mathResult);
  case 0x2307: return uint8_t(mathResult >> 8);
  case 0x2308: return uint8_t(mathResult >> 16);
  case 0x2309: return uint8_t(mathResult >> 24);
  case 0x230a: return uint8_t(mathResult >> 32);
  case 0x230b: return uint8_t(mathOverflow << 7);
  case 0x230c:
  case 0x230d: {
    // Three bytes are needed because a 16-bit value can begin up to 7 bits into the first,
    // reaching across 23 bits.
    uint32_t window = readBitData(varLengthAddress, 0) | readBitData(varLengthAddress + 1, 0) << 8 |
                      readBitData(varLengthAddress + 2, 0) << 16;
    window >>= varLengthShift;
    if((address & 0x1ff) == 0x10c) return uint8_t(window);
    // The high byte moves the stream on, so the low byte at $230c must be read before it.
    if(varLengthAuto) advanceBitData();
    return uint8_t(window >> 8);
  }
  }
  return 0xff;
}

auto SA1::advanceBitData() -> void {
  // With shift 5 and length 4 the sum is 9: the address moves one byte on and the shift becomes 1.
  uint32_t sum = varLengthShift + varLengthBits;
  varLengthShift = sum & 7;
  varLengthAddress = (varLengthAddress + (sum >> 3)) & 0xffffff;
}

// Fetches for the bit port straight from the memories, without the steps and conflicts that
// SA1::read() charges. ROM goes through the same bank slots as the processor's reads, and
// addresses outside the three memories give 0xff.
auto SA1::readBitData(uint32_t address, uint8_t data) -> uint8_t {
  // The address register is 24 bits wide: past 0xffffff the port wraps.
  address &= 0xffffff;
  if((address & 0x408000) == 0x008000 || (address & 0xc00000) == 0xc00000) return rom.readFolded(address, data);
  if((address & 0x40e000) == 0x006000 || (address & 0xf00000) == 0x400000) return bwram.read(address, data);
  if((address & 0x40f800) == 0x000000 || (address & 0x40f800) == 0x003000) return iram.read(address, data);
  return 0xff;
}

}
