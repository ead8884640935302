// How the console's components reach each other: the S-CPU's peers and the
// S-DSP's links, bound to the real components by every game load.

#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/controller/controller-port.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/smp/smp.hpp>
#include <superfamicom/system/random.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

namespace {
  // Any port number other than 0 selects the second port.
  auto controllerPort(uint32_t port) -> ControllerPort& {
    return port == 0 ? controllerPort1 : controllerPort2;
  }

  // Inside this struct ppu and smp are the pointers inherited from CPUPeers, and random is the
  // method below, so the global objects need the SuperFamicom:: prefix.
  struct Console final : CPUPeers {
    auto latchCounters() -> void override { SuperFamicom::ppu.latchCounters(); }
    auto flushLines() -> void override { PPUfast::Line::flush(); }
    auto portRead(uint32_t port) -> uint8_t override { return SuperFamicom::smp.portRead(port); }
    auto portWrite(uint32_t port, uint8_t data) -> void override { SuperFamicom::smp.portWrite(port, data); }
    auto controllerData(uint32_t port) -> uint8_t override { return controllerPort(port).data(); }
    auto controllerLatch(uint32_t port, bool line) -> void override { controllerPort(port).latch(line); }
    auto latchPointer() -> void override { controllerPort2.latchPointer(); }
    auto title() -> molv::string override { return cartridge.game.title; }
    auto entropy() -> Entropy override { return Entropy(SuperFamicom::random.level); }
    auto random() -> uint64_t override { return SuperFamicom::random.random(); }
  };

  Console console;

  // The dot-based renderer's power-on values come from the same generator.
  struct PictureEntropy final : Dot::Entropy {
    auto level() -> Level override { return Level(SuperFamicom::random.level); }
    auto draw() -> uint64_t override { return SuperFamicom::random.random(); }
    auto fill(uint8_t* data, uint32_t size) -> void override {
      // Each draw advances the one global generator, so the order in which components fill their
      // memories decides what they get.
      fillByEntropy(data, size, SuperFamicom::random.level, [] { return SuperFamicom::random.random(); });
    }
  };

  PictureEntropy pictureEntropy;

  // Console::entropy converts the level by its number alone, so renumbering either enumeration has
  // to stop the build here.
  static_assert(uint32_t(CPUPeers::None) == Random::None && uint32_t(CPUPeers::Low) == Random::Low &&
                uint32_t(CPUPeers::High) == Random::High);
}

auto System::connectComponents() -> void {
  console.ppu = &ppu;
  console.smp = &smp;
  console.vblankLine = &ppu.vblankLine;
  // Cleared on each load so that no pointer from the previous game survives; a value set before
  // this call is lost.
  console.icd = nullptr;
  console.rvx1 = nullptr;
  cpu.peers = &console;
  ppu.entropy = &pictureEntropy;

  // The S-DSP gets addresses, not copies, so later changes to these values reach it without
  // binding again.
  dsp.links.apuFrequency = &apuFrequency;
  dsp.links.runAhead = &runAhead;
  dsp.links.gameTitle = &cartridge.game.title;

  // The SMP's cycle accounting reads the S-CPU's rate through this pointer, so it must be set
  // before the SMP runs.
  scheduler.reference = &cpu;
}

}
