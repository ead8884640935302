/*
 * Drives the Satellaview receiver through bus reads and writes at $2188-$219F and checks which
 * registers store, compute or leave the bus open. The fixture swaps the receiver's static clock
 * function for one with a settable time and a call count, so the stream tests can tell when a
 * capture happens and which time it holds. Where the bus does not show a value, the tests look at
 * the device in the expansion port directly. The later tests replace, reconnect and unload that
 * device and check what is left on the bus.
 */
#include <superfamicom/expansion/satellaview.hpp>

#include "fixture.hpp"

namespace ControllerTest {

namespace {

// No test here writes this value, so a read that returns it shows that no register answered.
constexpr uint8_t OpenBus = 0x5a;

// The members are static because Satellaview::clock is a plain function pointer and can carry no
// state; SetUp therefore resets them for each test.
struct TestClock {
  static inline LocalTime now;
  static inline uint32_t asked = 0;
  static auto read() -> LocalTime {
    asked++;
    return now;
  }
};

}

struct SatellaviewTest : Console {
  auto SetUp() -> void override {
    // The base set-up comes first, since connect does nothing unless a game is loaded.
    Console::SetUp();
    savedClock = Satellaview::clock;
    Satellaview::clock = TestClock::read;
    TestClock::now = {13, 37, 42};
    TestClock::asked = 0;
    expansionPort.connect(DeviceID::Satellaview);
  }
  auto TearDown() -> void override {
    Console::TearDown();
    Satellaview::clock = savedClock;
  }

  static auto read(uint32_t address) -> uint8_t { return bus.read(address, OpenBus); }
  static auto write(uint32_t address, uint8_t data) -> void { bus.write(address, data); }
  // The cast is unchecked: call this only while a Satellaview is connected, and fetch the
  // reference again after a reconnect, which builds a new receiver.
  auto receiver() -> Satellaview& { return *static_cast<Satellaview*>(expansionPort.device); }

  // The clock stream's next n bytes.
  static auto stream(uint32_t n) -> std::vector<uint8_t> {
    std::vector<uint8_t> bytes;
    // Each read advances the stream by one byte, so a test's earlier reads decide where this
    // starts.
    for(uint32_t i = 0; i < n; i++) bytes.push_back(read(0x2192));
    return bytes;
  }

