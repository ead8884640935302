#include <superfamicom/system/system.hpp>

#include <emulator/audio.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/controller/controller-port.hpp>
#include <superfamicom/coprocessor/armdsp/armdsp.hpp>
#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/coprocessor/cx4/cx4.hpp>
#include <superfamicom/coprocessor/dsp1/dsp1.hpp>
#include <superfamicom/coprocessor/dsp2/dsp2.hpp>
#include <superfamicom/coprocessor/dsp4/dsp4.hpp>
#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>
#include <superfamicom/coprocessor/event/event.hpp>
#include <superfamicom/coprocessor/hitachidsp/hitachidsp.hpp>
#include <superfamicom/coprocessor/mcc/mcc.hpp>
#include <superfamicom/coprocessor/necdsp/necdsp.hpp>
#include <superfamicom/coprocessor/obc1/obc1.hpp>
#include <superfamicom/coprocessor/rvx1/rvx1.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>
#include <superfamicom/coprocessor/sharprtc/sharprtc.hpp>
#include <superfamicom/coprocessor/spc7110/spc7110.hpp>
#include <superfamicom/coprocessor/st0010/st0010.hpp>
#include <superfamicom/coprocessor/sufamiturbo/sufamiturbo.hpp>
#include <superfamicom/coprocessor/superfx/superfx.hpp>
#include <superfamicom/controller/device-id.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/icd/icd.hpp>
#include <superfamicom/expansion/expansion.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/smp/smp.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/host-access.hpp>
#include <superfamicom/system/random.hpp>

namespace SuperFamicom {

constinit System system;
Emulator::Cheat cheat;
constinit uint32_t connectedDevices[3] = {DeviceID::Gamepad, DeviceID::Gamepad, DeviceID::None};

// The cartridge chips (coprocessors, clocks, decompressors, slot media) hook
// in at the marked places of load, unload, power and serializeAll, in the
// fixed chip order. The cartridge refuses boards whose chips this build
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
  // Chip unloads: ICD, MCC, Event, SA1, SuperFX, HitachiDSP, SPC7110, SDD1,
  // OBC1, RVX1, BSMemory, Sufami Turbo A and B.
  if(cartridge.has.ICD) icd.unload();
  if(cartridge.has.MCC) mcc.unload();
  if(cartridge.has.Event) event.unload();
  if(cartridge.has.SA1) sa1.unload();
  if(cartridge.has.SuperFX) superfx.unload();
  if(cartridge.has.HitachiDSP || cartridge.has.Cx4) hitachidsp.unload();
  if(cartridge.has.SPC7110) spc7110.unload();
  if(cartridge.has.SDD1) sdd1.unload();
  if(cartridge.has.OBC1) obc1.unload();
  if(cartridge.has.RVX1) rvx1.unload();
  if(cartridge.has.BSMemorySlot) bsmemory.unload();
  if(cartridge.has.SufamiTurboSlotA) sufamiturboA.unload();
  if(cartridge.has.SufamiTurboSlotB) sufamiturboB.unload();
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

  // Chip powers (ICD always cold), then their threads appended to
  // cpu.coprocessors: ICD, Event, SA1, SuperFX, ArmDSP, HitachiDSP, NECDSP,
  // EpsonRTC, SharpRTC, SPC7110, RVX1, BSMemory.
  cpu.peers->icd = cartridge.has.ICD ? &icd : nullptr;
  if(cartridge.has.ICD) {
    icd.power(false);
    cpu.coprocessors.append(&icd);
  }
  if(cartridge.has.MCC) mcc.power();
  if(cartridge.has.DIP) dip.power();
  if(cartridge.has.Event) {
    event.power();
    cpu.coprocessors.append(&event);
  }
  if(cartridge.has.SA1) {
    sa1.power();
    cpu.coprocessors.append(&sa1);
  }
  if(cartridge.has.SuperFX) {
    superfx.power();
    cpu.coprocessors.append(&superfx);
  }
  if(cartridge.has.ArmDSP) armdsp.power(), cpu.coprocessors.append(&armdsp);
  if(cartridge.has.HitachiDSP) hitachidsp.power(), cpu.coprocessors.append(&hitachidsp);
  if(cartridge.has.NECDSP) {
    necdsp.power();
    cpu.coprocessors.append(&necdsp);
  }
  if(cartridge.has.EpsonRTC) {
    epsonrtc.power();
    cpu.coprocessors.append(&epsonrtc);
  }
  if(cartridge.has.SharpRTC) {
    sharprtc.power();
    cpu.coprocessors.append(&sharprtc);
  }
  if(cartridge.has.SPC7110) {
    spc7110.power();
    cpu.coprocessors.append(&spc7110);
  }
  if(cartridge.has.DSP1) dsp1.power();
  if(cartridge.has.DSP2) dsp2.power();
  if(cartridge.has.DSP4) dsp4.power();
  if(cartridge.has.ST0010) st0010.power();
  if(cartridge.has.SDD1) sdd1.power();
  if(cartridge.has.OBC1) obc1.power();
  // The RVX1's clock falls with the beam, like the Super Game Boy's.
  cpu.peers->rvx1 = cartridge.has.RVX1 ? &rvx1 : nullptr;
  if(cartridge.has.RVX1) {
    rvx1.power();
    cpu.coprocessors.append(&rvx1);
  }
  if(cartridge.has.Cx4) cx4.power();
  if(cartridge.has.BSMemorySlot) {
    bsmemory.power();
    cpu.coprocessors.append(&bsmemory);
  }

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
