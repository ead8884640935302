// A device that stops playing must never hang the program: blocking output
// waits a bounded time, then drops frames (or reports the driver not ready),
// and plays again once the device does. The devices are stopped by hand.

#include <gtest/gtest.h>

#include <kestrin/audio/directsound.hpp>
#include <kestrin/audio/wasapi.hpp>
#include <kestrin/audio/waveout.hpp>
#include <kestrin/audio/xaudio2.hpp>

#include "capture.hpp"
#include "probe.hpp"

using namespace kestrin;
using kestrin::test::ProbeAudio;

namespace {
auto feed(Audio& audio, uint64_t frames) -> void {
  double frame[2] = {0.25, -0.25};
  for(uint64_t n = 0; n < frames; n++) audio.output(frame, 2);
}
}

TEST(Stalls, XAudio21QueueLimitDropsOrWaitsBounded) {
  ASSERT_TRUE(kestrin::test::comReady);
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("XAudio 2.1"));
  auto& driver = audio.as<AudioXAudio2>();
  driver.engine->StopEngine();
  audio.clear();

  // Non-blocking: 31 buffers go out, the 32nd and later are dropped in place.
  feed(audio, 31 * driver.frameCount);
  EXPECT_EQ(driver.queue.load(), 31u);
  feed(audio, 3 * driver.frameCount);
  EXPECT_EQ(driver.queue.load(), 31u);
  EXPECT_EQ(driver.bufferIndex, 31u);

  // Blocking: one bounded wait, then no more waiting while nothing plays.
  ASSERT_TRUE(audio.setBlocking(true));
  feed(audio, driver.frameCount);
  EXPECT_TRUE(driver.stalled);
  feed(audio, 100 * driver.frameCount);
  EXPECT_EQ(driver.queue.load(), 31u);

  xaudio21::VoiceState state{};
  driver.sourceVoice->GetState(&state);
  EXPECT_EQ(state.buffersQueued, 31u);
  EXPECT_EQ(audio.level(), 31.0 / 32) << "31 buffers queued, none played";

  // The engine plays again: the queue drains and output goes on.
  ASSERT_TRUE(SUCCEEDED(driver.engine->StartEngine()));
  Sleep(200);
  feed(audio, 64 * driver.frameCount);
  EXPECT_FALSE(driver.stalled);
  driver.sourceVoice->GetState(&state);
  EXPECT_GT(state.samplesPlayed, 31u * driver.frameCount) << "played-sample count read from the packed state";
}

TEST(Stalls, WaveOutPausedDeviceDropsFramesAndResumes) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("waveOut"));
  ASSERT_TRUE(audio.setLatency(64));
  ASSERT_TRUE(audio.setBlocking(true));
  auto& driver = audio.as<AudioWaveOut>();
  waveOutPause(driver.handle);
  // 32 blocks are taken, then the paused device holds them all.
  feed(audio, 40 * 64);
  EXPECT_TRUE(driver.stalled);
  for(auto& header : driver.headers) EXPECT_FALSE(header.dwFlags & WHDR_DONE);
  waveOutRestart(driver.handle);
  Sleep(200);
  feed(audio, 64 * 64);
  EXPECT_FALSE(driver.stalled);
  EXPECT_TRUE(audio.ready());
}

TEST(Stalls, WaveOutLevelCountsQueuedBlocks) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("waveOut"));
  ASSERT_TRUE(audio.setDynamic(true));
  auto& driver = audio.as<AudioWaveOut>();
  // Nothing finishes while the device is paused.
  waveOutPause(driver.handle);
  double frame[2] = {0.0, 0.0};
  for(int n = 0; n < 3 * 512 + 100; n++) driver.output(frame);
  EXPECT_EQ(driver.blockQueue.load(), 3);
  EXPECT_DOUBLE_EQ(audio.level(), (1536.0 + 100.0) / 16384.0);
}

// The first blocks reach the device together, once a quarter of them are
// filled: none of them alone.
TEST(Stalls, WaveOutHoldsItsFirstBlocksAndWritesThemTogether) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("waveOut"));
  auto& driver = audio.as<AudioWaveOut>();
  // Nothing finishes while the device is paused.
  waveOutPause(driver.handle);
  double frame[2] = {0.25, -0.25};
  uint32_t held = AudioWaveOut::PrimeBlocks;
  for(uint32_t n = 0; n < (held - 1) * driver.frameCount; n++) driver.output(frame);
  for(auto& header : driver.headers) EXPECT_FALSE(header.dwFlags & WHDR_INQUEUE);
  EXPECT_EQ(driver.blockQueue.load(), int32_t(held - 1));
  for(uint32_t n = 0; n < driver.frameCount; n++) driver.output(frame);
  uint32_t queued = 0;
  for(auto& header : driver.headers) queued += (header.dwFlags & WHDR_INQUEUE) != 0;
  EXPECT_EQ(queued, held);
  EXPECT_EQ(driver.blockQueue.load(), int32_t(held));
}

