// Two program instances changing one game's state archive at the same
// moment: every change either reports success and is in the archive
// afterwards, or is refused with a message. Each round starts two racer
// processes (helper/state-racer.cpp) that wait for each other and then
// make their change; TARQUIL_STATE_RACE_ROUNDS sets the rounds per race.

#include "running.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <molv/decode/zip.hpp>

#if defined(_WIN32)
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace {

using namespace tarquil::test;

auto rounds() -> uint32_t {
  auto text = std::getenv("TARQUIL_STATE_RACE_ROUNDS");
  if(text && std::atoi(text) > 0) return uint32_t(std::atoi(text));
#if defined(_WIN32)
  return 4;  // a process start under Wine takes a good part of a second
#else
  return 12;
#endif
}

// A racer process, started at once; finish() waits for its exit status.
struct Racer {
#if defined(_WIN32)
  auto start(const std::vector<std::string>& arguments) -> bool {
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    auto program = std::filesystem::path(module).parent_path() / STATE_RACER;
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for(auto& argument : arguments) line += L" \"" + std::filesystem::path(argument).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Wine under load now and then refuses a start that a second try makes.
    for(int tries = 0; tries < 2; tries++) {
      if(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return true;
      std::printf("racer start refused (error %lu)%s\n", GetLastError(), tries ? "" : ", trying once more");
    }
    return false;
  }
  auto finish() -> int {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
  }
  PROCESS_INFORMATION process{};
#else
  auto start(const std::vector<std::string>& arguments) -> bool {
    std::vector<std::string> line{STATE_RACER};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for(auto& argument : line) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return posix_spawn(&child, STATE_RACER, nullptr, nullptr, pointers.data(), environ) == 0;
  }
  auto finish() -> int {
    int status = 0;
    if(::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 2;
    return WEXITSTATUS(status);
  }
  pid_t child = 0;
#endif
};

struct StateRaces : RunningGame {
  std::string whole;
  const std::string junk = "PK not an archive";

  void SetUp() override {
    RunningGame::SetUp();
    open();
    passes(2);
    // Real states, so that a racer can load one.
    for(const char* name : {"Managed/Base", "Managed/Old", "Managed/Victim"}) ASSERT_TRUE(program.saveState(name));
    whole = contents("Counter.vkz");
  }

  auto members() -> std::vector<std::string> { return archiveMembers(at("Counter.vkz")); }
  auto holds(const std::string& name) -> bool {
    auto names = members();
    return std::find(names.begin(), names.end(), name + ".vkt") != names.end();
  }

  // Rounds of one race: the first racer saves Managed/A, the second does
  // what it is given. Returns the rounds in which a reported change is
  // missing afterwards.
  auto race(bool damaged, const std::vector<std::string>& other) -> uint32_t {
    uint32_t lost = 0, refused = 0, total = rounds();
    for(uint32_t round = 0; round < total; round++) {
      SCOPED_TRACE(round);
      for(const char* name : {"Counter.vkz.bad", "Counter.vkz.bad.1", "Counter.vkz.bad.2", "go-a", "go-b"}) {
        std::error_code ignored;
        std::filesystem::remove(native(name), ignored);
      }
      put("Counter.vkz", damaged ? junk : whole);
      std::string folder = at().data();
      Racer first, second;
      std::vector<std::string> saving{folder, "go-a", "go-b", "save", "Managed/A"};
      std::vector<std::string> changing{folder, "go-b", "go-a"};
      changing.insert(changing.end(), other.begin(), other.end());
      if(!first.start(saving)) return ADD_FAILURE() << "no racer", total;
      bool started = second.start(changing);
      int saved = first.finish(), changed = started ? second.finish() : 2;
      EXPECT_TRUE(saved == 0 || saved == 1) << "save status " << saved;
      EXPECT_TRUE(changed == 0 || changed == 1 || (changed == 3 && other[0] != "save")) << "status " << changed;
      refused += (saved != 0) + (changed != 0);

      bool missing = saved == 0 && !holds("Managed/A");
      if(changed == 0) {
        if(other[0] == "save") missing |= !holds(other[1]);
        if(other[0] == "remove") missing |= holds(other[1]);
        if(other[0] == "rename") missing |= !holds(other[2]) || holds(other[1]);
        if(other[0] == "load") missing |= !holds("Quick/Undo");
      }
      if(damaged) {
        // The damaged archive is kept whole, once.
        missing |= contents("Counter.vkz.bad") != junk || present("Counter.vkz.bad.1");
      } else {
        missing |= !holds("Managed/Base");
        // A whole archive always loads, however busy.
        if(other[0] == "load") {
          EXPECT_EQ(changed, 0);
        }
      }
      lost += missing;
    }
    std::printf("%u rounds: %u with a reported change missing, %u changes refused\n", total, lost, refused);
    return lost;
  }
};

TEST_F(StateRaces, TwoSaves) {
  EXPECT_EQ(race(false, {"save", "Managed/B"}), 0u);
  EXPECT_EQ(race(true, {"save", "Managed/B"}), 0u);
}

TEST_F(StateRaces, ASaveAgainstARemove) {
  EXPECT_EQ(race(false, {"remove", "Managed/Victim"}), 0u);
  EXPECT_EQ(race(true, {"remove", "Managed/Victim"}), 0u);
}

TEST_F(StateRaces, ASaveAgainstARename) {
  EXPECT_EQ(race(false, {"rename", "Managed/Old", "Managed/New"}), 0u);
  EXPECT_EQ(race(true, {"rename", "Managed/Old", "Managed/New"}), 0u);
}

// A load reads its state and then writes the undo state.
TEST_F(StateRaces, ASaveAgainstALoad) {
  EXPECT_EQ(race(false, {"load", "Managed/Base"}), 0u);
  EXPECT_EQ(race(true, {"load", "Managed/Base"}), 0u);
}

}
