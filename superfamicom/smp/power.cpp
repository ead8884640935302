// Loading the boot ROM, and the sound CPU's power-up.

#include <emulator/platform.hpp>
#include <superfamicom/smp/smp.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

// A file shorter than the boot ROM would leave part of it undefined: that
// is a failed load, not a ROM padded with zeros.
auto SMP::load() -> bool {
  auto file = Emulator::platform->open(Emulator::Medium::System, "ipl.rom", molv::vfs::file::mode::read, true);
  if(!file || file->size() < sizeof bootROM) return false;
  uint8_t image[sizeof bootROM];
  for(auto& byte : image) byte = file->read();
  if(file->failed()) return false;
  for(uint32_t n = 0; n < sizeof bootROM; n++) bootROM[n] = image[n];
  return true;
}

// A reset is a full power-up; the APU RAM belongs to the S-DSP's power.
auto SMP::power(bool) -> void {
  Processor::SPC700::power();
  create(SMP::threadEntry, system.apuFrequency / 12.0);
  r.pc = uint16_t(bootROM[62] | bootROM[63] << 8);

  reserved[0] = reserved[1] = 0;
  for(auto& port : inputPorts) port = 0;
  for(auto& port : outputPorts) port = 0;
  aux[0] = aux[1] = 0;
  dspAddress = 0;
  ramWaitSelect = 0;
  internalWaitSelect = 0;
  timer0 = {};
  timer1 = {};
  timer2 = {};
  timerClocks = 0;
  ramWritable = 1;
  ramDisable = 0;
  timersDisable = 0;
  timersEnable = 1;
  bootROMEnable = 1;
}

}
