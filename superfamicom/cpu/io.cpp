// Work RAM, the sound CPU's ports and the registers at $2180-$2183,
// $4016-$4017 and $4200-$421F. Bits a register does not drive come from the
// open-bus byte.

#include <superfamicom/cpu/step.hpp>

namespace SuperFamicom {

auto CPU::readWRAM(uint32_t offset, uint8_t) -> uint8_t {
  return wram[offset & 0x1ffff];
}

auto CPU::writeWRAM(uint32_t offset, uint8_t data) -> void {
  wram[offset & 0x1ffff] = data;
}

auto CPU::readAPUPort(uint32_t address, uint8_t) -> uint8_t {
  // Synchronize before touching the port, so that the access falls at the right moment for the
  // sound CPU. The four ports repeat through the mapped range: $2147 is port 3.
  synchronizeSMP();
  return peers->portRead(address & 3);
}

auto CPU::writeAPUPort(uint32_t address, uint8_t data) -> void {
  synchronizeSMP();
  peers->portWrite(address & 3, data);
}

auto CPU::readIO(uint32_t address, uint8_t data) -> uint8_t {
  switch(uint16_t(address)) {
  case 0x2180: {  // WMDATA
    // The access goes through the bus to banks $7E-$7F, and the port address moves on after each
    // read or write.
    uint8_t value = bus.read(0x7e0000 + wramPortAddress, data);
    wramPortAddress = wramPortAddress + 1;
    return value;
  }
  case 0x4016:  // JOYSER0
    return (data & 0xfc) | (peers->controllerData(0) & 3);
  case 0x4017:  // JOYSER1
    return (data & 0xe0) | 0x1c | (peers->controllerData(1) & 3);
  case 0x4210:  // RDNMI
    // Reading has a side effect: readNMIFlag clears the flag unless its guard is set. $4211 does
    // the same with the timer flag and also drops the pending IRQ edge.
    return readNMIFlag() << 7 | (data & 0x70) | (version & 0x0f);
  case 0x4211:  // TIMEUP
    return readIRQFlag() << 7 | (data & 0x7f);
  case 0x4212: {  // HVBJOY
    bool vblank = beam.vcounter >= vblankLine();
    // One unsigned compare covers both ends of the line: 1096 gives 1093 and passes, 1095 gives
    // 1092 and fails, and 0 to 2 wrap to huge values and pass.
    bool hblank = beam.hcounter - 3 > 1092;
    return vblank << 7 | hblank << 6 | (data & 0x3e) | autoReadBusy;
  }
  case 0x4213: return ioPort;               // RDIO
  case 0x4214: return uint8_t(rddiv);       // RDDIVL
  case 0x4215: return uint8_t(rddiv >> 8);  // RDDIVH
  case 0x4216: return uint8_t(rdmpy);       // RDMPYL
  case 0x4217: return uint8_t(rdmpy >> 8);  // RDMPYH
  case 0x4218: return uint8_t(joy1);
  case 0x4219: return uint8_t(joy1 >> 8);
  case 0x421a: return uint8_t(joy2);
  case 0x421b: return uint8_t(joy2 >> 8);
  case 0x421c: return uint8_t(joy3);
  case 0x421d: return uint8_t(joy3 >> 8);
  case 0x421e: return uint8_t(joy4);
  case 0x421f: return uint8_t(joy4 >> 8);
  }
  // WMADDL/M/H and the write-only registers.
  return data;
}

auto CPU::writeIO(uint32_t address, uint8_t data) -> void {
  switch(uint16_t(address)) {
  case 0x2180:  // WMDATA
    bus.write(0x7e0000 + wramPortAddress, data);
    wramPortAddress = wramPortAddress + 1;
    return;
  case 0x2181: wramPortAddress = (wramPortAddress & 0x1ff00) | data; return;
  case 0x2182: wramPortAddress = (wramPortAddress & 0x100ff) | data << 8; return;
  case 0x2183: wramPortAddress = (wramPortAddress & 0x0ffff) | (data & 1) << 16; return;
  case 0x4016:  // JOYWR
    peers->controllerLatch(0, data & 1);
    peers->controllerLatch(1, data & 1);
    return;
  case 0x4200:  // NMITIMEN
    autoReadEnabled = data & 1;
    writeInterruptEnable(data);
    return;
  case 0x4201:  // WRIO: a falling bit 7 latches the picture counters
    // The old ioPort is needed to see the edge, so the compare precedes the store.
    if(ioPort & 0x80 && !(data & 0x80)) peers->latchCounters();
    ioPort = data;
    return;
  case 0x4202: wrmpya = data; return;
  case 0x4203:  // WRMPYB
    // A write during a running operation still clears the result, but its operand is ignored.
    rdmpy = 0;
    if(multiplyCounter || divideCounter) return;
    wrmpyb = data;
    rddiv = uint16_t(data << 8 | wrmpya);
    // The fast path finishes here and leaves both counters at zero, so the next write is accepted
    // at once.
    if(configuration.hacks.cpu.fastMath) {
      rdmpy = uint16_t(wrmpya * data);
    } else {
      multiplyCounter = 8;
      aluShift = data;
    }
    return;
  case 0x4204: wrdiv = uint16_t((wrdiv & 0xff00) | data); return;
  case 0x4205: wrdiv = uint16_t((wrdiv & 0x00ff) | data << 8); return;
  case 0x4206:  // WRDIVB
    rdmpy = wrdiv;
    if(multiplyCounter || divideCounter) return;
    wrdivb = data;
    if(configuration.hacks.cpu.fastMath) {
      if(data) {
        rddiv = uint16_t(wrdiv / data);
        rdmpy = uint16_t(wrdiv % data);
      } else {
        // Division by zero: rdmpy keeps the dividend stored above, so 1000 / 0 reads back as
        // quotient 0xffff, remainder 1000.
        rddiv = 0xffff;
      }
    } else {
      divideCounter = 16;
      aluShift = uint32_t(data) << 16;
    }
    return;
  case 0x4207:  // HTIMEL
  case 0x4208: {  // HTIMEH
    // hTimerPosition holds (htime + 1) * 4 clocks, so it is undone before one half is replaced.
    // From the power-on 0x800, htime is 0x1ff; writing 0x80 to $4207 makes it 0x180 and the
    // position 0x604.
    uint32_t htime = ((hTimerPosition >> 2) - 1) & 0x1ff;
    if(uint16_t(address) == 0x4207) htime = (htime & 0x100) | data;
    else htime = (htime & 0x0ff) | (data & 1) << 8;
    hTimerPosition = (htime + 1) << 2;
    retestTimer();
    return;
  }
  case 0x4209: vTimerLine = (vTimerLine & 0x100) | data; retestTimer(); return;
  case 0x420a: vTimerLine = (vTimerLine & 0x0ff) | (data & 1) << 8; retestTimer(); return;
  case 0x420b:  // MDMAEN
    for(uint32_t n = 0; n < 8; n++) channels[n].dmaEnabled = data >> n & 1;
    // This only files the request; serviceDMA runs it at the start of a later bus cycle. Writing
    // zero disables the channels without a request.
    if(data) dmaRequested = true;
    return;
  case 0x420c:  // HDMAEN
    // No request is raised here: serviceDMA looks at these bits when HDMA falls due.
    for(uint32_t n = 0; n < 8; n++) channels[n].hdmaEnabled = data >> n & 1;
    return;
  case 0x420d: fastRomSelected = data & 1; return;
  }
}

}
