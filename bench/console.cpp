// Whole-console speed: emulated frames per second of the headless host, the
// emulation thread's wall and processor time per frame, and the process's
// processor time per 1,000 frames (every thread of it), on
// the homebrew programs, a few test ROMs and a busy synthetic scene; the
// fast renderer with one thread and with its default group, each also
// while a background load of one busy process per core runs, and the two
// taken turn about under one load; both paced at 60 frames a second as
// the program runs them;
// the dot-based renderer as it comes. Also the process's peak resident
// memory.

#include <benchmark/benchmark.h>

#include <omp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>
#include <molv/file.hpp>
#include <superfamicom/ppu-fast/ppu.hpp>

#include "peak-resident.hpp"

namespace {

// Mode 1 with three noisy 64x64-tile backgrounds, 128 random objects, colour
// math against the subscreen and a window, scrolled every frame: every
// layer and the compositor have work on every dot.
auto busyScene() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom(4);
  Headless::RandomBytes random{0x2545f491};
  Headless::fillPictureNoise(rom, random);                           // VRAM, CGRAM
  for(uint32_t n = 512; n < 512 + 544; n++) rom.at(3, n) = random.next();  // OAM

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

// A Super FX plotting without end from its instruction cache: every pixel
// of a 256x256 sweep in a new colour, four instructions and a pixel cache
// flush per eight pixels, the GSU at its board clock the whole frame.
auto superFXScene() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  const uint8_t gsu[32] = {
    0xfc, 0x00, 0x00,        // iwt r12,#0: 65536 turns
    0xfd, 0x07, 0x00,        // iwt r13,#$0007
    0x01,                    // nop
    0x4c,                    // $07: plot
    0xb1, 0x12, 0xc0,        // from r1; to r2; hib: y from the high byte
    0xd3, 0xb3, 0x4e,        // inc r3; from r3; color
    0x3c, 0x01,              // loop; nop
    0x05, 0xee, 0x01,        // bra $0000; nop
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
  };
  for(uint32_t n = 0; n < 32; n++) rom.at(0, 0x100 + n) = gsu[n];
  Headless::Code code{rom, 0x8000};
  code.emit({0x78});
  code.set8(0x303a, 0x09);                        // RAM to the GSU, 4 bits per pixel
  code.emit({0xa2, 0x00, 0xbd, 0x00, 0x81, 0x9d, 0x00, 0x31, 0xe8, 0xe0, 0x20, 0xd0, 0xf5});  // the cache
  code.set8(0x301e, 0x00).set8(0x301f, 0x00);     // go
  code.emit({0x80, 0xfe});
  auto image = rom.build();
  image[0x7fd6] = 0x15;  // Super FX with RAM
  return image;
}

// An SA-1 looping without end in its I-RAM: multiply on the arithmetic
// unit, read the product back, store it into BW-RAM and count, while the
// S-CPU polls the SA-1's status register.
auto sa1Scene() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  const uint8_t sa1[] = {
    0xa9, 0xff, 0x8d, 0x2a, 0x22, 0x8d, 0x27, 0x22,  // $3000: both RAMs open
    0xa9, 0x11, 0x8d, 0x51, 0x22, 0x9c, 0x52, 0x22,  // $3008: A = $0011
    0xee, 0x53, 0x22, 0x9c, 0x54, 0x22,              // B counts up
    0xad, 0x06, 0x23, 0x8d, 0x00, 0x60,              // product to BW-RAM
    0xee, 0x00, 0x31,                                // inc $3100
    0x80, 0xe7,                                      // bra $3008
  };
  for(uint32_t n = 0; n < sizeof sa1; n++) rom.at(0, 0x100 + n) = sa1[n];
  Headless::Code code{rom, 0x8000};
  code.set8(0x2229, 0xff);                                        // I-RAM open
  code.emit({0x78, 0xa2, 0x00, 0xbd, 0x00, 0x81, 0x9d, 0x00, 0x30, 0xe8, 0xe0, 0x28, 0xd0, 0xf5});  // into I-RAM
  code.set8(0x2203, 0x00).set8(0x2204, 0x30).set8(0x2200, 0x00);  // reset vector $3000, out of reset
  code.emit({0xad, 0x00, 0x23, 0x80, 0xfb});                      // lda $2300; bra
  auto image = rom.build();
  image[0x7fd5] = 0x23;  // SA-1 map
  image[0x7fd6] = 0x35;  // SA-1 with battery RAM
  image[0x7fd8] = 0x03;  // 8 KiB BW-RAM
  return image;
}

