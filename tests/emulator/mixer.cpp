/*
 * Exercises the global audio mixer and its streams by recording the frames it hands to the
 * platform. A written sample passes the channel's filters, then the anti-alias sections, then the
 * resampler's queue. Once every stream has output pending, the mixer takes one frame from each,
 * sums them, applies volume, clamps to -1..1, applies balance and calls audioFrame. The write
 * itself triggers this, so tests hold the mix back by leaving one stream unwritten. The fixture
 * swaps the platform and resets the mixer around each test, because both are global.
 */
#include <gtest/gtest.h>

#include <emulator/audio.hpp>
#include <emulator/platform.hpp>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

using Emulator::Audio;
using Emulator::Stream;

// Records every mixed frame.
struct Recorder : Emulator::Platform {
  auto audioFrame(const double* samples, uint32_t channels) -> void override {
    // Copies the values, so the record doesn't depend on the caller's buffer once the call
    // returns.
    frames.emplace_back(samples, samples + channels);
  }
  std::vector<std::vector<double>> frames;
};

class Mixer : public ::testing::Test {
protected:
  // Remembers the old platform before replacing it, then drops the streams and puts the settings
  // at known values, so no test sees what an earlier one left behind.
  void SetUp() override {
    previous = Emulator::platform;
    Emulator::platform = &recorder;
    Emulator::audio.reset(nullptr);
    Emulator::audio.setFrequency(48000.0);
    Emulator::audio.setVolume(1.0);
    Emulator::audio.setBalance(0.0);
  }
  // The recorder is a member of the fixture and dies with it, so the global pointer must be put
  // back before that.
  void TearDown() override {
    Emulator::audio.reset(nullptr);
    Emulator::audio.setFrequency(48000.0);
    Emulator::audio.setVolume(1.0);
    Emulator::audio.setBalance(0.0);
    Emulator::platform = previous;
  }

  // A stream at the output rate: each written frame comes out one write later.
  auto unitStream(uint32_t channels) -> molv::shared_pointer<Stream> {
    // Input and output rates are equal, so the ratio is 1 and the resampler hands samples through
    // unchanged. The rate is the mixer's at the time of the call.
    return Emulator::audio.createStream(channels, Emulator::audio.frequency);
  }

  // Writes the frame, then a silent one that pushes it out of the history.
  static auto feed(Stream& stream, std::vector<double> frame) -> void {
    // On a fresh stream this write yields two zero outputs from the empty history; the next one
    // yields the frame itself. The last recorded frame is then the one to check.
    stream.write(frame.data());
    std::vector<double> silence(frame.size(), -1e-25);
    stream.write(silence.data());
  }

  Recorder recorder;
  Emulator::Platform* previous = nullptr;
};

TEST_F(Mixer, StartsAtFortyEightKilohertzUnityVolumeAndCentre) {
  // A local object, not the global mixer that SetUp has just configured, so these are the values a
  // new Audio starts with.
  Audio audio;
  EXPECT_EQ(audio.frequency, 48000.0);
  EXPECT_EQ(audio.volume, 1.0);
  EXPECT_EQ(audio.balance, 0.0);
  EXPECT_EQ(audio.channels, 0u);
  EXPECT_TRUE(audio.streams.empty());
  EXPECT_EQ(audio.owner, nullptr);
}

TEST_F(Mixer, ConsoleStreamRatioQueueAndNoAntiAlias) {
  auto stream = Emulator::audio.createStream(2, 32040.0);
  EXPECT_EQ(Emulator::audio.channels, 2u);
  ASSERT_EQ(stream->channels.size(), 2u);
  EXPECT_EQ(stream->frequency(), 32040.0);
  EXPECT_EQ(stream->outputFrequency, 48000.0);
  for(auto& channel : stream->channels) {
    EXPECT_DOUBLE_EQ(channel.resampler.ratio, 0.6675);
    // 20 ms at the output rate: 48000 x 0.02.
    EXPECT_EQ(channel.resampler.samples.capacity, 960u);
    EXPECT_TRUE(channel.antiAlias.empty());
    EXPECT_TRUE(channel.filters.empty());
  }
  EXPECT_EQ(Emulator::audio.streams.size(), 1u);
  EXPECT_EQ(stream.references(), 2u);  // the mixer's handle and the chip's
}

