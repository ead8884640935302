// Start-up of the headless console: the time from a process's start to its
// first emulated frame, and the process's peak resident memory by then and
// after a second of play. Each measurement is a fresh process (this program
// run again with --child), so the loader, static construction and the
// first page faults all count, as they do when a user opens a game.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <headless/host.hpp>

#include "peak-resident.hpp"

extern char** environ;

namespace {

// The child: loads the game, runs one frame and says so on the pipe at
// |fd|, then runs a second of play and reports its peak memory.
auto child(const char* path, int fd, bool fast) -> int {
  Headless::Host host;
  host.keepFrames = false;
  host.keepSamples = false;
  if(!host.insert(path) || !host.configure("Hacks/PPU/Fast", fast ? "true" : "false") || !host.boot()) return 2;
  host.run(1);
  double first = bench::peakResidentMiB();
  if(write(fd, "f", 1) != 1) return 3;
  host.run(59);
  char text[64];
  int length = snprintf(text, sizeof text, "%.2f %.2f\n", first, bench::peakResidentMiB());
  if(write(fd, text, size_t(length)) != length) return 3;
  return 0;
}

struct Sample {
  double milliseconds = 0;
  double firstMiB = 0;
  double peakMiB = 0;
};

auto spawnChild(const std::string& game, bool fast, Sample& sample) -> bool {
  int pipes[2];
  if(pipe(pipes) != 0) return false;
  std::string fd = std::to_string(pipes[1]);
  std::string self = "/proc/self/exe";
  const char* arguments[] = {self.c_str(), "--child", game.c_str(), fd.c_str(), fast ? "fast" : "dot", nullptr};
  pid_t pid = 0;
  auto before = std::chrono::steady_clock::now();
  bool started = posix_spawn(&pid, self.c_str(), nullptr, nullptr, (char* const*)arguments, environ) == 0;
  close(pipes[1]);
  char mark = 0;
  bool first = started && read(pipes[0], &mark, 1) == 1;
  sample.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
  char text[64] = {};
  size_t length = 0;
  while(first && length + 1 < sizeof text) {
    ssize_t got = read(pipes[0], text + length, sizeof text - 1 - length);
    if(got <= 0) break;
    length += size_t(got);
  }
  close(pipes[0]);
  int status = 0;
  if(started) waitpid(pid, &status, 0);
  if(!first || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  return sscanf(text, "%lf %lf", &sample.firstMiB, &sample.peakMiB) == 2;
}

auto median(std::vector<double> values) -> double {
  if(values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

auto startUp(benchmark::State& state, const std::string& game, bool fast) -> void {
  std::vector<double> times, first, peak;
  for(auto _ : state) {
    Sample sample;
    if(!spawnChild(game, fast, sample)) return state.SkipWithError(("the game does not run: " + game).c_str());
    times.push_back(sample.milliseconds);
    first.push_back(sample.firstMiB);
    peak.push_back(sample.peakMiB);
  }
  state.counters["msToFirstFrame"] = median(times);
  state.counters["firstFrameMiB"] = median(first);
  state.counters["peakMiB"] = median(peak);
}

struct Registration {
  Registration() {
    for(const char* name : {"hello_world", "Mode1", "sram"}) {
      std::string game = std::string(TARQUIL_TESTDATA) + "/snes/homebrew/" + name + ".sfc";
      for(bool fast : {true, false}) {
        std::string title = std::string("StartUp/") + name + (fast ? "/fast" : "/dot");
        benchmark::RegisterBenchmark(title.c_str(), [game, fast](benchmark::State& state) { startUp(state, game, fast); })
          ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
      }
    }
  }
} registration;

}

auto main(int argc, char** argv) -> int {
  if(argc == 5 && strcmp(argv[1], "--child") == 0) return child(argv[2], atoi(argv[3]), strcmp(argv[4], "fast") == 0);
  benchmark::Initialize(&argc, argv);
  if(benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
