#pragma once
// What the sound server's null sinks played, as recorded by the test script:
// one raw 16-bit file per sink, growing while the test runs. A test marks the
// file's end, plays a tone, and analyses what was added since.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include <kestrin/audio.hpp>

namespace kestrin::test {

struct Capture {
  // sink: the sink's name; the script records "<sink>.raw" in TARQUIL_CAPTURE.
  Capture(const std::string& sink, uint32_t channels, uint32_t rate) : channels(channels), rate(rate) {
    const char* folder = std::getenv("TARQUIL_CAPTURE");
    if(!folder) return;
    path = std::string("Z:") + folder + "/" + sink + ".raw";
    for(auto& c : path) if(c == '/') c = '\\';
  }

  auto available() const -> bool { return !path.empty() && size() > 0; }
  auto size() const -> uint64_t {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if(!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (uint64_t)data.nFileSizeHigh << 32 | data.nFileSizeLow;
  }
  auto mark() -> void {
    start = size();
    marked = GetTickCount();
  }

  // The samples added since the mark, interleaved.
  auto recorded() const -> std::vector<int16_t> {
    std::ifstream file(path, std::ios::binary);
    file.seekg((std::streamoff)start);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    uint64_t frames = bytes.size() / (2 * channels);
    std::vector<int16_t> samples(frames * channels);
    if(frames) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  struct Tone {
    double seconds = 0;    // time the channel carried sound
    double rms = 0;        // median level of its 10 ms blocks, full scale 1.0
    double frequency = 0;  // from zero crossings within its whole blocks
  };

  // Blocks quieter than 1% of full scale count as silence. The frequency is
  // taken from blocks near the median level only, so that a block the
  // server's scheduling cut short does not count.
  auto tone(const std::vector<int16_t>& samples, uint32_t channel) const -> Tone {
    Tone tone;
    uint32_t block = rate / 100;
    uint64_t frames = samples.size() / channels;
    std::vector<double> levels;
    std::vector<uint64_t> crossings;
    for(uint64_t begin = 0; begin + block <= frames; begin += block) {
      double sum = 0;
      uint64_t count = 0;
      for(uint64_t n = begin; n < begin + block; n++) {
        double value = samples[n * channels + channel] / 32768.0;
        sum += value * value;
        if(n > 0) count += (samples[(n - 1) * channels + channel] < 0) != (samples[n * channels + channel] < 0);
      }
      double rms = std::sqrt(sum / block);
      if(rms < 0.01) continue;
      levels.push_back(rms);
      crossings.push_back(count);
    }
    if(levels.empty()) return tone;
    auto sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    tone.rms = sorted[sorted.size() / 2];
    tone.seconds = levels.size() / 100.0;
    uint64_t whole = 0, counted = 0;
    for(size_t n = 0; n < levels.size(); n++) {
      if(std::abs(levels[n] - tone.rms) > tone.rms * 0.05) continue;
      whole++;
      counted += crossings[n];
    }
    if(whole) tone.frequency = counted / 2.0 / (whole * block / (double)rate);
    return tone;
  }

  // The samples since the mark, once the recording has caught up with the
  // time since the mark and half a second more (the sink plays what the
  // driver still holds, and the recording trails the sink), and the sink has
  // gone quiet for 200 ms after sound; or after 5 s.
  auto settled() const -> std::vector<int16_t> {
    uint32_t block = rate / 100;
    uint64_t due = (uint64_t)(GetTickCount() - marked + 500) * rate / 1000;
    std::vector<int16_t> samples;
    for(int attempt = 0; attempt < 100; attempt++) {
      samples = recorded();
      if(samples.size() / channels < due) {
        Sleep(50);
        continue;
      }
      uint64_t blocks = samples.size() / channels / block, quiet = 0;
      bool sound = false;
      for(uint64_t b = 0; b < blocks; b++) {
        int peak = 0;
        for(uint64_t n = b * block * channels; n < (b + 1) * block * channels; n++) peak = std::max(peak, std::abs((int)samples[n]));
        if(peak > 300) sound = true, quiet = 0;
        else quiet++;
      }
      if(sound && quiet >= 20) break;
      Sleep(50);
    }
    return samples;
  }

  std::string path;
  uint32_t channels;
  uint32_t rate;
  uint64_t start = 0;
  DWORD marked = 0;
};

// Plays `seconds` of 1 kHz at half scale on the left and 1.5 kHz at a quarter
// on the right, at the driver's rate, then a little silence to push the end
// through the buffers.
inline auto playTone(Audio& audio, double seconds) -> void {
  constexpr double Pi = 3.14159265358979323846;
  double rate = audio.frequency();
  uint64_t frames = (uint64_t)(seconds * rate);
  for(uint64_t n = 0; n < frames; n++) {
    double frame[2] = {0.5 * std::sin(2 * Pi * 1000.0 * n / rate), 0.25 * std::sin(2 * Pi * 1500.0 * n / rate)};
    audio.output(frame, 2);
  }
  double silence[2] = {0.0, 0.0};
  for(uint64_t n = 0; n < (uint64_t)(0.3 * rate); n++) audio.output(silence, 2);
}

// Plays the tones and checks both channels at the sink; further channels silent.
inline auto expectTones(Audio& audio, Capture& capture, const char* label) -> void {
  ASSERT_TRUE(capture.available()) << "no recording of " << capture.path;
  capture.mark();
  kestrin::test::playTone(audio, 0.6);
  auto samples = capture.settled();
  auto left = capture.tone(samples, 0);
  auto right = capture.tone(samples, 1);
  EXPECT_GT(left.seconds, 0.3) << label;
  EXPECT_NEAR(left.rms, 0.5 / std::sqrt(2.0), 0.04) << label;
  EXPECT_NEAR(left.frequency, 1000.0, 25.0) << label;
  EXPECT_GT(right.seconds, 0.3) << label;
  EXPECT_NEAR(right.rms, 0.25 / std::sqrt(2.0), 0.02) << label;
  EXPECT_NEAR(right.frequency, 1500.0, 40.0) << label;
  for(uint32_t channel = 2; channel < capture.channels; channel++) {
    EXPECT_EQ(capture.tone(samples, channel).seconds, 0.0) << label << ": channel " << channel << " stays silent";
  }
}

}
