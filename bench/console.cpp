// Whole-console speed: emulated frames per second of the headless host, and
// the process's processor time per 1,000 frames (every thread of it), on
// the homebrew programs, a few test ROMs and a busy synthetic scene; the
// fast renderer with one thread, with its default group, and with its
// default group while a background load of one busy process per core runs;
// the dot-based renderer as it comes. Also the process's peak resident
// memory.

#include <benchmark/benchmark.h>

#include <omp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>
#include <molv/file.hpp>

namespace {

// Peak resident set of the process in MiB, from /proc (0 where unknown).
auto peakResidentMiB() -> double {
  FILE* file = fopen("/proc/self/status", "r");
  if(!file) return 0;
  char line[256];
  double kib = 0;
  while(fgets(line, sizeof line, file)) {
    if(strncmp(line, "VmHWM:", 6) == 0) kib = strtod(line + 6, nullptr);
  }
  fclose(file);
  return kib / 1024.0;
}

// Mode 1 with three noisy 64x64-tile backgrounds, 128 random objects, colour
// math against the subscreen and a window, scrolled every frame: every
// layer and the compositor have work on every dot.
auto busyScene() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom(4);
  uint32_t seed = 0x2545f491;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return uint8_t(seed);
  };
  for(uint32_t bank = 1; bank <= 2; bank++) {
    for(uint32_t n = 0; n < 0x8000; n++) rom.at(bank, n) = next();  // VRAM
  }
  for(uint32_t n = 0; n < 512 + 544; n++) rom.at(3, n) = next();    // CGRAM, OAM

  Headless::Code code{rom, 0x8000};
  code.emit({0x78, 0x18, 0xfb, 0xc2, 0x10});  // sei; clc; xce; rep #$10
  code.set8(0x2100, 0x80);                    // forced blank while loading
  code.set8(0x2115, 0x80).set16(0x2116, 0x0000);
  code.dma(0x01, 0x18, 1, 0, 0x8000);
  code.dma(0x01, 0x18, 2, 0, 0x8000);
  code.set8(0x2121, 0x00).dma(0x00, 0x22, 3, 0, 512);
  code.set16(0x2102, 0x0000).dma(0x00, 0x04, 3, 512, 544);
  code.set8(0x2105, 0x09);                    // mode 1, BG3 on top
  code.set8(0x2101, 0x62);                    // 16x16 and 32x32 objects
  code.set8(0x2107, 0x13).set8(0x2108, 0x23).set8(0x2109, 0x33);  // 64x64 maps
  code.set8(0x210b, 0x00).set8(0x210c, 0x04);
  code.set8(0x212c, 0x17).set8(0x212d, 0x13);  // main: BG1-3, OBJ; sub: BG1-2, OBJ
  code.set8(0x2126, 0x30).set8(0x2127, 0xd0).set8(0x2123, 0x03).set8(0x212e, 0x01);
  code.set8(0x2130, 0x02).set8(0x2131, 0x7f);  // add the subscreen, halved, on everything
  code.set8(0x2100, 0x0f);
  code.set8(0x4200, 0x80);
  code.emit({0x80, 0xfe});                    // bra *

  Headless::Code nmi{rom, 0x9000};
  nmi.emit({0xe6, 0x00, 0xa5, 0x00});                      // inc $00; lda $00
  nmi.emit({0x8d, 0x0d, 0x21, 0x9c, 0x0d, 0x21});          // BG1 horizontal scroll
  nmi.emit({0x8d, 0x10, 0x21, 0x9c, 0x10, 0x21});          // BG2 vertical scroll
  nmi.emit({0x8d, 0x11, 0x21, 0x9c, 0x11, 0x21});          // BG3 horizontal scroll
  nmi.emit({0xad, 0x10, 0x42, 0x40});                      // lda $4210; rti
  return rom.build(0x8000, 0x9000);
}

// The shared test data beside the project checkout.
auto testROM(const std::string& relative) -> std::string {
  return std::string(TARQUIL_TESTDATA) + "/" + relative;
}

