#include "running.hpp"

#include <frontend/program/snow.hpp>

namespace {

using namespace tarquil::test;

using Video = RunningGame;

TEST_F(Video, PaletteFollowsTheColourSettings) {
  struct Case {
    uint32_t luminance, saturation, gamma;
    uint16_t color;
    uint32_t normal, dimmed;
  };
  const Case cases[] = {
    {100, 100, 150, 0x7fff, 0xffffff, 0x7f7f7f},
    {100, 100, 150, 0x001f, 0x0000ff, 0x00007f},
    {100, 100, 150, 0x4210, 0x848484, 0x424242},  // above half: the gamma curve leaves it
    {100, 100, 150, 0x3def, 0x797979, 0x3c3c3c},
    {100, 0, 150, 0x001f, 0x454545, 0x222222},
    {100, 0, 150, 0x7c00, 0x454545, 0x222222},
    {50, 100, 150, 0x7fff, 0x7f7f7f, 0x3f3f3f},
    {100, 100, 100, 0x0000, 0x000000, 0x000000},
    {100, 100, 100, 0x4210, 0x848484, 0x424242},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(testing::Message() << item.luminance << "/" << item.saturation << "/" << item.gamma << " "
                                    << std::hex << item.color);
    settings.video.luminance = item.luminance;
    settings.video.saturation = item.saturation;
    settings.video.gamma = item.gamma;
    program.updateVideoPalette();
    EXPECT_EQ(program.palette[item.color], item.normal);
    EXPECT_EQ(program.paletteDimmed[item.color], item.dimmed);
  }
}

// The program's curve replaces the core's: the core's is turned off on every
// call, whether the palette is worked out anew or kept.
TEST_F(Video, CoreColourEmulationStaysOffWhetherThePaletteIsRebuiltOrKept) {
  const uint32_t marker = 0x123456;  // survives only a call that keeps the palette
  struct Step { uint32_t luminance; bool kept; };
  const Step steps[] = {{73, false}, {73, true}, {74, false}};
  for(auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.luminance << (step.kept ? " kept" : " rebuilt"));
    settings.video.luminance = step.luminance;
    console.options.clear();
    program.updateVideoPalette();
    EXPECT_EQ(program.palette[0x0001] == marker, step.kept);
    EXPECT_EQ(console.options, std::vector<std::string>{"Video/ColorEmulation=false"});
    program.palette[0x0001] = marker;
  }
}

// Pictures handed over by the core: what reaches the driver buffer.
TEST_F(Video, CropAndFilterLimits) {
  struct Case {
    const char* name;
    uint32_t width, height, scale;
    bool overscan;
    const char* filter;
    uint32_t bufferWidth, bufferHeight;
  };
  const Case cases[] = {
    {"plain", 256, 240, 1, false, "None", 256, 224},
    {"scanlines", 256, 240, 1, false, "Scanlines (66%)", 256, 448},
    {"scanlines, overscan shown", 256, 240, 1, true, "Scanlines (66%)", 256, 480},
    {"interlaced beyond the scanline limit", 512, 480, 1, false, "Scanlines (66%)", 512, 448},
    {"interlaced through NTSC", 512, 480, 1, false, "NTSC (RGB)", 602, 448},
    {"hires beyond HQ2x", 512, 240, 1, false, "HQ2x", 512, 224},
    {"HQ2x", 256, 224, 1, true, "HQ2x", 512, 448},
    {"HD Mode 7", 1024, 960, 4, false, "Scale2x", 1024, 896},
  };
  std::vector<uint16_t> picture(1024 * 960, 0x7fff);
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    settings.video.overscan = item.overscan;
    program.setFilter(Filter::index(item.filter));
    settings.video.output = "Stretch";
    program.videoFrame(picture.data(), item.width * 2, item.width, item.height, item.scale);
    EXPECT_EQ(video().acquired, std::make_pair(item.bufferWidth, item.bufferHeight));
    EXPECT_EQ(video().outputs.back(), std::make_pair(1280u, 960u));
    EXPECT_EQ(program.lastFrame.height, item.height);
  }
  // The crop starts eight lines in.
  picture.assign(256 * 240, 0);
  picture[256 * 8] = 0x7fff;
  program.setFilter(0);
  settings.video.overscan = false;
  program.videoFrame(picture.data(), 512, 256, 240, 1);
  EXPECT_EQ(video().buffer[0], 0xffffffu & program.palette[0x7fff]);
  EXPECT_EQ(video().buffer[1], program.palette[0]);
}