struct AntiAliasCase {
  double output;
  uint32_t sections;
  double cutoff;
};

auto PrintTo(const AntiAliasCase& c, std::ostream* os) -> void { *os << c.output << " Hz"; }

class MixerAntiAlias : public Mixer, public ::testing::WithParamInterface<AntiAliasCase> {};

TEST_P(MixerAntiAlias, LowPassOnlyWhenTheInputIsTwiceTheOutput) {
  auto& c = GetParam();
  auto stream = Emulator::audio.createStream(2, 32040.0);
  // The stream was made at 48000 Hz, where it has no anti-alias sections, so this also shows that
  // a rate change rebuilds them on existing streams.
  Emulator::audio.setFrequency(c.output);
  EXPECT_EQ(stream->outputFrequency, c.output);
  // The three section qualities of a sixth-order Butterworth filter, in phase order.
  const double qualities[] = {0.5176380902, 0.7071067812, 1.9318516526};
  for(auto& channel : stream->channels) {
    ASSERT_EQ(channel.antiAlias.size(), c.sections);
    for(uint32_t p = 0; p < c.sections; p++) {
      auto& section = channel.antiAlias[p];
      EXPECT_EQ(section.type, molv::DSP::Biquad::Type::LowPass);
      EXPECT_DOUBLE_EQ(section.cutoffFrequency, c.cutoff);
      // A cutoff of zero or less, or one at half the output rate or above, would make the low-pass
      // useless against aliasing or leave it without a pass band.
      EXPECT_GT(section.cutoffFrequency, 0.0);
      EXPECT_LT(section.cutoffFrequency, c.output * 0.5);
      EXPECT_EQ(section.samplingFrequency, 32040.0);
      EXPECT_EQ(section.gain, 0.0);
      EXPECT_NEAR(section.quality, qualities[p], 1e-9);
    }
  }
}

// The sections appear once the input rate is at least twice the output rate: 2 x 16020 is exactly
// 32040, while 16021 is just too high. The cutoff is half the output rate less 2000 Hz, so 16020
// gives 8010 - 2000 = 6010. At 8000 Hz this equals a quarter of the rate.
INSTANTIATE_TEST_SUITE_P(Cases, MixerAntiAlias, ::testing::Values(
  AntiAliasCase{48000, 0, 0},
  AntiAliasCase{16021, 0, 0},
  AntiAliasCase{16020, 3, 6010},
  AntiAliasCase{16000, 3, 6000},
  AntiAliasCase{8000, 3, 2000},
  // Below 8 kHz the fixed margin would leave no pass band at all (4 kHz:
  // cutoff 0; 3 kHz: -500 Hz); a quarter of the output rate is used instead.
  AntiAliasCase{4000, 3, 1000},
  AntiAliasCase{3000, 3, 750},
  AntiAliasCase{100, 3, 25}
));

TEST_F(Mixer, AntiAliasCutoffTopsOutAtTwentyFiveKilohertz) {
  // High enough that the sections exist at all three output rates below; 96000 is exactly half of
  // it.
  auto stream = Emulator::audio.createStream(1, 192000.0);
  Emulator::audio.setFrequency(44100.0);
  // 44100 / 2 - 2000 = 20050. At 54000 the same sum gives exactly the 25000 limit, and at 96000 it
  // would give 46000.
  EXPECT_DOUBLE_EQ(stream->channels[0].antiAlias[0].cutoffFrequency, 20050.0);
  Emulator::audio.setFrequency(54000.0);
  EXPECT_DOUBLE_EQ(stream->channels[0].antiAlias[0].cutoffFrequency, 25000.0);
  Emulator::audio.setFrequency(96000.0);
  EXPECT_DOUBLE_EQ(stream->channels[0].antiAlias[0].cutoffFrequency, 25000.0);
}

