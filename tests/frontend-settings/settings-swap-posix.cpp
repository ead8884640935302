// The settings file flipped between a plain file the reader rejects and a
// named pipe while the program starts again and again: the pipe is never
// moved aside, and whatever was moved is a file that was read.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <frontend/settings/settings.hpp>

#include "../molv/no-file.hpp"
#include "../molv/scratch-folder.hpp"

namespace {

struct SettingsSwap : tarquil::test::ScratchFolder {};

TEST_F(SettingsSwap, APipePutInPlaceOfTheFileReadIsNeverMovedAside) {
  const std::string broken = "Bad!Name: 1\n";
  put("tarquil-settings.qel", broken);
  std::atomic<bool> stop{false};
  std::atomic<uint32_t> flips{0};
  // Each flip puts a new pipe or a new broken file in place by a rename.
  std::thread flipper([&] {
    for(uint32_t n = 0; !stop; n++) {
      bool pipe = n & 1;
      auto spare = native(pipe ? "spare-pipe" : "spare-file");
      if(pipe) {
        if(!tarquil::test::makeNoFile(spare.string(), tarquil::test::NoFile::Pipe)) break;
      } else {
        put("spare-file", broken);
      }
      std::error_code ignored;
      std::filesystem::rename(spare, native("tarquil-settings.qel"), ignored);
      flips++;
    }
  });
  uint32_t pipesMoved = 0, moved = 0;
  for(uint32_t round = 0; round < 1000; round++) {
    settings = Settings{};
    settings.location = at("tarquil-settings.qel");
    settings.load();
    for(auto& entry : std::filesystem::directory_iterator(native(""))) {
      auto name = entry.path().filename().string();
      if(name.find(".bad") == std::string::npos) continue;
      moved++;
      if(!std::filesystem::is_regular_file(std::filesystem::symlink_status(entry.path()))) pipesMoved++;
      else EXPECT_EQ(contents(name), broken);
      std::filesystem::remove(entry.path());
    }
  }
  stop = true;
  flipper.join();
  EXPECT_EQ(pipesMoved, 0u) << "of " << moved << " moved aside, in " << flips << " flips";
  EXPECT_GT(flips, 0u);
}

}