TEST_F(Video, ScalingInfoIsShownOnChanges) {
  settings.video.scalingInfo = true;
  // Pixel-Perfect without aspect correction: four times 256 x 224 in 1280 x 960.
  settings.video.aspectCorrection = false;
  auto& sizing = shell;
  std::vector<uint16_t> picture(256 * 240, 0);
  for(int n = 0; n < 3; n++) program.videoFrame(picture.data(), 512, 256, 240, 1);
  EXPECT_EQ(sizing.messages, (std::vector<std::string>{"256\xc3\x97" "224 \xe2\x86\x92 1024\xc3\x97" "896 <1280\xc3\x97"
                                                       "960> [Pixel-Perfect]"}));
  settings.video.output = "Stretch";
  program.videoFrame(picture.data(), 512, 256, 240, 1);
  ASSERT_EQ(sizing.messages.size(), 2u);
  EXPECT_EQ(sizing.messages[1], "256\xc3\x97" "224 \xe2\x86\x92 1280\xc3\x97" "960 <1280\xc3\x97" "960> [Stretch]");
}

// The running counter game's sizes in the fake driver's 1280 x 960.
const std::string PixelPerfectInfo = "256\xc3\x97" "224 \xe2\x86\x92 1280\xc3\x97" "896 <1280\xc3\x97" "960> [Pixel-Perfect]";

auto infoMessages(const std::vector<std::string>& messages) -> size_t {
  return std::count(messages.begin(), messages.end(), PixelPerfectInfo);
}

// The Output menu's item, turned on, has the next picture tell its sizes,
// each time, though the picture and the viewport stayed the same; turned
// off, no picture tells them. Paused, the idle picture is the next one.
TEST_F(Video, ScalingInfoTurnedOnIsToldByTheNextPictureEachTime) {
  open();
  passes(2);
  for(auto mode : {RunMode::Normal, RunMode::Normal, RunMode::Pause}) {
    SCOPED_TRACE(mode == RunMode::Pause ? "paused" : "running");
    program.setRunMode(mode);
    shell.messages.clear();
    program.setScalingInfo(true);
    EXPECT_TRUE(settings.video.scalingInfo);
    passes(1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{PixelPerfectInfo});
    passes(2);
    EXPECT_EQ(infoMessages(shell.messages), 1u);
    program.setScalingInfo(false);
    EXPECT_FALSE(settings.video.scalingInfo);
    passes(2);
    EXPECT_EQ(infoMessages(shell.messages), 1u);
  }
}

// A game opened with the item on tells its sizes with its first picture,
// though an earlier game's were the same.
TEST_F(Video, AGameOpenedWithScalingInfoOnTellsItsSizesFirst) {
  settings.video.scalingInfo = true;
  for(auto item : {"first", "after a game of the same size"}) {
    SCOPED_TRACE(item);
    open();
    shell.messages.clear();
    passes(1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{PixelPerfectInfo});
    program.updateStatus();
    EXPECT_EQ(shell.statusLeft, PixelPerfectInfo);
    program.closeGame();
  }
}

// Turned off, sizes still on the status bar leave it and the status comes
// back as it is without them; a message shown since stays.
TEST_F(Video, ScalingInfoTurnedOffTakesItsSizesOffTheStatusBar) {
  for(bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "a reset's message since" : "the sizes shown");
    program.setScalingInfo(true);
    open();
    passes(1);
    program.updateStatus();
    ASSERT_EQ(shell.statusLeft, PixelPerfectInfo);
    // The status bar reads a message as it is shown.
    if(reset) program.reset(), program.updateStatus();
    program.setScalingInfo(false);
    EXPECT_EQ(shell.statusLeft, reset ? "Game.GameReset" : "");
    passes(2);
    program.updateStatus();
    EXPECT_EQ(shell.statusLeft, reset ? "Game.GameReset" : "");
    program.closeGame();
  }
}

