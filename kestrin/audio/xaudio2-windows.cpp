/*
 * Plays the program's frames through an XAudio 2.1 mastering voice and a source voice. The
 * constructor starts the engine and lists its devices; initialize then rebuilds both voices and
 * the ring of buffers for the current device, rate and latency. output packs frames into one
 * buffer and submits it when full, while the engine's thread lowers queue and sets bufferEnd as
 * buffers finish. level asks the voice itself for its progress instead of reading queue.
 */
#include <kestrin/audio/sample.hpp>
#include <kestrin/audio/xaudio2.hpp>
#include <kestrin/timed-wait.hpp>

#include <molv/utf16.hpp>

#include <algorithm>
#include <cstring>

namespace kestrin {

// COM must already be initialised on this thread. Any failure leaves engine null, which initialize
// answers with false.
AudioXAudio2::AudioXAudio2(Audio& owner) : AudioDriver(owner) {
  bufferEnd = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  xaudio21::Engine* created = nullptr;
  if(FAILED(CoCreateInstance(xaudio21::EngineClass, nullptr, CLSCTX_INPROC_SERVER, xaudio21::EngineInterface, (void**)&created)) || !created) return;
  if(FAILED(created->Initialize(0, xaudio21::DefaultProcessor))) {
    created->Release();
    return;
  }
  engine = created;

  UINT32 count = 0;
  if(FAILED(engine->GetDeviceCount(&count))) count = 0;
  for(UINT32 index = 0; index < count; index++) {
    xaudio21::DeviceDetails details{};
    if(FAILED(engine->GetDeviceDetails(index, &details))) continue;
    details.displayName[255] = 0;
    auto& format = details.outputFormat.Format;
    // The first field of an extensible subformat carries the same tag numbers as the plain form: 1
    // for PCM, 3 for float.
    uint32_t tag = format.wFormatTag == WAVE_FORMAT_EXTENSIBLE ? (uint32_t)details.outputFormat.SubFormat.Data1 : format.wFormatTag;
    Device device;
    device.id = index;
    device.channels = format.nChannels;
    device.frequency = format.nSamplesPerSec;
    device.format = tag == 1 && format.wBitsPerSample == 16 ? 1 : tag == 1 && format.wBitsPerSample == 32 ? 2 : tag == 3 && format.wBitsPerSample == 32 ? 3 : 0;
    device.name = molv::utf8_text(details.displayName).buffer;
    // The default game device goes first because create and the fallback in initialize both take
    // entry 0.
    if(details.role & xaudio21::DefaultGameDevice) devices.prepend(device);
    else devices.append(device);
  }
}

AudioXAudio2::~AudioXAudio2() {
  isReady = false;
  destroyVoices();
  if(engine) engine->Release();
  engine = nullptr;
  // Closed last, since the engine's thread may set the event for as long as the source voice
  // exists.
  if(bufferEnd) CloseHandle(bufferEnd);
}

auto AudioXAudio2::hasDevices() -> molv::vector<molv::string> {
  molv::vector<molv::string> names;
  for(auto& device : devices) names.append(device.name);
  return names;
}

auto AudioXAudio2::create() -> bool {
  auto names = hasDevices();
  if(names.size()) owner.setDevice(names[0]);
  owner.setChannels(2);
  owner.setFrequency(48000);
  owner.setLatency(40);
  return initialize();
}

// The source voice goes first: a mastering voice cannot be destroyed while another voice still
// sends to it.
auto AudioXAudio2::destroyVoices() -> void {
  if(sourceVoice) {
    sourceVoice->Stop(0, 0);
    sourceVoice->DestroyVoice();
    sourceVoice = nullptr;
  }
  if(masterVoice) {
    masterVoice->DestroyVoice();
    masterVoice = nullptr;
  }
}

auto AudioXAudio2::initialize() -> bool {
  isReady = false;
  destroyVoices();
  if(!engine) return false;

  // The latency spread over the 32 buffers.
  frameCount = (uint32_t)(((frequency * latency) >> 5) / 1000.0 + 0.5);
  // At 48,000 Hz and 40 ms this is 60 frames a buffer, 1,920 over the ring. It must not be zero,
  // as level divides by it.
  if(!frameCount) frameCount = 1;
  for(auto& buffer : buffers) {
    buffer.reset();
    buffer.resize(frameCount, 0u);
  }
  bufferIndex = 0;
  bufferFill = 0;
  queue = 0;
  stalled = false;

  auto names = hasDevices();
  if(!names.size()) return false;
  const Device* chosen = nullptr;
  for(auto& entry : devices) {
    if(entry.name == device) { chosen = &entry; break; }
  }
  if(!chosen) {
    device = names[0];
    chosen = &devices[0];
  }

  if(FAILED(engine->CreateMasteringVoice(&masterVoice, channels, frequency, 0, chosen->id, nullptr)) || !masterVoice) {
    masterVoice = nullptr;
    destroyVoices();
    return false;
  }
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = frequency;
  // Four bytes a frame: two 16-bit samples, packed in one 32-bit word.
  format.nAvgBytesPerSec = frequency * 4;
  format.nBlockAlign = 4;
  format.wBitsPerSample = 16;
  format.cbSize = 0;
  if(FAILED(engine->CreateSourceVoice(&sourceVoice, &format, xaudio21::VoiceNoSampleRateConversion, 4.0f, this, nullptr, nullptr)) || !sourceVoice) {
    sourceVoice = nullptr;
    destroyVoices();
    return false;
  }
  clear();
  isReady = true;
  return true;
}

auto AudioXAudio2::clear() -> void {
  if(!sourceVoice) return;
  // Stopping first lets the flush drop the buffer being played too.
  sourceVoice->Stop(0, 0);
  sourceVoice->FlushSourceBuffers();
  bufferIndex = 0;
  bufferFill = 0;
  queue = 0;
  stalled = false;
  for(auto& buffer : buffers) std::memset(buffer.data(), 0, buffer.size() * sizeof(uint32_t));
  sourceVoice->Start(0, 0);
}

auto AudioXAudio2::level() -> double {
  if(!sourceVoice || !frameCount) return 0.5;
  xaudio21::VoiceState state{};
  sourceVoice->GetState(&state);
  // Signed: right after a clear the voice may report more played than queued.
  int64_t queued = (int64_t)state.buffersQueued * frameCount + bufferFill - (int64_t)(state.samplesPlayed % frameCount);
  double level = (double)queued / ((double)frameCount * BufferCount);
  return std::clamp(level, 0.0, 1.0);
}

auto AudioXAudio2::output(const double frame[]) -> void {
  if(!isReady) return;
  auto& buffer = buffers[bufferIndex];
  buffer[bufferFill] = sample::toStereo16(frame);
  if(++bufferFill < frameCount) return;
  bufferFill = 0;

  // One buffer stays out of flight, so the one being filled is never one the engine still reads.
  // Returning here keeps bufferIndex, and the next frames overwrite this buffer.
  if(queue.load() >= BufferCount - 1) {
    // Blocking output waits for the engine to play a buffer, but no longer
    // than the whole ring lasts (and a pass more): an engine that plays
    // nothing in that time is not waited for again until it plays.
    if(!blocking || stalled) return;
    if(!TimedWait::signalled(bufferEnd, latency + 20, [&] { return queue.load() < BufferCount - 1; })) {
      stalled = true;
      return;
    }
  }
  stalled = false;

  // Counted before submitting, because the engine's thread may report the end before the call
  // returns.
  queue.fetch_add(1);
  xaudio21::Buffer submitted{};
  submitted.audioBytes = frameCount * 4;
  submitted.audioData = (const BYTE*)buffer.data();
  if(FAILED(sourceVoice->SubmitSourceBuffer(&submitted, nullptr))) {
    queue.fetch_sub(1);
    return;
  }
  bufferIndex = (bufferIndex + 1) & (BufferCount - 1);
}

}