// An SPC7110 board with its Epson clock: the S-CPU starts one tile
// transfer, then loops over a multiply, the data port, the decompressed
// data and the clock's ready bit; both chips' threads run the whole frame,
// mostly idle, as in the games.
auto spc7110Scene() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  Headless::Code code{rom, 0x8000};
  code.emit({0x78, 0x18, 0xfb});                  // sei; clc; xce
  code.set8(0x4801, 0x00).set8(0x4802, 0x00).set8(0x4803, 0x00).set8(0x4804, 0x00);
  code.set8(0x4806, 0x00);                        // start a transfer
  code.set8(0x4840, 0x01);                        // select the clock
  code.emit({0xa9, 0x12, 0x8d, 0x24, 0x48, 0x8d, 0x25, 0x48,  // multiply
             0xad, 0x28, 0x48, 0xad, 0x10, 0x48, 0xad, 0x00, 0x48, 0xad, 0x42, 0x48,
             0x80, 0xea});
  return Headless::spc7110Image(rom.build());
}

// The shared test data beside the project checkout.
auto testROM(const std::string& relative) -> std::string {
  if(relative.starts_with('/')) return relative;
  return std::string(TARQUIL_TESTDATA) + "/" + relative;
}

// Processor time of the calling thread so far, in seconds.
auto threadSeconds() -> double {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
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
enum class Threads { One, OneLoaded, Default, DefaultLoaded };

const int defaultThreads = omp_get_max_threads();

// Boots the game on |host| with the fast renderer (or the dot one), runs it
// past its start-up and the worker group's, and starts the background load
// when asked for; false, with the benchmark skipped, when the game does not
// load.
auto prepare(benchmark::State& state, Headless::Host& host, const molv::vector<uint8_t>& image, bool fast, bool loaded,
             std::unique_ptr<BackgroundLoad>& load) -> bool {
  host.keepFrames = false;
  host.keepSamples = false;
  if(!host.insert(image, "bench.sfc") || !host.configure("Hacks/PPU/Fast", fast ? "true" : "false") || !host.boot()) {
    state.SkipWithError("the game does not load");
    return false;
  }
  host.run(30);
  if(loaded) {
    load = std::make_unique<BackgroundLoad>();
    usleep(100'000);  // let the load take the cores
  }
  return true;
}

auto runFrames(benchmark::State& state, const molv::vector<uint8_t>& image, bool fast, Threads threads) -> void {
  const bool one = threads == Threads::One || threads == Threads::OneLoaded;
  omp_set_num_threads(one ? 1 : defaultThreads);
  Headless::Host host;
  std::unique_ptr<BackgroundLoad> load;
  if(!prepare(state, host, image, fast, threads == Threads::OneLoaded || threads == Threads::DefaultLoaded, load)) return;
  double before = processSeconds();
  double mainBefore = threadSeconds();
  auto wallBefore = std::chrono::steady_clock::now();
  for(auto _ : state) host.run(1);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  double mainSpent = threadSeconds() - mainBefore;
  double spent = processSeconds() - before;
  load.reset();
  omp_set_num_threads(defaultThreads);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cpuSec/1000f"] = spent * 1000.0 / double(state.iterations());
  // The emulation thread's own share: wall time per frame and its processor
  // time per frame, in milliseconds.
  state.counters["ms/f"] = wall * 1000.0 / double(state.iterations());
  state.counters["mainCpuMs/f"] = mainSpent * 1000.0 / double(state.iterations());
  state.counters["threads"] = one ? 1 : SuperFamicom::PPUfast::Line::flushGroup(224);
  state.counters["peakMiB"] = bench::peakResidentMiB();
}

// One thread and the default group taken turn about on the same game, under
// one background load or without: blocks of frames alternate (one, default,
// default, one, ...), so a drift of the machine's scheduling over the run
// falls on both alike. Reports both frame rates, their ratio, both processor
// times and the emulation thread's wall and processor time per frame.
auto runPaired(benchmark::State& state, const molv::vector<uint8_t>& image, bool loaded) -> void {
  constexpr uint32_t BlockFrames = 30, Rounds = 40;
  Headless::Host host;
  std::unique_ptr<BackgroundLoad> load;
  if(!prepare(state, host, image, true, loaded, load)) return;
  double seconds[2] = {}, processor[2] = {}, mainProcessor[2] = {};
  uint64_t frames[2] = {};
  for(auto _ : state) {
    for(uint32_t round = 0; round < Rounds; round++) {
      for(uint32_t turn = 0; turn < 2; turn++) {
        uint32_t setup = (round + turn) & 1;  // 0: one thread, 1: default
        omp_set_num_threads(setup == 0 ? 1 : defaultThreads);
        double cpuBefore = processSeconds(), mainBefore = threadSeconds();
        auto before = std::chrono::steady_clock::now();
        host.run(BlockFrames);
        seconds[setup] += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        processor[setup] += processSeconds() - cpuBefore;
        mainProcessor[setup] += threadSeconds() - mainBefore;
        frames[setup] += BlockFrames;
      }
    }
  }
  omp_set_num_threads(defaultThreads);
  double oneFps = double(frames[0]) / seconds[0], groupFps = double(frames[1]) / seconds[1];
  state.counters["fps-one"] = oneFps;
  state.counters["fps-default"] = groupFps;
  state.counters["default/one"] = groupFps / oneFps;
  state.counters["cpuSec/1000f-one"] = processor[0] * 1000.0 / double(frames[0]);
  state.counters["cpuSec/1000f-default"] = processor[1] * 1000.0 / double(frames[1]);
  state.counters["ms/f-one"] = seconds[0] * 1000.0 / double(frames[0]);
  state.counters["ms/f-default"] = seconds[1] * 1000.0 / double(frames[1]);
  state.counters["mainCpuMs/f-one"] = mainProcessor[0] * 1000.0 / double(frames[0]);
  state.counters["mainCpuMs/f-default"] = mainProcessor[1] * 1000.0 / double(frames[1]);
}

// As the program runs a game: one frame every 1/60 s, the rest of the time
// asleep, the fast renderer with one thread or its default group, with or
// without the background load. Reports the process's processor time per
// frame (every thread, user and system) and the cores it takes at this pace,
// and the frames that came late. A helper that spins while it waits for lines
// shows here as processor time the one-thread run does not spend.
auto runPaced(benchmark::State& state, const molv::vector<uint8_t>& image, Threads threads) -> void {
  constexpr auto Period = std::chrono::nanoseconds(1'000'000'000 / 60);
  const bool one = threads == Threads::One || threads == Threads::OneLoaded;
  omp_set_num_threads(one ? 1 : defaultThreads);
  Headless::Host host;
  std::unique_ptr<BackgroundLoad> load;
  if(!prepare(state, host, image, true, threads == Threads::OneLoaded || threads == Threads::DefaultLoaded, load)) return;
  uint64_t late = 0;
  double before = processSeconds(), mainBefore = threadSeconds();
  auto start = std::chrono::steady_clock::now(), due = start;
  for(auto _ : state) {
    host.run(1);
    due += Period;
    auto now = std::chrono::steady_clock::now();
    if(now > due) {
      late++;
      due = now;
    } else {
      std::this_thread::sleep_until(due);
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double spent = processSeconds() - before, mainSpent = threadSeconds() - mainBefore;
  load.reset();
  omp_set_num_threads(defaultThreads);
  double frames = double(state.iterations());
  state.counters["fps"] = frames / wall;
  state.counters["cpuMs/f"] = spent * 1000.0 / frames;
  state.counters["mainCpuMs/f"] = mainSpent * 1000.0 / frames;
  state.counters["cores"] = spent / wall;
  state.counters["late"] = double(late);
  state.counters["threads"] = one ? 1 : SuperFamicom::PPUfast::Line::flushGroup(224);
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
    // Any other game, such as the one bench/tone-rom.py writes, by its path.
    if(const char* other = std::getenv("TARQUIL_BENCH_GAME")) games.push_back({"other", other});

    struct Setup {
      const char* name;
      bool fast;
      Threads threads;
    };
    const Setup setups[] = {
      {"fast/one-thread", true, Threads::One},
      {"fast/default", true, Threads::Default},
      {"fast/one-thread-loaded", true, Threads::OneLoaded},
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
    for(bool loaded : {false, true}) {
      for(auto& game : games) {
        std::string path = game.path.empty() ? "" : testROM(game.path);
        std::string name = "Console/" + game.name + (loaded ? "/fast/paired-loaded" : "/fast/paired");
        benchmark::RegisterBenchmark(name.c_str(), [path, loaded](benchmark::State& state) {
          auto image = path.empty() ? busyScene() : molv::file::read(path.c_str());
          if(image.size() == 0) return state.SkipWithError(("cannot read " + path).c_str());
          runPaired(state, image, loaded);
        })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
      }
    }
    struct Paced {
      const char* name;
      Threads threads;
    };
    for(auto [setup, threads] : {Paced{"one-thread", Threads::One}, Paced{"default", Threads::Default},
                                 Paced{"one-thread-loaded", Threads::OneLoaded}, Paced{"default-loaded", Threads::DefaultLoaded}}) {
      for(auto& game : games) {
        std::string path = game.path.empty() ? "" : testROM(game.path);
        std::string name = "Console/" + game.name + "/fast/paced-60/" + setup;
        benchmark::RegisterBenchmark(name.c_str(), [path, threads](benchmark::State& state) {
          auto image = path.empty() ? busyScene() : molv::file::read(path.c_str());
          if(image.size() == 0) return state.SkipWithError(("cannot read " + path).c_str());
          runPaced(state, image, threads);
        })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
      }
    }
    benchmark::RegisterBenchmark("Console/superfx-scene/fast",
      [](benchmark::State& state) { runFrames(state, superFXScene(), true, Threads::Default); })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Console/spc7110-scene/fast",
      [](benchmark::State& state) { runFrames(state, spc7110Scene(), true, Threads::Default); })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Console/sa1-scene/fast",
      [](benchmark::State& state) { runFrames(state, sa1Scene(), true, Threads::Default); })->Unit(benchmark::kMillisecond)->UseRealTime();
  }
} registration;

}
