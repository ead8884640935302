// The I/O page $00F0-$00FF. Only page 0 holds registers: the same offsets
// in page 1 are RAM whatever the direct page. The port reads are in the
// cycle timing, as they are split around the S-CPU's catch-up.

#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/smp/smp.hpp>

namespace SuperFamicom {

auto SMP::readIO(uint16_t address) -> uint8_t {
  // A timer's output runs its pending steps first; the read clears it.
  auto takeOutput = [this](auto& timer) -> uint8_t {
    updateTimers();
    uint8_t data = timer.output;
    timer.output = 0;
    return data;
  };
  switch(address) {
  case 0x00f2: return dspAddress;
  case 0x00f3: return dsp.read(dspAddress & 0x7f);
  case 0x00f8: return aux[0];
  case 0x00f9: return aux[1];
  case 0x00fd: return takeOutput(timer0);
  case 0x00fe: return takeOutput(timer1);
  case 0x00ff: return takeOutput(timer2);
  }
  return 0x00;  // TEST, CONTROL and the targets are write-only
}

auto SMP::writeIO(uint16_t address, uint8_t data) -> void {
  // TEST, CONTROL and the targets change what the next timer steps do.
  if(address <= 0x00f1 || address >= 0x00fa) updateTimers();
  switch(address) {
  case 0x00f0: writeTest(data); break;
  case 0x00f1: writeControl(data); break;
  case 0x00f2: dspAddress = data; break;
  case 0x00f3:
    // The upper half of the window is read-only.
    if(!(dspAddress & 0x80)) dsp.write(dspAddress, data);
    break;
  case 0x00f4: case 0x00f5: case 0x00f6: case 0x00f7:
    synchronizeCPU();
    outputPorts[address & 3] = data;
    break;
  case 0x00f8: aux[0] = data; break;
  case 0x00f9: aux[1] = data; break;
  case 0x00fa: timer0.target = data; break;
  case 0x00fb: timer1.target = data; break;
  case 0x00fc: timer2.target = data; break;
  }
}

// TEST is locked while the direct page is page 1. A change of the timer
// flags is seen by the edge detectors at once.
auto SMP::writeTest(uint8_t data) -> void {
  if(r.p.p) return;
  timersDisable = data >> 0 & 1;
  ramWritable = data >> 1 & 1;
  ramDisable = data >> 2 & 1;
  timersEnable = data >> 3 & 1;
  ramWaitSelect = data >> 4 & 3;
  internalWaitSelect = data >> 6 & 3;
  bool running = timersRunning();
  timer0.edge(running);
  timer1.edge(running);
  timer2.edge(running);
}

// Switching timer 0 or 1 on restarts its count; timer 2 keeps its count
// when switched on and loses it at every other CONTROL write.
auto SMP::writeControl(uint8_t data) -> void {
  bool enable0 = data & 0x01, enable1 = data & 0x02, enable2 = data & 0x04;
  if(!timer0.enable && enable0) timer0.clear();
  if(!timer1.enable && enable1) timer1.clear();
  if(timer2.enable || !enable2) timer2.clear();
  timer0.enable = enable0;
  timer1.enable = enable1;
  timer2.enable = enable2;

  // The port clears take effect at their place relative to the S-CPU's
  // port writes.
  if(data & 0x30) synchronizeCPU();
  if(data & 0x10) inputPorts[0] = inputPorts[1] = 0;
  if(data & 0x20) inputPorts[2] = inputPorts[3] = 0;

  bootROMEnable = data >> 7 & 1;
}

}