  LocalTime (*savedClock)() = nullptr;
};

TEST_F(SatellaviewTest, PlainRegistersKeepWhatIsWritten) {
  for(uint32_t address : {0x2188u, 0x2189u, 0x218au, 0x218cu, 0x218eu, 0x2194u, 0x2197u, 0x2199u}) {
    for(uint8_t value : {0x00, 0x81, 0xff}) {
      write(address, value);
      EXPECT_EQ(read(address), value) << std::hex << address;
    }
  }
}

TEST_F(SatellaviewTest, UndecodedAndWriteOnlyAddressesReadOpenBus) {
  for(uint32_t address = 0x2188; address <= 0x219f; address++) write(address, 0xff);
  for(uint32_t address : {0x218bu, 0x218du, 0x2191u, 0x2195u, 0x2198u, 0x219au, 0x219cu, 0x219fu}) {
    EXPECT_EQ(read(address), OpenBus) << std::hex << address;
  }
  // Written but never read back; $218B and $2191 are still stored.
  EXPECT_EQ(receiver().regs.r218b, 0xff);
  EXPECT_EQ(receiver().regs.r2191, 0xff);
  // These three drop the write altogether and stay at zero, unlike the two above.
  EXPECT_EQ(receiver().regs.r218d, 0x00);
  EXPECT_EQ(receiver().regs.r2195, 0x00);
  EXPECT_EQ(receiver().regs.r2198, 0x00);
}

TEST_F(SatellaviewTest, ComputedRegisters) {
  // $2193 hides bits 2 and 3.
  write(0x2193, 0xff);
  EXPECT_EQ(read(0x2193), 0xf3);
  write(0x2193, 0x0c);
  EXPECT_EQ(read(0x2193), 0x00);

  // $2196 is never written and reads 0; $2190 changes only by a write of $2192.
  write(0x2196, 0xff);
  write(0x2190, 0xff);
  EXPECT_EQ(read(0x2196), 0x00);
  EXPECT_EQ(read(0x2190), 0x00);
  // Zero is written, so the 0x80 seen in $2190 cannot be the written data.
  write(0x2192, 0x00);
  EXPECT_EQ(read(0x2190), 0x80);
}

TEST_F(SatellaviewTest, WritingTheShiftRegisterStepsItsPair) {
  struct Case { uint8_t r218e, r218f, e, f; };
  // The new $218E is the old $218F minus half the old $218E, and $218F is then halved: 0x04 and
  // 0x10 give 0x10 - 0x02 = 0x0e and 0x08.
  const Case cases[] = {
    {0x04, 0x10, 0x0e, 0x08},
    {0x10, 0x01, 0xf9, 0x00},  // 1 - 8 wraps in 8 bits
    {0xff, 0xff, 0x80, 0x7f},
    {0x00, 0x00, 0x00, 0x00},
  };
  for(auto& c : cases) {
    auto& regs = receiver().regs;
    // The fields are set directly because a bus write to $218F would itself step the pair.
    regs.r218e = c.r218e;
    regs.r218f = c.r218f;
    write(0x218f, 0x55);  // the value plays no part
    EXPECT_EQ(read(0x218e), c.e);
    EXPECT_EQ(read(0x218f), c.f);
  }
}

TEST_F(SatellaviewTest, ClockStreamFramesTheLocalTime) {
  write(0x2191, 0);
  // Counting from 0, bytes 5 and 6 are 1, and bytes 10, 11 and 12 are second, minute and hour in
  // plain binary.
  const std::vector<uint8_t> frame = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 42, 37, 13, 0, 0, 0, 0, 0};
  EXPECT_EQ(stream(18), frame);
  EXPECT_EQ(TestClock::asked, 1u);

  // The 19th byte starts the next frame with a new capture.
  TestClock::now = {23, 59, 60};
  EXPECT_EQ(stream(18), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 60, 59, 23, 0, 0, 0, 0, 0}));
  EXPECT_EQ(TestClock::asked, 2u);
}

TEST_F(SatellaviewTest, TheTimeIsTakenOnceAtTheFrameStart) {
  stream(3);
  TestClock::now = {1, 2, 3};
  auto rest = stream(15);
  // Three bytes are already gone, so rest[7] is byte 10 of the frame, the seconds.
  EXPECT_EQ(rest[7], 42) << "the time of the capture, not of the read";
  EXPECT_EQ(TestClock::asked, 1u);
}

TEST_F(SatellaviewTest, WritingThe2191RegisterRestartsTheStream) {
  stream(11);
  TestClock::now = {7, 8, 9};
  write(0x2191, 0x12);
  // The old frame was left at byte 11; the write returns to byte 0, and the new frame takes a
  // second capture.
  EXPECT_EQ(stream(13), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 9, 8, 7}));
  EXPECT_EQ(TestClock::asked, 2u);
}

TEST_F(SatellaviewTest, WindowCoversBanks00To3FAnd80ToBF) {
  struct Case { uint32_t address; bool mapped; };
  const Case cases[] = {
    {0x002188, true}, {0x3f2188, true}, {0x802188, true}, {0xbf2199, true},
    {0x402188, false}, {0x7f2188, false}, {0xc02188, false}, {0xff2188, false},
    {0x002187, false}, {0x0021a0, false},
  };
  // A marker in $2188 that a stray write through an unmapped address would change to 0x33.
  write(0x002188, 0x77);
  for(auto& c : cases) {
    write(c.address, 0x33);
    if(c.mapped) {
      EXPECT_EQ(read(c.address), 0x33) << std::hex << c.address;
      // Puts the marker back, so the last check sees only what the unmapped writes did.
      write(c.address, 0x77);
    } else {
      EXPECT_EQ(read(c.address), OpenBus) << std::hex << c.address;
    }
  }
  EXPECT_EQ(read(0x002188), 0x77) << "writes outside the window reach nothing";
}