TEST_F(Video, FrameRateCountsSkippedFrames) {
  open();
  console.skip = 9;
  std::vector<uint16_t> picture(256 * 240, 0);
  shell.clock = 100;
  program.videoFrame(picture.data(), 512, 256, 240, 1);
  for(int n = 0; n < 5; n++) program.videoFrame(picture.data(), 512, 256, 240, 1);
  shell.clock = 101;
  program.videoFrame(picture.data(), 512, 256, 240, 1);
  EXPECT_EQ(program.frameRateText, "60 fps");
}

TEST_F(Video, NoBufferDropsThePictureOnly) {
  open();
  video().hasBuffer = false;
  program.setRunMode(RunMode::FrameAdvance);
  program.runner.frameAdvanceLock = false;
  std::vector<uint16_t> picture(256 * 240, 0);
  program.videoFrame(picture.data(), 512, 256, 240, 1);
  EXPECT_EQ(video().outputs.size(), 0u);
  EXPECT_EQ(program.lastFrame.data, picture.data());
  EXPECT_TRUE(program.runner.frameAdvanceLock);
}

TEST(Snow, FlakesStartAndSpawnOnTheirSteps) {
  SnowField snow;
  EXPECT_EQ(snow.flakes[0].shade, 57);
  EXPECT_EQ(snow.flakes[0].fall, 92);
  EXPECT_EQ(snow.flakes[1].x, 115);
  EXPECT_EQ(snow.flakes[2].y, 87);
  snow.pending = 17;
  snow.move();
  EXPECT_EQ(snow.moving, 0u);
  EXPECT_EQ(snow.pending, 0u);
  snow.pending = 1;
  snow.move();
  EXPECT_EQ(snow.moving, 1u);
  EXPECT_EQ(snow.flakes[0].x, 161 + 200 + 57);
  EXPECT_EQ(snow.flakes[0].y, 251 + 256 + 92);
  snow.pending = 18;
  snow.move();
  EXPECT_EQ(snow.moving, 2u);
}

TEST_F(Video, IdleSnowFallsFromTheNineteenthRefresh) {
  settings.video.snow = false;
  program.viewportRefresh();
  EXPECT_EQ(video().outputs.size(), 0u);  // no game, no snow: nothing drawn
  settings.video.snow = true;
  auto flakes = [&] { return std::count_if(video().buffer.begin(), video().buffer.end(), [](uint32_t p) { return p; }); };
  for(int n = 0; n < 18; n++) {
    program.viewportRefresh();
    EXPECT_EQ(video().acquired, std::make_pair(256u, 224u));
    EXPECT_EQ(flakes(), 0);
  }
  program.viewportRefresh();
  EXPECT_GT(flakes(), 0);
}

// A repaint under a system dialog shows the last picture as it went out:
// a running game's frame undimmed, an idle refresh dimmed; before a game's
// first frame there is nothing to show.
TEST_F(Video, ARepaintShowsTheLastPictureAsItWasShown) {
  settings.video.dimming = true;
  open();
  program.hasFrame = false;
  auto before = video().outputs.size();
  program.viewportRepaint();
  EXPECT_EQ(video().outputs.size(), before);

  std::vector<uint16_t> white(256 * 224, 0x7fff);
  program.videoFrame(white.data(), 512, 256, 224, 1);
  video().buffer.assign(video().buffer.size(), 0);
  program.viewportRepaint();
  ASSERT_FALSE(video().buffer.empty());
  EXPECT_EQ(video().buffer[0], 0xffffffu);
  EXPECT_EQ(video().acquired, std::make_pair(256u, 224u));

  program.viewportRefresh();
  EXPECT_EQ(video().buffer[0], 0x7f7f7fu);
  video().buffer.assign(video().buffer.size(), 0);
  program.viewportRepaint();
  EXPECT_EQ(video().buffer[0], 0x7f7f7fu);
}

