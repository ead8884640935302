// The setter rule of the front objects and the choice of driver by name.

#include <gtest/gtest.h>

#include <kestrin/audio.hpp>
#include <kestrin/input.hpp>
#include <kestrin/video.hpp>

#include "fake-audio.hpp"

using namespace kestrin;
using kestrin::test::FakeAudio;

namespace {

// Records the name asked for; the platform's drivers stay out, since a real
// one fails its create without a window.
struct ProbeVideo : Video {
  // Null stands for a name that no driver answers to: create then puts None in place and still
  // reports success, which lets the tests see the name without opening a window.
  auto construct(const molv::string& name) -> VideoDriver* override {
    names.push_back(name);
    return nullptr;
  }
  std::vector<molv::string> names;
};

struct ProbeInput : Input {
  auto construct(const molv::string& name) -> InputDriver* override {
    names.push_back(name);
    return nullptr;
  }
  std::vector<molv::string> names;
};

}

TEST(DriverChoice, EmptyNameTakesThePreferredDriverAndUnknownNamesGiveNone) {
  ProbeVideo video;
  FakeAudio audio;
  audio.fakeEveryName = true;
  ProbeInput input;
  EXPECT_TRUE(video.create(""));
  EXPECT_TRUE(audio.create(""));
  EXPECT_TRUE(input.create(""));
  ASSERT_EQ(video.names.size(), 1u);
  EXPECT_EQ(video.names[0], "OpenGL 3.2");
  EXPECT_EQ(audio.names[0], "WASAPI");
  EXPECT_EQ(input.names[0], "Windows");

  // Since the probe constructs nothing for any name, each of these must leave a None driver that
  // is ready, not a front object without a driver.
  for(const char* name : {"opengl 3.2", "None", "OpenGL 3.2 ", "Direct3D"}) {
    EXPECT_TRUE(video.create(name)) << name;
    EXPECT_EQ(video.driver(), "None") << name;
    EXPECT_TRUE(video.ready()) << name;
  }
  audio.fakeEveryName = false;
  // Names match by exact case: "fake" is not "Fake", so None takes its place.
  EXPECT_TRUE(audio.create("fake"));
  EXPECT_EQ(audio.driver(), "None");
}

TEST(DriverChoice, CreatePassesOnTheDriversAnswerAndStartsFromInitialFields) {
  FakeAudio audio;
  audio.create("Fake");
  EXPECT_TRUE(audio.setLatency(40));
  EXPECT_TRUE(audio.setDevice("Speakers"));
  EXPECT_EQ(audio.latency(), 40u);

  // A new driver carries nothing of the previous one's settings.
  audio.create("Fake");
  EXPECT_EQ(audio.latency(), 0u);
  EXPECT_EQ(audio.device(), "Default");

  // The answer is the new driver's own.
  struct Failing : FakeAudio {
    // The base call comes first because it sets the fake pointer; the driver's own create runs
    // after construct, so the flag set here still decides its answer.
    auto construct(const molv::string& name) -> AudioDriver* override {
      auto* driver = FakeAudio::construct(name);
      if(fake) fake->createResult = false;
      return driver;
    }
  } failing;
  EXPECT_FALSE(failing.create("Fake"));
  // A driver whose create fails stays in place under its own name; there is no fall back to None
  // as for an unknown name.
  EXPECT_EQ(failing.driver(), "Fake");
}

// A setter first compares with the stored value, then checks the list or capability, then stores,
// then asks the driver; each block below gets one step further than the one before.
TEST(SetterRule, AudioSettersAskTheDriverOnlyForChangedTakeableValues) {
  FakeAudio audio;
  audio.create("Fake");
  auto& fake = *audio.fake;

  // Unchanged: in effect, the driver not asked.
  EXPECT_TRUE(audio.setFrequency(48000));
  EXPECT_TRUE(audio.setBlocking(false));
  EXPECT_TRUE(audio.setDevice("Default"));
  EXPECT_TRUE(fake.calls.empty());

  // Not listed, or no capability: refused, nothing stored.
  EXPECT_FALSE(audio.setFrequency(96000));
  EXPECT_FALSE(audio.setLatency(20));
  EXPECT_FALSE(audio.setDevice("Headphones"));
  EXPECT_FALSE(audio.setExclusive(true));
  EXPECT_FALSE(audio.setContext(0x1234));
  EXPECT_EQ(audio.frequency(), 48000u);
  EXPECT_EQ(audio.device(), "Default");
  EXPECT_FALSE(audio.exclusive());
  EXPECT_EQ(audio.context(), 0u);
  EXPECT_TRUE(fake.calls.empty());

  // Takeable: stored first, then the driver's own answer.
  EXPECT_TRUE(audio.setDevice("Speakers"));
  EXPECT_EQ(audio.device(), "Speakers");
  fake.answer = false;
  EXPECT_FALSE(audio.setLatency(40));
  EXPECT_EQ(audio.latency(), 40u) << "a refusing driver keeps the value stored";
  // The fake is still refusing, so false here is the driver's answer and not a missing capability;
  // the call log below shows that it was asked.
  EXPECT_FALSE(audio.setDynamic(true));
  EXPECT_TRUE(audio.dynamic());
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"device", "latency", "dynamic on"}));
}

