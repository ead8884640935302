#pragma once

// "XAudio 2.1": 16-bit stereo through the XAudio 2.1 engine, a mastering
// voice on the chosen device and one source voice fed from a ring of 32
// buffers. The engine reports each played buffer through the voice callback
// on its own thread; the buffers in flight are counted atomically, which
// gives the fill level for dynamic rate control.

#include <kestrin/audio.hpp>
#include <kestrin/audio/xaudio21.hpp>

#include <atomic>

namespace kestrin {

struct AudioXAudio2 : AudioDriver, xaudio21::VoiceCallback {
  struct Device {
    uint32_t id = 0;
    uint32_t channels = 0;
    uint32_t frequency = 0;
    uint32_t format = 0;  // 1 i16, 2 i32, 3 f32, 0 other
    molv::string name;
  };

  static constexpr uint32_t BufferCount = 32;

  explicit AudioXAudio2(Audio& owner);
  ~AudioXAudio2() override;

  auto create() -> bool override;
  auto driver() -> molv::string override { return "XAudio 2.1"; }
  auto ready() -> bool override { return isReady; }

  auto hasDevices() -> molv::vector<molv::string> override;
  auto hasBlocking() -> bool override { return true; }
  auto hasDynamic() -> bool override { return true; }
  auto hasFrequencies() -> molv::vector<uint32_t> override { return {44100, 48000, 96000}; }
  auto hasLatencies() -> molv::vector<uint32_t> override { return {20, 40, 60, 80, 100}; }

  auto setDevice(molv::string) -> bool override { return initialize(); }
  auto setFrequency(uint32_t) -> bool override { return initialize(); }
  auto setLatency(uint32_t) -> bool override { return initialize(); }

  auto clear() -> void override;
  auto level() -> double override;
  auto output(const double frame[]) -> void override;

  auto initialize() -> bool;
  auto destroyVoices() -> void;

  void STDMETHODCALLTYPE OnVoiceProcessingPassStart(UINT32) override {}
  void STDMETHODCALLTYPE OnVoiceProcessingPassEnd() override {}
  void STDMETHODCALLTYPE OnStreamEnd() override {}
  void STDMETHODCALLTYPE OnBufferStart(void*) override {}
  // Never below zero: buffers flushed by a clear may still report their end.
  void STDMETHODCALLTYPE OnBufferEnd(void*) override {
    uint32_t count = queue.load();
    while(count && !queue.compare_exchange_weak(count, count - 1)) {}
    if(bufferEnd) SetEvent(bufferEnd);
  }
  void STDMETHODCALLTYPE OnLoopEnd(void*) override {}
  void STDMETHODCALLTYPE OnVoiceError(void*, HRESULT) override {}

  molv::vector<Device> devices;
  bool isReady = false;
  molv::vector<uint32_t> buffers[BufferCount];
  uint32_t frameCount = 0;   // frames per buffer
  uint32_t bufferIndex = 0;  // the buffer being filled
  uint32_t bufferFill = 0;   // frames in it
  std::atomic<uint32_t> queue{0};  // buffers submitted and not yet played
  bool stalled = false;      // the engine played nothing through a whole wait
  HANDLE bufferEnd = nullptr;  // set by the engine's thread for every played buffer
  xaudio21::Engine* engine = nullptr;
  xaudio21::MasteringVoice* masterVoice = nullptr;
  xaudio21::SourceVoice* sourceVoice = nullptr;
};

}