TEST_F(Mixer, LowOutputRateStillGivesAStableAudibleSignal) {
  auto stream = Emulator::audio.createStream(1, 32040.0);
  Emulator::audio.setFrequency(3000.0);
  // One second of a 100 Hz sine, well under the 750 Hz cutoff used at this output rate, so about
  // 3000 frames come out with the amplitude intact.
  for(int n = 0; n < 32040; n++) {
    double sample = 0.5 * std::sin(2 * 3.14159265358979 * 100 * n / 32040.0);
    stream->write(&sample);
  }
  ASSERT_GT(recorder.frames.size(), 2900u);
  double peak = 0.0;
  for(auto& frame : recorder.frames) {
    ASSERT_TRUE(std::isfinite(frame[0]));
    peak = std::max(peak, std::abs(frame[0]));
  }
  EXPECT_NEAR(peak, 0.5, 0.02);
}

TEST_F(Mixer, RetuningDropsQueuedOutputButKeepsTheChannelsFilters) {
  auto stream = unitStream(2);
  stream->addLowPassFilter(1000.0, 1);
  double frame[2] = {0.5, 0.5};
  Emulator::audio.streams.append(Emulator::audio.createStream(1, 48000.0));  // never written: holds the mix
  stream->write(frame);
  stream->write(frame);
  EXPECT_TRUE(stream->pending());
  auto z1 = stream->channels[0].filters[0].onePole.z1;
  // The state must be non-zero first, or the comparison after the rate change would also pass for
  // a filter that had been cleared.
  EXPECT_NE(z1, 0.0);
  Emulator::audio.setFrequency(44100.0);
  EXPECT_FALSE(stream->pending());
  EXPECT_EQ(stream->channels[0].filters[0].onePole.z1, z1);
  // The resampler is reset with its history, while the filters added by the caller run at the
  // input rate, which has not changed.
  EXPECT_EQ(stream->channels[0].resampler.history[3], 0.0);
  EXPECT_EQ(stream->channels[0].resampler.samples.capacity, 882u);
}

TEST_F(Mixer, SumsStreamsAndClampsAfterTheVolume) {
  auto a = unitStream(2);
  auto b = unitStream(2);
  // The temporary vector lives until the end of the statement, so its data stays valid during the
  // write.
  a->write(std::vector<double>{0.7, -0.7}.data());
  EXPECT_TRUE(recorder.frames.empty());  // b has nothing yet
  b->write(std::vector<double>{0.6, -0.2}.data());
  // Each stream gave two zero outputs for its first sample.
  ASSERT_EQ(recorder.frames.size(), 2u);
  // These zeros push the first samples out: 0.7 + 0.6 = 1.3 is clamped to 1, and -0.7 - 0.2 = -0.9
  // fits as it is.
  a->write(std::vector<double>{0.0, 0.0}.data());
  b->write(std::vector<double>{0.0, 0.0}.data());
  ASSERT_EQ(recorder.frames.size(), 3u);
  EXPECT_DOUBLE_EQ(recorder.frames[2][0], 1.0);
  EXPECT_NEAR(recorder.frames[2][1], -0.9, 1e-12);

  Emulator::audio.setVolume(0.5);
  a->write(std::vector<double>{0.0, 0.0}.data());
  b->write(std::vector<double>{0.0, 0.0}.data());
  a->write(std::vector<double>{0.9, -3.0}.data());
  b->write(std::vector<double>{0.9, 0.0}.data());
  a->write(std::vector<double>{0.0, 0.0}.data());
  b->write(std::vector<double>{0.0, 0.0}.data());
  // Clamping before the volume would cut the left sum of 1.8 to 1 and give 0.5 here instead of
  // 0.9.
  auto& last = recorder.frames.back();
  EXPECT_NEAR(last[0], 0.9, 1e-12);   // (0.9 + 0.9) x 0.5
  EXPECT_DOUBLE_EQ(last[1], -1.0);    // -3.0 x 0.5, clamped
}

struct BalanceCase {
  uint32_t channels;
  double volume, balance;
  std::vector<double> in, out;
};