TEST(SetterRule, NoneAudioDriverListsOnly48000) {
  Audio audio;
  EXPECT_EQ(audio.driver(), "None");
  EXPECT_FALSE(audio.setFrequency(44100));
  EXPECT_EQ(audio.frequency(), 48000u);
  EXPECT_TRUE(audio.setFrequency(48000));
  EXPECT_FALSE(audio.setBlocking(true));
  EXPECT_FALSE(audio.setDynamic(true));
  EXPECT_TRUE(audio.setChannels(2));
  EXPECT_FALSE(audio.setChannels(6));
  // Half full is the neutral level, at which rate control leaves the input rate as it is.
  EXPECT_EQ(audio.level(), 0.5);
  std::vector<std::string> names;
  for(auto& name : Audio::hasDrivers()) names.push_back(name.data());
  EXPECT_EQ(names, (std::vector<std::string>{"WASAPI", "XAudio 2.1", "DirectSound 7.0", "waveOut", "None"}));
  // Not the name an empty create asks for, which is WASAPI in the driver choice test above.
  EXPECT_EQ(Audio::defaultDriver(), "waveOut");
}

TEST(SetterRule, NoneVideoDriver) {
  Video video;
  EXPECT_TRUE(video.setShader("Blur")) << "unchanged, although the driver has no shaders";
  EXPECT_FALSE(video.setShader("None"));
  EXPECT_EQ(video.shader(), "Blur");
  EXPECT_TRUE(video.setFormat("ARGB24"));
  EXPECT_FALSE(video.setFormat("ARGB30"));
  EXPECT_TRUE(video.setMonitor("Primary"));
  EXPECT_FALSE(video.setMonitor("1: Display"));
  EXPECT_FALSE(video.setFullScreen(true));
  EXPECT_FALSE(video.setBlocking(true));
  EXPECT_FALSE(video.setFlush(true));
  EXPECT_FALSE(video.setExclusive(true));
  EXPECT_FALSE(video.setContext(1));
  // Zero is the stored context already, so this succeeds by the unchanged rule, where 1 fails for
  // want of the capability.
  EXPECT_TRUE(video.setContext(0));

  auto acquired = video.acquire(256, 224);
  EXPECT_EQ(acquired.data, nullptr);
  EXPECT_EQ(acquired.pitch, 0u);
  auto size = video.size();
  EXPECT_EQ(size.width, 0u);
  EXPECT_EQ(size.height, 0u);
  EXPECT_TRUE(video.focused());
  EXPECT_EQ(Video::defaultDriver(), "Direct3D 9.0");
}

TEST(Callbacks, UpdateAndChangeRunOnlyWhenStored) {
  Video video;
  // No callback is stored yet, so this must return quietly instead of calling an empty function.
  video.doUpdate(1, 2);
  uint32_t width = 0, height = 0;
  video.onUpdate([&](uint32_t w, uint32_t h) { width = w, height = h; });
  video.doUpdate(320, 240);
  EXPECT_EQ(width, 320u);
  EXPECT_EQ(height, 240u);

  Input input;
  auto device = molv::shared_pointer<molv::HID::Device>(new molv::HID::Device("Keyboard"));
  input.doChange(device, 0, 5, 0, 1);
  std::vector<int> seen;
  input.onChange([&](molv::shared_pointer<molv::HID::Device> changed, uint32_t group, uint32_t index, int16_t before, int16_t after) {
    // The name check is folded in as 1 or 0 so that one vector compares all five arguments; the
    // two extremes show that 16-bit values arrive unchanged.
    seen = {changed->name == "Keyboard", (int)group, (int)index, before, after};
  });
  input.doChange(device, 1, 7, -32768, 32767);
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 7, -32768, 32767}));

  EXPECT_TRUE(input.poll().empty());
  EXPECT_FALSE(input.acquire());
  EXPECT_FALSE(input.rumble(1, true));
  EXPECT_FALSE(input.setContext(5));
}

// These objects are shared by the whole process, so the expectations hold only as long as no test
// run earlier creates a driver on them; the tests above use local objects.
TEST(DriverChoice, TheProgramsFrontObjectsStartWithNone) {
  EXPECT_EQ(kestrin::video.driver(), "None");
  EXPECT_EQ(kestrin::audio.driver(), "None");
  EXPECT_EQ(kestrin::input.driver(), "None");
  EXPECT_EQ(kestrin::audio.frequency(), 48000u);
  EXPECT_EQ(kestrin::video.monitor(), "Primary");
}
