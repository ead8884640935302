/*
 * Checks the host interface from both sides: what its base class answers when nothing is
 * overridden, and that calls through the global pointer reach the object installed there. The
 * default answers are refusals: an empty path, no file, an invalid load and zero input. The last
 * test installs a local host whose answers are built from the arguments, so each expected value
 * shows what arrived.
 */
#include <gtest/gtest.h>

#include <emulator/platform.hpp>
#include <molv/vfs/memory-file.hpp>

namespace {

using Emulator::Platform;

// Overrides nothing, as the Super Game Boy's platform object does.
struct Bare : Platform {};

TEST(Platform, DefaultsAnswerNothingAndDropOutput) {
  Bare host;
  Platform& platform = host;
  EXPECT_EQ(platform.path(1).size(), 0u);
  EXPECT_FALSE(platform.open(0, "ipl.rom", molv::vfs::file::mode::read, true));
  EXPECT_FALSE(platform.open(1, "save.ram", molv::vfs::file::mode::write, false));

  auto load = platform.load(1, "Super Famicom", "sfc", {"Auto", "NTSC", "PAL"});
  EXPECT_FALSE(load.valid);
  EXPECT_EQ(load.pathID, 0u);
  EXPECT_EQ(load.option.size(), 0u);

  uint16_t pixels[4] = {};
  double samples[2] = {0.5, -0.5};
  // These four calls return nothing to compare; the test only needs them to come back.
  platform.videoFrame(pixels, 4, 2, 1, 1);
  platform.audioFrame(samples, 2);
  platform.inputRumble(0, 1, 0, true);
  platform.notify("message");
  EXPECT_EQ(platform.inputPoll(0, 1, 5), 0);
  EXPECT_EQ(platform.dipSettings(molv::Markup::Node{}), 0u);
}

TEST(Platform, LoadResultStartsInvalid) {
  Platform::Load load;
  EXPECT_FALSE(load.valid);
  EXPECT_EQ(load.pathID, 0u);
  EXPECT_EQ(load.option.size(), 0u);
}

TEST(Platform, GlobalStartsAtDefaultsAndCallsReachTheHost) {
  ASSERT_NE(Emulator::platform, nullptr);
  EXPECT_FALSE(Emulator::platform->load(1, "Super Famicom", "sfc").valid);

  struct Host : Platform {
    auto load(uint32_t id, const molv::string&, const molv::string& type, const molv::vector<molv::string>& options)
      -> Load override {
      Load answer;
      answer.valid = type == "bs";
      answer.pathID = id;
      // An empty list has no last element, so option then keeps its initial value.
      if(options.size()) answer.option = options.last();
      return answer;
    }
    auto open(uint32_t id, const molv::string& name, molv::vfs::file::mode, bool) -> molv::shared_pointer<molv::vfs::file> override {
      opened = id;
      if(name != "manifest.qel") return {};
      return molv::vfs::memory::file::open("game", 4);
    }
    auto inputPoll(uint32_t port, uint32_t device, uint32_t input) -> int16_t override {
      // Each argument gets its own decimal digit: 1, 2, 3 gives 100 + 20 + 3 = 123, and swapped
      // arguments would show.
      return int16_t(port * 100 + device * 10 + input);
    }
    // Starts at a value no call here passes, so reading 3 later proves open ran with that id.
    uint32_t opened = ~0u;
  } host;

  auto* previous = Emulator::platform;
  Emulator::platform = &host;
  auto bs = Emulator::platform->load(Emulator::Medium::BSMemory, "BS Memory", "bs");
  EXPECT_TRUE(bs.valid);
  EXPECT_EQ(bs.pathID, 3u);
  EXPECT_FALSE(Emulator::platform->load(1, "Super Famicom", "sfc", {"Auto", "NTSC", "PAL"}).valid);
  auto manifest = Emulator::platform->open(bs.pathID, "manifest.qel", molv::vfs::file::mode::read);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->size(), 4u);
  EXPECT_EQ(host.opened, 3u);
  EXPECT_EQ(Emulator::platform->inputPoll(1, 2, 3), 123);
  // The host is local to this test, so the global must stop pointing at it before the scope ends.
  Emulator::platform = previous;
}

}