// Processor time of the whole process so far (all its threads), in seconds.
auto processSeconds() -> double {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One busy process per core, for as long as it lives. The processes die
// with the benchmark even when it is killed, and after ten minutes anyway.
class BackgroundLoad {
public:
  BackgroundLoad() {
    uint32_t cores = std::thread::hardware_concurrency();
    for(uint32_t n = 0; n < (cores ? cores : 1); n++) {
      pid_t child = fork();
      if(child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        alarm(600);
        volatile uint64_t spin = 0;
        while(true) spin = spin + 1;
      }
      if(child > 0) children.push_back(child);
    }
  }
  ~BackgroundLoad() {
    for(pid_t child : children) kill(child, SIGKILL);
    for(pid_t child : children) waitpid(child, nullptr, 0);
  }
  BackgroundLoad(const BackgroundLoad&) = delete;
  auto operator=(const BackgroundLoad&) -> BackgroundLoad& = delete;

private:
  std::vector<pid_t> children;
};

// How the fast renderer's flush is given threads.
enum class Threads { One, Default, DefaultLoaded };

const int defaultThreads = omp_get_max_threads();

auto runFrames(benchmark::State& state, const molv::vector<uint8_t>& image, bool fast, Threads threads) -> void {
  omp_set_num_threads(threads == Threads::One ? 1 : defaultThreads);
  Headless::Host host;
  host.keepFrames = false;
  host.keepSamples = false;
  if(!host.insert(image, "bench.sfc") || !host.configure("Hacks/PPU/Fast", fast ? "true" : "false") || !host.boot()) {
    state.SkipWithError("the game does not load");
    return;
  }
  host.run(30);  // past the start-up code, and the worker group started
  std::unique_ptr<BackgroundLoad> load;
  if(threads == Threads::DefaultLoaded) {
    load = std::make_unique<BackgroundLoad>();
    usleep(100'000);  // let the load take the cores
  }
  double before = processSeconds();
  for(auto _ : state) host.run(1);
  double spent = processSeconds() - before;
  load.reset();
  omp_set_num_threads(defaultThreads);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cpuSec/1000f"] = spent * 1000.0 / double(state.iterations());
  state.counters["threads"] = threads == Threads::One ? 1 : defaultThreads;
  state.counters["peakMiB"] = peakResidentMiB();
}

auto runFile(benchmark::State& state, const std::string& path, bool fast, Threads threads) -> void {
  auto image = molv::file::read(path.c_str());
  if(image.size() == 0) {
    state.SkipWithError(("cannot read " + path).c_str());
    return;
  }
  runFrames(state, image, fast, threads);
}

struct Registration {
  Registration() {
    struct Game {
      std::string name;
      std::string path;
    };
    std::vector<Game> games;
    for(const char* name : {"DynamicSprite", "Mode0", "Mode1", "Mode1MixedScroll", "Mode1Png", "Mode3", "SimpleSprite",
                            "hello_world", "input", "random", "sram", "tada", "timer"}) {
      games.push_back({name, std::string("snes/homebrew/") + name + ".sfc"});
    }
    games.push_back({"cputest", "snes/cpu-spc-suite/cputest.sfc"});
    games.push_back({"spctest", "snes/cpu-spc-suite/spctest.sfc"});
    games.push_back({"CPUADC", "snes/opcode-screens/CPUADC.sfc"});
    games.push_back({"spc_dsp6", "snes/spc-screens/spc_dsp6.sfc"});
    games.push_back({"busy-scene", ""});

    struct Setup {
      const char* name;
      bool fast;
      Threads threads;
    };
    const Setup setups[] = {
      {"fast/one-thread", true, Threads::One},
      {"fast/default", true, Threads::Default},
      {"fast/default-loaded", true, Threads::DefaultLoaded},
      {"dot", false, Threads::Default},
    };
    for(auto& setup : setups) {
      for(auto& game : games) {
        std::string name = "Console/" + game.name + "/" + setup.name;
        std::string path = game.path.empty() ? "" : testROM(game.path);
        bool fast = setup.fast;
        Threads threads = setup.threads;
        auto* bench = benchmark::RegisterBenchmark(name.c_str(), [path, fast, threads](benchmark::State& state) {
          if(path.empty()) runFrames(state, busyScene(), fast, threads);
          else runFile(state, path, fast, threads);
        });
        bench->Unit(benchmark::kMillisecond)->UseRealTime();
        // A fixed count of frames: the processor time per frame is then
        // taken over the same work in every setup.
        if(fast) bench->Iterations(1200);
      }
    }
  }
} registration;

}