TEST(Stalls, DirectSoundStoppedCursorIsNotWaitedForAgain) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("DirectSound 7.0"));
  ASSERT_TRUE(audio.setBlocking(true));
  auto& driver = audio.as<AudioDirectSound>();
  driver.secondary->Stop();
  feed(audio, 40 * driver.period);
  EXPECT_TRUE(driver.stalled);
  driver.secondary->Play(0, 0, DSBPLAY_LOOPING);
  Sleep(100);
  feed(audio, 16 * driver.period);
  EXPECT_FALSE(driver.stalled);
}

TEST(Stalls, WASAPIDeviceThatStopsSignallingReportsNotReady) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("WASAPI"));
  ASSERT_TRUE(audio.setBlocking(true));
  auto& driver = audio.as<AudioWASAPI>();
  driver.audioClient->Stop();
  // Drain any signal already given, then nothing more comes.
  WaitForSingleObject(driver.eventHandle, 100);
  feed(audio, 20 * driver.bufferSize);
  EXPECT_FALSE(audio.ready());
  feed(audio, 10 * driver.bufferSize);
  // Opening it again brings it back.
  ASSERT_TRUE(audio.setLatency(20));
  EXPECT_TRUE(audio.ready());
}

TEST(Stalls, WASAPIQueueDropsNewFramesWhenFull) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("WASAPI"));
  auto& driver = audio.as<AudioWASAPI>();
  driver.audioClient->Stop();
  // Non-blocking output with a device that takes nothing more: the queue fills up.
  double frame[2] = {0.5, -0.5};
  for(uint32_t n = 0; n < 2 * AudioWASAPI::QueueFrames && driver.queueCount < AudioWASAPI::QueueFrames; n++) audio.output(frame, 2);
  ASSERT_EQ(driver.queueCount, AudioWASAPI::QueueFrames);
  uint32_t read = driver.queueRead;
  double later[2] = {-1.0, 1.0};
  for(int n = 0; n < 1000; n++) audio.output(later, 2);
  EXPECT_EQ(driver.queueCount, AudioWASAPI::QueueFrames);
  EXPECT_EQ(driver.queueRead, read);
  EXPECT_EQ(driver.queue[read][0], 0.5) << "queued frames are not overwritten";
  for(uint32_t n = 0; n < AudioWASAPI::QueueFrames; n++) ASSERT_NE(driver.queue[n][0], -1.0) << n;
}

// The two drivers without rate control of their own still report their fill,
// so that steering covers them; the setting itself stays unsupported.
TEST(Stalls, WASAPILevelCountsTheQueueAndWhatTheDeviceStillHolds) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("WASAPI"));
  auto& driver = audio.as<AudioWASAPI>();
  EXPECT_FALSE(audio.setDynamic(true));
  const uint32_t buffer = driver.bufferSize;
  ASSERT_GT(buffer, 0u);
  EXPECT_DOUBLE_EQ(audio.level(), 0.0);
  feed(audio, buffer / 2);
  EXPECT_DOUBLE_EQ(audio.level(), (buffer / 2) / (3.0 * buffer)) << "queued, nothing written yet";

  ASSERT_TRUE(audio.setBlocking(true));
  feed(audio, 2 * buffer);
  EXPECT_GT(driver.padding, 0u);
  EXPECT_GT(audio.level(), driver.queueCount / (3.0 * buffer)) << "the device holds frames";
  Sleep(3 * buffer * 1000 / driver.frequency + 50);
  EXPECT_DOUBLE_EQ(audio.level(), driver.queueCount / (3.0 * buffer)) << "what it held has played";
}

TEST(Stalls, DirectSoundLevelIsHowFarTheWritingRunsAheadOfTheCursor) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("DirectSound 7.0"));
  auto& driver = audio.as<AudioDirectSound>();
  EXPECT_FALSE(audio.setDynamic(true));
  // The cursor held at the start; writing begins with the first block.
  driver.secondary->Stop();
  driver.secondary->SetCurrentPosition(0);
  const uint32_t period = driver.period;
  feed(audio, 3 * period + 10);
  EXPECT_DOUBLE_EQ(audio.level(), (3.0 * period + 10) / (8.0 * period));
  // The cursor two blocks on, one block more written.
  driver.secondary->SetCurrentPosition(2 * period * 4);
  feed(audio, period - 10);
  EXPECT_DOUBLE_EQ(audio.level(), 2.0 / 8);
}
