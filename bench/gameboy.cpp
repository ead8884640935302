// The Game Boy core headless: emulated frames per second and processor steps
// per second on test ROMs, on the DMG and on the Super Game Boy model the
// bridge runs (pixels to a callback, one sample every 256 ticks), with the
// heap allocations made per frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gb/Core/boot_rom.h>
#include <gb/Core/gb.h>
#include <tests/support/allocation-counter.hpp>

namespace {

using tarquil::test::allocations;

// Registers one benchmark per ROM and model before main runs, and each of them goes through
// runRom: load the ROM, set up a machine with fixed time and stub callbacks, run 60 frames
// untimed, then time single frames. ROM paths are built from this source file's own location, two
// folders up and one more out to the shared test data, so they depend on the path the compiler was
// given.
auto testROM(const char* relative) -> std::string {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / ".." / "shared" / "testdata" / relative).string();
}

uint64_t fixedSeconds() { return 1'700'000'000; }
uint64_t fixedNanoseconds() { return 0; }
void ignorePixel(GB_machine*, uint8_t) {}
void ignoreSample(GB_machine*, GB_sample*) {}
// The joypad lines are active low, so four set bits mean that no key is down.
void releasedKeys(GB_machine* gb, uint8_t) { GB_joypad_from_icd(gb, 0x0F); }
// Packs to 0xRRGGBB: 0x12, 0x34, 0x56 gives 0x123456.
uint32_t encode(GB_machine*, uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | g << 8 | b; }

void runRom(benchmark::State& state, const char* path, uint32_t model) {
  FILE* file = std::fopen(testROM(path).c_str(), "rb");
  if(!file) {
    state.SkipWithError("cannot read the ROM");
    return;
  }
  // Reads at most 1 MiB, then shrinks to the bytes really read, so the size passed on below is the
  // file's own.
  std::vector<uint8_t> image(1 << 20);
  image.resize(std::fread(image.data(), 1, image.size(), file));
  std::fclose(file);

  GB_wall_clock_override(fixedSeconds, fixedNanoseconds);
  GB_noise_enable(false);
  auto gb = std::make_unique<GB_machine>();
  GB_machine_setup(gb.get(), model);
  GB_boot_rom_from_bytes(gb.get(), GB_boot_program_for(model), 256);
  GB_cartridge_from_bytes(gb.get(), image.data(), image.size());
  GB_power_cycle(gb.get());
  std::vector<uint32_t> screen(160 * 144);
  // Without the SNES side the pixels, samples and joypad writes go to callbacks; other models draw
  // into the local screen buffer, which must outlive the machine's use of it.
  if(model & GB_MODEL_NO_SFC_BIT) {
    GB_sound_set_clocks_per_sample(gb.get(), 256);
    GB_sound_set_highpass(gb.get(), 1);
    GB_on_sample(gb.get(), ignoreSample);
    GB_on_icd_pixel(gb.get(), ignorePixel);
    GB_on_joypad_write(gb.get(), releasedKeys);
  } else {
    GB_on_rgb_encode(gb.get(), encode);
    GB_attach_screen(gb.get(), screen.data());
  }
  GB_turbo_configure(gb.get(), true, true);
  for(int i = 0; i < 60; i++) GB_run_until_vblank(gb.get());  // past the boot program

  uint64_t steps = 0, made = 0;
  for(auto _ : state) {
    uint64_t before = allocations.load(std::memory_order_relaxed);
    // Cleared first, since a flag still set from the last frame would end the loop after one step.
    // Stepping by hand, rather than with GB_run_until_vblank, lets the steps be counted.
    gb->vblank_seen = false;
    do {
      GB_step_machine(gb.get());
      steps++;
    } while(!gb->vblank_seen);
    made += allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = double(made) / double(state.iterations());
  GB_release_machine(gb.get());
}

// The constructor of the static object below does the registering: three ROMs by two models make
// six benchmarks, with names such as GameBoy/oam_bug/sgb.
struct Registration {
  Registration() {
    const struct {
      const char* name;
      const char* path;
    } roms[] = {
      {"cpu_instrs", "gb/blargg/cpu_instrs/cpu_instrs.gb"},
      {"dmg_sound", "gb/blargg/dmg_sound/dmg_sound.gb"},
      {"oam_bug", "gb/blargg/oam_bug/oam_bug.gb"},
    };
    for(auto& rom : roms) {
      for(uint32_t model : {uint32_t(GB_MODEL_DMG_B), uint32_t(GB_MODEL_SGB_NO_SFC)}) {
        std::string name = std::string("GameBoy/") + rom.name + (model == GB_MODEL_DMG_B ? "/dmg" : "/sgb");
        // The path and model are captured by value because the table and loop variables are gone
        // when the benchmark runs; the path points to a string literal, which stays valid.
        benchmark::RegisterBenchmark(name.c_str(), [path = rom.path, model](benchmark::State& state) {
          runRom(state, path, model);
        })->Unit(benchmark::kMillisecond);
      }
    }
  }
} registration;

}  // namespace