// The viewport's own paint: black before a game's first frame (never a
// stale buffer), the last frame after one, and nothing while a pass's
// frames run, whose picture may be half drawn.
TEST_F(Video, APaintShowsTheLastFrameOrBlackButNothingMidFrame) {
  open();
  program.hasFrame = false;
  program.viewportPaint();
  EXPECT_EQ(video().acquired, std::make_pair(1u, 1u));
  EXPECT_EQ(video().outputs.back(), std::make_pair(0u, 0u));

  std::vector<uint16_t> white(256 * 224, 0x7fff);
  program.videoFrame(white.data(), 512, 256, 224, 1);
  program.viewportPaint();
  EXPECT_EQ(video().acquired, std::make_pair(256u, 224u));
  EXPECT_EQ(video().buffer[0], 0xffffffu);

  auto before = video().outputs.size();
  program.runner.framing = true;
  program.viewportPaint();
  program.runner.framing = false;
  EXPECT_EQ(video().outputs.size(), before);
}

// Only with both syncs on does the display pace a game whose sound then
// drifts against it: each picture hands the audio queue's level the rate,
// and while the queue runs low the picture goes out without its wait.
TEST_F(Video, BothSyncsOnLetTheAudioLevelSteerTheRate) {
  struct Case { bool video, audio, steered; };
  for(auto [videoSync, audioSync, steered] : {Case{true, true, true}, Case{true, false, false},
                                             Case{false, true, false}, Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << videoSync << audioSync);
    fakeAudio.create("Levelled");
    fakeAudio.setChannels(2);
    ASSERT_TRUE(video().hasBlocking());
    fakeVideo.setBlocking(videoSync);
    fakeAudio.setBlocking(audioSync);
    std::vector<uint16_t> picture(512 * 240);
    program.videoFrame(picture.data(), 1024, 512, 240, 1);
    EXPECT_EQ(video().hurried, steered) << "an empty queue";
    const double loud[2] = {0.5, -0.5};
    for(int n = 0; n < 10000; n++) program.audioFrame(loud, 2);
    // The empty queue gets 0.5% more frames.
    EXPECT_EQ(sound().frames.size() > 10030, steered) << sound().frames.size();
  }
}

// Pictures hurry from below 30% full until the queue is 60% full again.
TEST_F(Video, PicturesHurryWhileTheAudioQueueRunsLow) {
  fakeAudio.create("Levelled");
  fakeVideo.setBlocking(true);
  fakeAudio.setBlocking(true);
  std::vector<uint16_t> picture(512 * 240);
  struct Step { double fill; bool hurried; };
  for(auto [fill, hurried] : {Step{0.4, false}, Step{0.31, false}, Step{0.29, true}, Step{0.4, true},
                              Step{0.59, true}, Step{0.61, false}, Step{0.4, false}}) {
    sound().fill = fill;
    program.videoFrame(picture.data(), 1024, 512, 240, 1);
    EXPECT_EQ(video().hurried, hurried) << fill;
  }
  // Video sync turned off (fast forward) ends the hurry at once.
  sound().fill = 0.0;
  program.videoFrame(picture.data(), 1024, 512, 240, 1);
  fakeVideo.setBlocking(false);
  program.videoFrame(picture.data(), 1024, 512, 240, 1);
  EXPECT_FALSE(video().hurried);
}

TEST_F(Video, AnyMuteReasonSendsSilence) {
  const double sound[2] = {0.5, -0.5};
  for(uint32_t bits : {0u, 2u, 4u, 8u, 16u, 30u}) {
    SCOPED_TRACE(bits);
    program.mute = bits;
    this->sound().frames.clear();
    program.audioFrame(sound, 2);
    EXPECT_EQ(this->sound().frames.size(), 1u);
    EXPECT_EQ(this->sound().loudFrames(), bits ? 0u : 1u);
  }
}

}
