// Save-state costs on a small running game: taking and restoring an
// unsynchronized state (what run-ahead and rewind pay every frame), taking a
// synchronized one (threads brought to rest first) and loading it (a
// power-on plus every field), next to one emulated frame for scale.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <emulator/platform.hpp>
#include <molv/vfs/memory-file.hpp>
#include <superfamicom/cartridge/boards.hpp>
#include <superfamicom/interface/interface.hpp>
#include <superfamicom/smp/ipl.hpp>
#include <superfamicom/system/configuration.hpp>

namespace {

// A LoROM game that turns the screen on and loops; NMI on.
struct Host : Emulator::Platform {
  // The 32 KiB image is the bank seen at $8000-$FFFF, so a CPU address maps to the offset address
  // & 0x7fff: the reset vector at $FFFC sits at 0x7ffc and holds $8000, which is offset 0, where
  // the program is copied.
  Host() : rom(0x8000, 0) {
    const uint8_t program[] = {
      0x78, 0x18, 0xfb, 0xe2, 0x30,  // sei; clc; xce; sep #$30
      0xa9, 0x0f, 0x8d, 0x00, 0x21,  // lda #$0f; sta $2100
      0xa9, 0x80, 0x8d, 0x00, 0x42,  // lda #$80; sta $4200
      0xe6, 0x10, 0x80, 0xfc,        // loop: inc $10; bra loop
    };
    for(uint32_t n = 0; n < sizeof program; n++) rom[n] = program[n];
    // NMI is enabled by the write to $4200, so its vector needs a handler: $8100 is offset 0x0100,
    // a bare rti that returns to the loop.
    rom[0x0100] = 0x40;                          // rti
    rom[0x7fea] = 0x00, rom[0x7feb] = 0x81;      // native NMI
    rom[0x7ffc] = 0x00, rom[0x7ffd] = 0x80;      // reset
    manifest = "game\n  title: BENCH\n  region: NTSC\n  board: SHVC-1A0N-01\n"
               "    memory\n      type: ROM\n      size: 0x8000\n      content: Program\n";
    // The former platform is kept so that the destructor can put it back; hosts must therefore end
    // in the reverse order of their creation.
    previous = Emulator::platform;
    Emulator::platform = this;
  }
  ~Host() { Emulator::platform = previous; }

  // Id 0 serves the system's files and id 1 the game's. Anything else, and every request that is
  // not a plain read, gets an empty pointer, so nothing is written to disk.
  auto open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool)
    -> molv::shared_pointer<molv::vfs::file> override {
    if(mode != molv::vfs::file::mode::read) return {};
    if(id == 0 && name == "ipl.rom") return molv::vfs::memory::file::open(SuperFamicom::IPLROM, 64);
    if(id == 0 && name == "boards.qel") {
      auto text = SuperFamicom::boardDatabase();
      return molv::vfs::memory::file::open(text.data(), text.size());
    }
    if(id == 1 && name == "manifest.qel") return molv::vfs::memory::file::open(manifest.data(), manifest.size());
    if(id == 1 && name == "program.rom") return molv::vfs::memory::file::open(rom.data(), rom.size());
    return {};
  }
  auto load(uint32_t id, const molv::string&, const molv::string&, const molv::vector<molv::string>&) -> Load override {
    return {true, id, "Auto"};
  }

  std::vector<uint8_t> rom;
  molv::string manifest;
  Emulator::Platform* previous = nullptr;
};

struct Console {
  // The configuration is global, so it is reset first to drop what an earlier benchmark set, and
  // filled in before load and power. The four frames run here stay outside the timed loops.
  explicit Console(bool fast) {
    SuperFamicom::configuration.reset();
    SuperFamicom::configuration.hacks.ppu.fast = fast;
    SuperFamicom::configuration.hacks.entropy = "None";
    emulator.load();
    emulator.power();
    for(int n = 0; n < 4; n++) emulator.run();
  }
  ~Console() { emulator.unload(); }

  // Order matters: host is constructed first, so it is the current platform before the emulator
  // exists, and it is destroyed last. The destructor's unload runs while both are still alive.
  Host host;
  SuperFamicom::Interface emulator;
};

void Frame(benchmark::State& state) {
  Console console(state.range(0));
  for(auto _ : state) console.emulator.run();
  state.SetItemsProcessed(state.iterations());
}

// Each pass restores the state it has just taken, reusing the same serializer in Load mode, and no
// frame is run in between. The byte rate counts one state's size per pass, although it is both
// written and read.
void UnsynchronizedSaveAndLoad(benchmark::State& state) {
  Console console(state.range(0));
  for(auto _ : state) {
    auto s = console.emulator.serialize(false);
    s.setMode(molv::serializer::Load);
    if(!console.emulator.unserialize(s, true)) state.SkipWithError("state refused");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * console.emulator.serialize(false).size());
}

void SynchronizedSave(benchmark::State& state) {
  Console console(state.range(0));
  for(auto _ : state) benchmark::DoNotOptimize(console.emulator.serialize(true).size());
}

// The state is saved once, outside the timing. Each pass needs its own serializer so that reading
// starts at the first byte again.
void SynchronizedLoad(benchmark::State& state) {
  Console console(state.range(0));
  auto saved = console.emulator.serialize(true);
  for(auto _ : state) {
    molv::serializer s(saved.data(), saved.size());
    if(!console.emulator.unserialize(s)) state.SkipWithError("state refused");
  }
}

BENCHMARK(Frame)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(UnsynchronizedSaveAndLoad)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(SynchronizedSave)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(SynchronizedLoad)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}