auto PrintTo(const BalanceCase& c, std::ostream* os) -> void {
  *os << c.channels << " channels, volume " << c.volume << ", balance " << c.balance;
}

class MixerBalance : public Mixer, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(MixerBalance, ScalesTheOtherSide) {
  auto& c = GetParam();
  Emulator::audio.setVolume(c.volume);
  Emulator::audio.setBalance(c.balance);
  auto stream = unitStream(c.channels);
  feed(*stream, c.in);
  // Stops here when nothing was mixed, because back() on an empty vector is undefined.
  ASSERT_FALSE(recorder.frames.empty());
  auto& frame = recorder.frames.back();
  ASSERT_EQ(frame.size(), c.out.size());
  for(uint32_t i = 0; i < frame.size(); i++) EXPECT_NEAR(frame[i], c.out[i], 1e-12) << i;
}

// A negative balance scales the right side by 1 + balance and a positive one the left by 1 -
// balance. With volume 0.5 and balance 0.25, 0.8 becomes 0.4 on both sides, then 0.3 on the left.
// With volume 4, 0.5 becomes 2, is clamped to 1, and the right side then halves to 0.5; balance
// before clamping would leave it at 1.
INSTANTIATE_TEST_SUITE_P(Cases, MixerBalance, ::testing::Values(
  BalanceCase{2, 0.5, -0.5, {0.8, 0.8}, {0.4, 0.2}},
  BalanceCase{2, 0.5, 0.25, {0.8, 0.8}, {0.3, 0.4}},
  BalanceCase{2, 1.0, -1.0, {0.5, 0.5}, {0.5, 0.0}},
  BalanceCase{2, 1.0, 1.0, {0.5, 0.5}, {0.0, 0.5}},
  BalanceCase{2, 4.0, -0.5, {0.5, 0.5}, {1.0, 0.5}},  // clamped before the balance
  BalanceCase{1, 0.5, -0.5, {0.8}, {0.4}},             // one channel: no balance
  BalanceCase{1, 1.0, 1.0, {0.8}, {0.8}}
));

TEST_F(Mixer, MonoStreamFeedsEveryChannel) {
  auto stereo = unitStream(2);
  auto mono = unitStream(1);
  // Adding a narrower stream doesn't lower the mixer's channel count.
  EXPECT_EQ(Emulator::audio.channels, 2u);
  stereo->write(std::vector<double>{0.1, 0.2}.data());
  mono->write(std::vector<double>{0.3}.data());
  stereo->write(std::vector<double>{0.0, 0.0}.data());
  mono->write(std::vector<double>{0.0}.data());
  auto& frame = recorder.frames.back();
  ASSERT_EQ(frame.size(), 2u);
  // The single mono sample is added to both sides: 0.1 + 0.3 and 0.2 + 0.3.
  EXPECT_NEAR(frame[0], 0.4, 1e-12);
  EXPECT_NEAR(frame[1], 0.5, 1e-12);
}

TEST_F(Mixer, ZeroChannelStreamHoldsTheMixBack) {
  auto empty = unitStream(0);
  // Without channels there is no queue to hold output, so this stream is never ready and the mixer
  // keeps waiting for it.
  EXPECT_FALSE(empty->pending());
  double nothing = 0.0;
  empty->write(&nothing);
  auto stereo = unitStream(2);
  for(int n = 0; n < 10; n++) stereo->write(std::vector<double>{0.5, 0.5}.data());
  EXPECT_TRUE(recorder.frames.empty());
  EXPECT_TRUE(stereo->pending());
}

TEST_F(Mixer, NoStreamsMixNothing) {
  // Called directly because there is no stream whose write could trigger it. An empty list must
  // not count as all streams being ready, or frames would come out of nothing.
  Emulator::audio.process();
  EXPECT_TRUE(recorder.frames.empty());
}

