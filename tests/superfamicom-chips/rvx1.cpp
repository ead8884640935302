// The RVX1: its registers, the data port over rvx1/data.rom, and the track
// player over generated rvx1/track-<N>.pcm files.

#include "../superfamicom-cartridge/host.hpp"
#include "host-clock.hpp"

#include <emulator/audio.hpp>
#include <superfamicom/coprocessor/rvx1/rvx1.hpp>
#include <superfamicom/dsp/dsp.hpp>

namespace {

using SuperFamicom::rvx1;
using cartridge_test::Bytes;

// A track file: the mark, the loop point in frames, then the frames.
auto track(uint32_t frames, int16_t left, int16_t right, uint32_t loop) -> Bytes {
  Bytes file = {'R', 'V', 'X', '1'};
  for(uint32_t k = 0; k < 4; k++) file.push_back(uint8_t(loop >> k * 8));
  for(uint32_t n = 0; n < frames; n++) {
    for(int16_t value : {left, right}) {
      file.push_back(uint8_t(value));
      file.push_back(uint8_t(uint16_t(value) >> 8));
    }
  }
  return file;
}

struct StreamingChip : ::testing::Test {
  void SetUp() override {
    Emulator::audio.reset(nullptr);
    Emulator::audio.setFrequency(SuperFamicom::RVX1::Frequency);
    Bytes data(0x20);
    for(uint32_t n = 0; n < data.size(); n++) data[n] = uint8_t(n);
    host.files[{1, "rvx1/data.rom"}] = data;
    host.files[{1, "rvx1/track-0.pcm"}] = track(4, 0, 0, 0);
  }
  void TearDown() override {
    rvx1.unload();
    rvx1.stream.reset();
    Emulator::audio.reset(nullptr);
    SuperFamicom::dsp.core.registers[SuperFamicom::DSPCore::Register::FLG] = 0;
  }
  auto select(uint16_t number) -> void {
    rvx1.writeIO(0x2004, uint8_t(number));
    rvx1.writeIO(0x2005, uint8_t(number >> 8));
  }
  auto status() -> uint8_t { return rvx1.readIO(0x2000, 0); }

  // Channel c of the last mixed frame.
  auto last(uint32_t c) const -> double {
    auto& samples = host.samples();
    return samples.size() >= 2 ? samples[samples.size() - host.channels() + c] : 0.0;
  }

  cartridge_test::Host host;
  chip_test::HostClock cpu{SuperFamicom::RVX1::Frequency};  // one clock a sample frame
};

TEST_F(StreamingChip, RegistersAndDataPort) {
  rvx1.power();
  std::string name;
  for(uint32_t n = 2; n < 8; n++) name += char(rvx1.readIO(0x2000 + n, 0));
  EXPECT_EQ(name, "S-RVX1");
  EXPECT_EQ(status(), 0x02);
  host.files.erase({1, "rvx1/track-0.pcm"});
  rvx1.power();
  EXPECT_EQ(status(), 0x0a);

  rvx1.writeIO(0x2000, 0x10);
  rvx1.writeIO(0x2001, 0x00);
  rvx1.writeIO(0x2002, 0x00);
  rvx1.writeIO(0x2003, 0x00);
  EXPECT_EQ(rvx1.readIO(0x2001, 0), 0x10);
  EXPECT_EQ(rvx1.readIO(0x2001, 0), 0x11);
  EXPECT_EQ(rvx1.readOffset, 0x12u);
  rvx1.writeIO(0x2000, 0x1f);
  rvx1.writeIO(0x2003, 0x00);
  EXPECT_EQ(rvx1.readIO(0x2001, 0), 0x1f);
  EXPECT_EQ(rvx1.readIO(0x2001, 0), 0x00);
  EXPECT_EQ(rvx1.readIO(0x2001, 0), 0x00);
  EXPECT_EQ(rvx1.readOffset, 0x20u);
}

TEST_F(StreamingChip, TrackNamesAreDecimal) {
  rvx1.power();
  host.clearRequests();
  select(12);
  select(12345);
  auto opens = host.requests();
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0].name, "rvx1/track-12.pcm");
  EXPECT_EQ(opens[1].name, "rvx1/track-12345.pcm");
  EXPECT_EQ(opens[1].id, 1u);
  EXPECT_FALSE(opens[1].required);
  EXPECT_EQ(status() & 0x08, 0x08);
  rvx1.writeIO(0x2007, 0x01);  // a missing track does not play
  EXPECT_EQ(status() & 0x10, 0);
  // A short file and a wrong mark are missing tracks too.
  host.files[{1, "rvx1/track-2.pcm"}] = Bytes{'R', 'V', 'X', '1', 0, 0, 0};
  host.files[{1, "rvx1/track-3.pcm"}] = Bytes{'R', 'V', 'X', '2', 0, 0, 0, 0};
  select(2);
  EXPECT_EQ(status() & 0x08, 0x08);
  select(3);
  EXPECT_EQ(status() & 0x08, 0x08);
}