TEST_F(SatellaviewTest, OtherDevicesLeaveTheWindowOpen) {
  for(uint32_t id : std::vector<uint32_t>{DeviceID::None, DeviceID::Device52kv, DeviceID::Gamepad, 0xffff'ffff}) {
    // Every round starts with a live window holding 0x11, so a handler left behind by the switch
    // would show up in the reads below.
    expansionPort.connect(DeviceID::Satellaview);
    write(0x2188, 0x11);
    expansionPort.connect(id);
    ASSERT_NE(expansionPort.device, nullptr);
    EXPECT_EQ(dynamic_cast<Satellaview*>(expansionPort.device), nullptr);
    for(uint32_t address = 0x2188; address <= 0x219f; address++) {
      EXPECT_EQ(read(address), OpenBus) << std::hex << address << " with device " << id;
    }
  }
}

TEST_F(SatellaviewTest, ReconnectingBuildsAFreshReceiverOnTheBus) {
  write(0x2188, 0x11);
  stream(4);
  expansionPort.connect(DeviceID::Satellaview);
  EXPECT_EQ(read(0x2188), 0x00);
  EXPECT_EQ(receiver().rtcCounter, 0);
  // The second write shows that the bus now reaches the new receiver and not the one it replaced.
  write(0x2188, 0x22);
  EXPECT_EQ(read(0x2188), 0x22);
}

// Each receiver takes a bus handler slot and gives it back when it goes, so
// power cycles never run the map out of slots.
TEST_F(SatellaviewTest, ReconnectingDoesNotUseUpTheBus) {
  for(int n = 0; n < 600; n++) expansionPort.connect(DeviceID::Satellaview);
  write(0x2189, 0x44);
  EXPECT_EQ(read(0x2189), 0x44);
  uint32_t used = 0;
  // A slot adds one however high its counter is; the single slot left belongs to the receiver
  // connected last.
  for(uint32_t slot = 1; slot < Bus::Slots; slot++) used += bus.counter[slot] != 0;
  EXPECT_EQ(used, 1u);
}

TEST_F(SatellaviewTest, UnloadRemovesTheWindow) {
  write(0x2188, 0x11);
  expansionPort.unload();
  EXPECT_EQ(expansionPort.device, nullptr);
  EXPECT_EQ(read(0x2188), OpenBus);
}

TEST_F(SatellaviewTest, ConnectDoesNothingWithoutAGame) {
  write(0x2188, 0x11);
  SuperFamicom::system.loaded = false;
  expansionPort.connect(DeviceID::None);
  EXPECT_NE(dynamic_cast<Satellaview*>(expansionPort.device), nullptr);
  EXPECT_EQ(read(0x2188), 0x11);

  // Unloading works without a game too, and it empties the port so that the next connect can be
  // seen to build nothing.
  expansionPort.unload();
  expansionPort.connect(DeviceID::Satellaview);
  EXPECT_EQ(expansionPort.device, nullptr);
  EXPECT_EQ(read(0x2188), OpenBus);
}

TEST_F(SatellaviewTest, ExpansionDevicesRunNoThread) {
  for(uint32_t id : {DeviceID::None, DeviceID::Satellaview}) {
    expansionPort.connect(id);
    EXPECT_EQ(expansionPort.device->thread, nullptr);
    EXPECT_EQ(expansionPort.device->frequency, 0u);
    EXPECT_EQ(expansionPort.device->clock, 0);
  }
}

TEST(HostLocalTime, IsATimeOfDay) {
  auto now = hostLocalTime();
  // The real host clock is read here, so only ranges can be checked; second 60 allows for a leap
  // second.
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
  EXPECT_LE(now.second, 60);
}

}