TEST_F(Mixer, ResetForgetsStreamsTheChipsStillHold) {
  // Serves only to provide a distinct non-null address; the test compares the pointer and never
  // uses it as an Interface.
  int marker = 0;
  auto* owner = reinterpret_cast<Emulator::Interface*>(&marker);
  auto stream = unitStream(2);
  Emulator::audio.reset(owner);
  EXPECT_EQ(Emulator::audio.owner, owner);
  EXPECT_EQ(Emulator::audio.channels, 0u);
  EXPECT_TRUE(Emulator::audio.streams.empty());
  // The mixer has let go of its handle, and the one held here keeps the stream alive and writable.
  EXPECT_EQ(stream.references(), 1u);
  feed(*stream, {0.5, 0.5});
  EXPECT_TRUE(recorder.frames.empty());
  // The channel count starts again from zero after the reset, so a mono stream now gives 1 and not
  // the earlier 2.
  auto mono = unitStream(1);
  EXPECT_EQ(Emulator::audio.channels, 1u);
}

TEST_F(Mixer, UndrainedStreamNeverOverrunsItsQueue) {
  auto fast = unitStream(2);
  auto idle = unitStream(2);
  // A rising ramp gives each sample its own value, so a frame shows which write it came from. The
  // idle stream has nothing yet, so none of this is mixed.
  for(int n = 0; n < 5000; n++) fast->write(std::vector<double>{(n + 1) / 5000.0, 0.0}.data());
  auto& resampler = fast->channels[0].resampler;
  EXPECT_EQ(resampler.samples.size, resampler.samples.capacity);
  // The queued samples are still the first ones written: two zeros from the
  // empty history, then the first sample.
  idle->write(std::vector<double>{0.0, 0.0}.data());
  idle->write(std::vector<double>{0.0, 0.0}.data());
  // The first idle write gives two outputs and the second one more, and each releases one frame
  // from the full queue.
  ASSERT_EQ(recorder.frames.size(), 3u);
  EXPECT_EQ(recorder.frames[0][0], 0.0);
  EXPECT_EQ(recorder.frames[1][0], 0.0);
  EXPECT_DOUBLE_EQ(recorder.frames[2][0], 1 / 5000.0);
}

TEST_F(Mixer, TooManyChannelsAreCut) {
  auto wide = Emulator::audio.createStream(64, 48000.0);
  // The request for 64 is reduced to the limit in the stream, and the mixer's own count follows
  // the reduced number.
  EXPECT_EQ(wide->channels.size(), Stream::MaximumChannels);
  EXPECT_EQ(Emulator::audio.channels, Stream::MaximumChannels);
}

struct FilterCase {
  uint32_t order, passes;
  uint32_t stages;
  std::vector<double> qualities;
};

auto PrintTo(const FilterCase& c, std::ostream* os) -> void { *os << "order " << c.order << " x" << c.passes; }

class StreamFilters : public Mixer, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(StreamFilters, AppendsStagesToEveryChannel) {
  auto& c = GetParam();
  auto stream = Emulator::audio.createStream(2, 32040.0);
  stream->addLowPassFilter(1000.0, c.order, c.passes);
  stream->addHighPassFilter(20.0, c.order, c.passes);
  for(auto& channel : stream->channels) {
    ASSERT_EQ(channel.filters.size(), c.stages * 2);
    // The low-pass stages were added first, so they fill the first half of the list and the
    // high-pass stages the second. When no stage is expected the loop doesn't run, and the modulo
    // below never divides by zero.
    for(uint32_t i = 0; i < channel.filters.size(); i++) {
      auto& filter = channel.filters[i];
      bool low = i < c.stages;
      EXPECT_EQ(filter.type, low ? Stream::Filter::Type::LowPass : Stream::Filter::Type::HighPass);
      EXPECT_EQ((uint32_t)filter.order, c.order);
      if(c.order == 1) {
        EXPECT_EQ(filter.mode, Stream::Filter::Mode::OnePole);
        EXPECT_EQ(filter.onePole.type, low ? molv::DSP::OnePole::Type::LowPass : molv::DSP::OnePole::Type::HighPass);
        EXPECT_EQ(filter.onePole.samplingFrequency, 32040.0);
      } else {
        EXPECT_EQ(filter.mode, Stream::Filter::Mode::Biquad);
        EXPECT_EQ(filter.biquad.type, low ? molv::DSP::Biquad::Type::LowPass : molv::DSP::Biquad::Type::HighPass);
        EXPECT_EQ(filter.biquad.cutoffFrequency, low ? 1000.0 : 20.0);
        EXPECT_EQ(filter.biquad.samplingFrequency, 32040.0);
        // The list of qualities covers one filter, so the index starts over at the first high-pass
        // stage.
        EXPECT_NEAR(filter.biquad.quality, c.qualities[i % c.stages], 1e-9);
      }
    }
  }
}