TEST_F(StreamingChip, PlayRepeatStopAndResume) {
  host.files[{1, "rvx1/track-5.pcm"}] = track(0x800, 0x100, -0x100, 0x10000);  // loop point beyond the end
  host.files[{1, "rvx1/track-6.pcm"}] = track(4, 0, 0, 2);
  host.files[{1, "rvx1/track-7.pcm"}] = track(4, 0, 0, 0);
  rvx1.power();
  select(5);
  EXPECT_EQ(rvx1.loopOffset, 8u);
  rvx1.writeIO(0x2007, 0x03);
  EXPECT_EQ(status(), 0x32);
  cpu.run(rvx1, 0x3fe);
  EXPECT_EQ(rvx1.playOffset, 8u + 0x3fe * 4);
  rvx1.writeIO(0x2007, 0x04);
  EXPECT_EQ(status(), 0x02);
  EXPECT_EQ(rvx1.resumeTrack, 5u);
  EXPECT_EQ(rvx1.resumeOffset, 0x1000u);
  select(7);
  EXPECT_EQ(rvx1.resumeTrack, 5u);
  EXPECT_EQ(rvx1.playOffset, 8u);
  select(5);
  EXPECT_EQ(rvx1.playOffset, 0x1000u);
  EXPECT_EQ(rvx1.resumeTrack, SuperFamicom::RVX1::NoTrack);
  EXPECT_EQ(rvx1.resumeOffset, 0u);

  // Past the end, with repeat: back to the loop point (the first frame here).
  rvx1.writeIO(0x2007, 0x03);
  cpu.run(rvx1, 0x402 + 1);
  EXPECT_EQ(rvx1.playOffset, 8u);
  EXPECT_TRUE(rvx1.playing);

  // Track 6 loops at frame 2; without repeat a track stops and rewinds.
  select(6);
  EXPECT_EQ(rvx1.loopOffset, 16u);
  rvx1.writeIO(0x2007, 0x03);
  cpu.run(rvx1, 5);
  EXPECT_EQ(rvx1.playOffset, 16u);
  rvx1.writeIO(0x2007, 0x01);
  cpu.run(rvx1, 3);
  EXPECT_FALSE(rvx1.playing);
  EXPECT_EQ(rvx1.playOffset, 8u);
}

TEST_F(StreamingChip, VolumeAndMute) {
  host.files[{1, "rvx1/track-1.pcm"}] = track(0x4000, 0x4000, -0x8000, 0);
  rvx1.power();
  select(1);
  rvx1.writeIO(0x2006, 0xff);
  rvx1.writeIO(0x2007, 0x03);
  cpu.run(rvx1, 64);
  EXPECT_NEAR(last(0), 0.5, 1e-6);
  EXPECT_NEAR(last(1), -1.0, 1e-6);
  rvx1.writeIO(0x2006, 51);
  cpu.run(rvx1, 64);
  EXPECT_NEAR(last(0), 0.1, 1e-6);
  rvx1.writeIO(0x2006, 0);
  cpu.run(rvx1, 64);
  EXPECT_NEAR(last(0), 0.0, 1e-9);
  // Muted by the sound DSP: silence, but the track goes on.
  rvx1.writeIO(0x2006, 0xff);
  SuperFamicom::dsp.core.registers[SuperFamicom::DSPCore::Register::FLG] = SuperFamicom::DSPCore::Flag::Mute;
  uint32_t before = rvx1.playOffset;
  cpu.run(rvx1, 64);
  EXPECT_NEAR(last(0), 0.0, 1e-9);
  EXPECT_EQ(rvx1.playOffset, before + 64 * 4);
}

TEST_F(StreamingChip, StatesReopenFilesOnlyWhenLoaded) {
  host.files[{1, "rvx1/track-4.pcm"}] = track(0x100, 0x100, 0x100, 0);
  rvx1.power();
  select(4);
  rvx1.writeIO(0x2007, 0x01);
  rvx1.writeIO(0x2000, 0x05);
  rvx1.writeIO(0x2003, 0x00);
  cpu.run(rvx1, 10);

  molv::serializer measure;
  rvx1.serialize(measure);
  molv::serializer state(measure.size());
  host.clearRequests();
  rvx1.serialize(state);
  EXPECT_TRUE(host.requests().empty());  // saving (run-ahead, rewind) touches no file

  cpu.run(rvx1, 20);
  rvx1.readIO(0x2001, 0);
  state.setMode(molv::serializer::Load);
  rvx1.serialize(state);
  EXPECT_TRUE(host.requests().empty());  // the same files, put back in place
  EXPECT_EQ(rvx1.playOffset, 8u + 10 * 4);
  EXPECT_EQ(rvx1.readIO(0x2001, 0), 0x05);
  cpu.run(rvx1, 1);
  EXPECT_EQ(rvx1.playOffset, 8u + 11 * 4);

  // A state of another track opens that track's file, at its position.
  select(0);
  state.setMode(molv::serializer::Load);
  rvx1.serialize(state);
  ASSERT_EQ(host.opened("rvx1/track-4.pcm").size(), 1u);
  EXPECT_EQ(rvx1.track, 4);
  EXPECT_FALSE(rvx1.trackMissing);
  EXPECT_EQ(rvx1.playOffset, 8u + 10 * 4);
}

}
