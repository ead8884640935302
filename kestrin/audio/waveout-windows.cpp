#include <kestrin/audio/sample.hpp>
#include <kestrin/audio/waveout.hpp>
#include <kestrin/timed-wait.hpp>

#include <molv/utf16.hpp>

#include <algorithm>
#include <cstring>

namespace kestrin {

auto AudioWaveOut::create() -> bool {
  owner.setChannels(2);
  owner.setFrequency(44100);
  owner.setLatency(512);
  return initialize();
}

auto AudioWaveOut::devices() -> molv::vector<Device> {
  molv::vector<Device> list;
  UINT count = waveOutGetNumDevs();
  for(UINT index = 0; index < count; index++) {
    WAVEOUTCAPSW caps{};
    if(waveOutGetDevCapsW(index, &caps, sizeof(caps)) != MMSYSERR_NOERROR) continue;
    caps.szPname[MAXPNAMELEN - 1] = 0;
    list.append({index, molv::utf8_text(caps.szPname).buffer});
  }
  return list;
}

auto AudioWaveOut::hasDevices() -> molv::vector<molv::string> {
  molv::vector<molv::string> names{"Default"};
  for(auto& device : devices()) names.append(device.name);
  return names;
}

auto AudioWaveOut::teardown() -> void {
  if(handle) {
    waveOutPause(handle);
    waveOutReset(handle);
    for(auto& header : headers) {
      waveOutUnprepareHeader(handle, &header, sizeof(WAVEHDR));
    }
    waveOutClose(handle);
    handle = nullptr;
  }
  for(auto& header : headers) {
    if(header.lpData) LocalFree(header.lpData);
  }
  headers.reset();
  if(blockDone) CloseHandle(blockDone);
  blockDone = nullptr;
}

auto AudioWaveOut::initialize() -> bool {
  teardown();

  // "Default", and a name no longer listed, go to the wave mapper; a listed
  // name to its own device index.
  UINT deviceId = WAVE_MAPPER;
  for(auto& entry : devices()) {
    if(entry.name == device) { deviceId = entry.id; break; }
  }

  auto openAt = [&](uint32_t rate) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = rate;
    format.nAvgBytesPerSec = rate * 4;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    HWAVEOUT opened = nullptr;
    auto result = waveOutOpen(&opened, deviceId, &format, (DWORD_PTR)&AudioWaveOut::callback, (DWORD_PTR)this,
                              CALLBACK_FUNCTION);
    return result == MMSYSERR_NOERROR ? opened : nullptr;
  };
  // A device that refuses the rate asked for plays at the rate every one
  // takes; the frequency then tells the rest of the program the truth.
  handle = openAt(frequency);
  if(!handle && frequency != FallbackFrequency) {
    handle = openAt(FallbackFrequency);
    if(handle) frequency = FallbackFrequency;
  }
  if(!handle) return false;
  blockDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if(!blockDone) {
    teardown();
    return false;
  }

  frameCount = latency;
  blockCount = BlockCount;
  frameIndex = blockIndex = 0;
  blockQueue = 0;
  stalled = false;
  headers.resize(blockCount);
  for(auto& header : headers) {
    header = {};
    header.lpData = (LPSTR)LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, frameCount * 4);
    if(!header.lpData) {
      teardown();
      return false;
    }
    header.dwBufferLength = frameCount * 4;
    if(waveOutPrepareHeader(handle, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
      teardown();
      return false;
    }
    // Not yet written: free to fill.
    header.dwFlags |= WHDR_DONE;
  }
  waveOutSetVolume(handle, 0xffffffff);
  waveOutRestart(handle);
  primed = false;
  return true;
}

auto AudioWaveOut::clear() -> void {
  for(auto& header : headers) {
    // A block the device still plays is left alone.
    if(header.dwFlags & WHDR_DONE) std::memset(header.lpData, 0, frameCount * 4);
  }
}

auto AudioWaveOut::level() -> double {
  if(!frameCount) return 0.5;
  int32_t queued = std::max(0, blockQueue.load());
  double level = ((double)frameCount * queued + frameIndex) / ((double)frameCount * blockCount);
  return std::clamp(level, 0.0, 1.0);
}

auto AudioWaveOut::available() -> bool {
  auto done = [&] { return (__atomic_load_n(&headers[blockIndex].dwFlags, __ATOMIC_ACQUIRE) & WHDR_DONE) != 0; };
  if(done()) {
    stalled = false;
    return true;
  }
  if(!(blocking || dynamic) || stalled) return false;
  // Wait a few block periods at most; a device that finishes nothing in that
  // time is not waited for again until it does.
  DWORD limit = frameCount * 1000 / std::max<uint32_t>(frequency, 1) * 4 + 20;
  if(TimedWait::signalled(blockDone, limit, done)) return true;
  stalled = true;
  return false;
}

auto AudioWaveOut::output(const double frame[]) -> void {
  if(!handle) return;
  // Nothing is written into a block the device still plays: those frames go.
  if(frameIndex == 0 && !available()) return;
  auto& header = headers[blockIndex];
  ((uint32_t*)header.lpData)[frameIndex] = sample::toStereo16(frame);
  if(++frameIndex < frameCount) return;
  frameIndex = 0;

  if(++blockIndex >= blockCount) blockIndex = 0;
  if(primed) {
    if(waveOutWrite(handle, &header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR) blockQueue.fetch_add(1);
    return;
  }
  // The first blocks are held, counted as queued, and go to the device
  // together: the program's first frames (the first picture drawn above
  // all) take longer than one block plays.
  blockQueue.fetch_add(1);
  if(blockIndex < PrimeBlocks) return;
  primed = true;
  for(uint32_t n = 0; n < PrimeBlocks; n++) {
    if(waveOutWrite(handle, &headers[n], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) blockQueue.fetch_sub(1);
  }
}

auto CALLBACK AudioWaveOut::callback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR) -> void {
  if(message != WOM_DONE) return;
  auto& self = *(AudioWaveOut*)instance;
  int32_t count = self.blockQueue.load();
  while(count > 0 && !self.blockQueue.compare_exchange_weak(count, count - 1)) {}
  SetEvent(self.blockDone);
}

}