// For order 2 the passes are the sections of one Butterworth filter of twice that order, so two
// passes use the fourth-order qualities and not 0.7071 twice. Order 1 adds one one-pole stage per
// pass. Other orders, or zero passes, add nothing.
INSTANTIATE_TEST_SUITE_P(Cases, StreamFilters, ::testing::Values(
  FilterCase{2, 2, 2, {0.5411961001, 1.3065629649}},
  FilterCase{2, 1, 1, {0.7071067812}},
  FilterCase{2, 3, 3, {0.5176380902, 0.7071067812, 1.9318516526}},
  FilterCase{1, 2, 2, {}},
  FilterCase{3, 2, 0, {}},
  FilterCase{0, 2, 0, {}},
  FilterCase{2, 0, 0, {}}
));

TEST_F(Mixer, FilterChainRunsBeforeTheResampler) {
  // A DC-removal stage: a constant input decays towards zero.
  auto stream = unitStream(1);
  Stream::Filter stage;
  stage.mode = Stream::Filter::Mode::DCRemoval;
  stream->channels[0].filters.append(stage);
  Stream::Filter through;
  through.mode = (Stream::Filter::Mode)7;  // unknown modes pass samples through
  stream->channels[0].filters.append(through);
  for(int n = 0; n < 20000; n++) stream->write(std::vector<double>{0.5}.data());
  EXPECT_NEAR(recorder.frames.back()[0], 0.0, 1e-4);
  // Frames 0 and 1 are zeros from the empty history. Frame 2 is the first real sample, which DC
  // removal passes whole; by the last frame it has decayed by 0.999 per sample, to about 1e-9.
  EXPECT_NEAR(recorder.frames[2][0], 0.5, 1e-12);
}

TEST_F(Mixer, NoFiltersOnAStreamWithoutChannels) {
  auto stream = unitStream(0);
  stream->addLowPassFilter(1000.0, 2, 2);
  EXPECT_TRUE(stream->channels.empty());
}

TEST_F(Mixer, StreamStateCoversEveryChannel) {
  auto stream = Emulator::audio.createStream(2, 32040.0);
  Emulator::audio.setFrequency(1000.0);  // 20 outputs of room per channel
  molv::serializer size;
  stream->serialize(size);
  // Per channel the 240 bytes of its resampler, plus two 8-byte rates for the stream: 2 x 240 + 16
  // = 496.
  EXPECT_EQ(size.size(), 2 * (8u * 8 + 20 * 8 + 4 * 4) + 2 * 8);

  for(int n = 0; n < 100; n++) stream->write(std::vector<double>{n * 0.01, -n * 0.01}.data());
  molv::serializer save(size.size());
  stream->serialize(save);
  save.setMode(molv::serializer::Load);
  Emulator::Stream copy;
  // Channel count and output rate must match the saved stream, because they set how many bytes are
  // read back. The input rate of 1 is wrong on purpose, so 32040 afterwards can only come from the
  // loaded state.
  copy.reset(2, 1.0, 1000.0);
  copy.serialize(save);
  EXPECT_EQ(copy.inputFrequency, 32040.0);
  EXPECT_EQ(copy.outputFrequency, 1000.0);
  double a[2], b[2];
  while(stream->pending()) {
    ASSERT_TRUE(copy.pending());
    stream->read(a);
    copy.read(b);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
  }
  EXPECT_FALSE(copy.pending());
}

}
