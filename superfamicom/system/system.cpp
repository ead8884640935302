#include <superfamicom/system/system.hpp>

#include <emulator/audio.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/controller/controller-port.hpp>
#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/coprocessor/rvx1/rvx1.hpp>
#include <superfamicom/controller/device-id.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/icd/icd.hpp>
#include <superfamicom/expansion/expansion.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/smp/smp.hpp>
#include <superfamicom/system/chips.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/host-access.hpp>
#include <superfamicom/system/random.hpp>

namespace SuperFamicom {

constinit System system;
Emulator::Cheat cheat;
constinit uint32_t connectedDevices[3] = {DeviceID::Gamepad, DeviceID::Gamepad, DeviceID::None};

// The cartridge chips (coprocessors, clocks, decompressors, slot media) are
// powered, unloaded and serialized down the chip table, in its fixed order. The cartridge refuses boards whose chips this build
// lacks, so a loaded game has none of them.

auto System::load(Emulator::Interface* owner) -> bool {
  loaded = false;
  region = NTSC;
  cpuFrequency = NTSCFrequency;
  apuFrequency = APUFrequency;
  serializeSize[0] = serializeSize[1] = 0;

  bus.reset();
  connectComponents();

  // What a failed step had loaded goes again, so that nothing of it stays
  // mapped to the bus or allocated.
  auto abandon = [&] {
    cartridge.unload();
    bus.reset();
    return false;
  };
  if(!cpu.load()) return abandon();
  if(!smp.load()) return abandon();
  if(!ppu.load()) return abandon();
  if(!dsp.load()) return abandon();
  if(!cartridge.load()) return abandon();

  if(cartridge.region() == "PAL") {
    region = PAL;
    cpuFrequency = PALFrequency;
  }
  if(configuration.hacks.hotfixes && cartridge.game.title == "RENDERING RANGER R2") {
    apuFrequency = RenderingRangerAPUFrequency;
  }
  // Chip loads: the Super Game Boy's Game Boy cartridge when has.ICD (its
  // failure fails the load), the BS Memory pack's flash state when
  // has.BSMemorySlot (a refused pack reads as absent).
  if(cartridge.has.ICD && !icd.load()) return abandon();
  if(cartridge.has.BSMemorySlot) bsmemory.load();

  interface = owner;
  loaded = true;
  return true;
}

auto System::save() -> void {
  if(!loaded) return;
  cartridge.save();
}

auto System::unload() -> void {
  if(!loaded) return;
  controllerPort1.unload();
  controllerPort2.unload();
  expansionPort.unload();
  forEachPresentChip([](const Chip& chip) {
    if(chip.unload) chip.unload();
  });
  cartridge.unload();
  // One game's codes are never written into the next game's memory.
  cheat.reset();
  serializeSize[0] = serializeSize[1] = 0;
  rollback = {};
  loaded = false;
}

auto System::power(bool reset) -> void {
  // Without a game there is nothing to map or run.
  if(!loaded) return;

  fastPPU = configuration.hacks.ppu.fast;
  Emulator::audio.reset(interface);

  random.entropy(Random::Low);
  auto& entropy = configuration.hacks.entropy;
  if(entropy == "None") random.entropy(Random::None);
  if(entropy == "Low") random.entropy(Random::Low);
  if(entropy == "High") random.entropy(Random::High);

  scheduler.reference = &cpu;
  cpu.power(reset);
  smp.power(reset);
  dsp.power(reset);
  ppu.power(reset);

  // The Super Game Boy's and the RVX1's clocks fall with the beam: the S-CPU
  // steps them itself.
  cpu.peers->icd = cartridge.has.ICD ? &icd : nullptr;
  cpu.peers->rvx1 = cartridge.has.RVX1 ? &rvx1 : nullptr;
  forEachPresentChip([](const Chip& chip) {
    if(chip.power) chip.power();
    if(chip.thread) cpu.coprocessors.append(chip.thread());
  });

  scheduler.active = cpu.thread;

  controllerPort1.power(PortID::ControllerPort1);
  controllerPort2.power(PortID::ControllerPort2);
  expansionPort.power();
  controllerPort1.connect(connectedDevices[PortID::ControllerPort1]);
  controllerPort2.connect(connectedDevices[PortID::ControllerPort2]);
  expansionPort.connect(connectedDevices[PortID::ExpansionPort]);

  serializeSize[0] = serializeInit(false);
  serializeSize[1] = serializeInit(true);
}

auto System::run() -> void {
  if(!loaded || !powered()) return;
  scheduler.mode = Scheduler::Mode::Run;
  scheduler.enter();
  if(scheduler.event == Scheduler::Event::Frame) frameEvent();
}

auto System::frameEvent() -> void {
  ppu.refresh();
  if(!cheat) return;

  HostAccess access;
  Memory::romWritable = true;
  for(auto& code : cheat) {
    if(code.enable) bus.write(code.address, uint8_t(code.data));
  }
  Memory::romWritable = false;
}

}
