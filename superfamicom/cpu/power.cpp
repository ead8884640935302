// Game load (the chip revision) and power-on / reset.

#include <cstring>

#include <superfamicom/cpu/step.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/system/random.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

auto CPU::load() -> bool {
  version = configuration.system.cpu.version;
  if(version < 1) version = 1;
  if(version > 2) version = 2;
  return true;
}

auto CPU::power(bool reset) -> void {
  WDC65816::power();
  // A console's S-CPU enters its reset vector with S = $01fd: the reset
  // sequence's three stack cycles start from the low byte 0.
  r.s = 0x0100;
  create(threadEntry, system.cpuFrequency);
  coprocessors.reset();

  PPUcounter::reset();
  PPUcounter::scanline = {&CPU::scanline, this};
  // The picture registers read the beam and WRIO through these.
  ppu.links.cpuCounter = this;
  ppu.links.cpuPort = &ioPort;

  const Bus::Plain plain{wram, sizeof wram, true};
  bus.map({&CPU::readWRAM, this}, {&CPU::writeWRAM, this}, "00-3f,80-bf:0000-1fff", 0x2000, 0, 0, plain);
  bus.map({&CPU::readWRAM, this}, {&CPU::writeWRAM, this}, "7e-7f:0000-ffff", 0x20000, 0, 0, plain);
  bus.map({&CPU::readAPUPort, this}, {&CPU::writeAPUPort, this}, "00-3f,80-bf:2140-217f", 0, 0, 0);
  bus.map({&CPU::readIO, this}, {&CPU::writeIO, this}, "00-3f,80-bf:2180-2183,4016-4017,4200-421f", 0, 0, 0);
  bus.map({&CPU::readDMA, this}, {&CPU::writeDMA, this}, "00-3f,80-bf:4300-437f", 0, 0, 0);

  if(!reset) fillWRAM();
  // This game relies on work RAM that starts out all ones.
  if(configuration.hacks.hotfixes && peers->title() == "DIRT RACER") memset(wram, 0xff, sizeof wram);

  for(auto& channel : channels) channel = {};

  wramPortAddress = 0;
  autoReadEnabled = hTimerEnabled = vTimerEnabled = timerIrqEnabled = nmiEnabled = false;
  ioPort = 0xff;
  wrmpya = wrmpyb = 0xff;
  wrdiv = 0xffff;
  wrdivb = 0xff;
  hTimerPosition = 0x800;
  vTimerLine = 0x1ff;
  fastRomSelected = 0;
  rddiv = rdmpy = 0;
  joy1 = joy2 = joy3 = joy4 = 0;
  multiplyCounter = divideCounter = aluShift = 0;

  clockCounter = dmaClocks = cycleClocks = 0;
  samplingBlocked = false;
  refreshPosition = version == 1 ? 530 : 538;
  refreshState = 0;
  hdmaSetupClock = version == 1 ? 20 : 12;
  hdmaSetupRaised = hdmaLineRaised = false;
  hdmaLineClock = 1104;
  vblankPolled = nmiFlag = nmiEdge = nmiDue = nmiFlagGuard = false;
  timerMatched = timerFlag = irqEdge = irqDue = timerFlagGuard = false;
  resetDue = interruptDue = true;
  transferActive = dmaRequested = hdmaRequested = hdmaLineRequest = false;
  autoReadBusy = autoReadLatched = false;
  autoReadStep = 0;
}

// Power-on contents of work RAM, from the console's generator through the peers.
auto CPU::fillWRAM() -> void {
  fillByEntropy(wram, sizeof wram, uint32_t(peers->entropy()), [&] { return peers->random(); });
}

}
