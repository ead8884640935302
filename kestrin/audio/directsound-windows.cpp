/*
 * Plays stereo frames by copying them, a block at a time, into a looping ring that the device
 * reads on its own. initialize rebuilds everything from the current settings and ends in clear,
 * which starts the ring. output gathers frames in staging, then advances the write position, with
 * wait holding it back when blocking. The ring counters follow the play cursor, and playCursor
 * resets them through clear after restoring a lost buffer.
 */
#include <kestrin/audio/directsound.hpp>
#include <kestrin/audio/sample.hpp>

#include <cstring>

namespace kestrin {

namespace {
  // Nulling the caller's pointer lets teardown run again, or after a partly failed initialize,
  // without releasing an object twice.
  template<typename T> auto release(T*& object) -> void {
    if(object) object->Release();
    object = nullptr;
  }

  auto milliseconds() -> int64_t {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000 / frequency.QuadPart;
  }
}

auto AudioDirectSound::create() -> bool {
  owner.setChannels(2);
  owner.setFrequency(48000);
  owner.setLatency(40);
  return initialize();
}

auto AudioDirectSound::teardown() -> void {
  isReady = false;
  staging.reset();
  if(secondary) secondary->Stop();
  release(secondary);
  if(primary) primary->Stop();
  release(primary);
  release(sound);
}

auto AudioDirectSound::initialize() -> bool {
  teardown();
  rings = 8;
  // The latency spread over the 8 blocks.
  period = (uint32_t)(((frequency * latency) >> 3) / 1000.0 + 0.5);
  // At 48000 Hz and 40 ms, 1920000 >> 3 is 240000, so a block is 240 frames; a latency or
  // frequency of zero leaves no block and is refused.
  if(!period) return false;
  staging.resize((uint64_t)period * rings, 0u);
  offset = 0;

  if(FAILED(DirectSoundCreate(nullptr, &sound, nullptr)) || !sound) {
    sound = nullptr;
    teardown();
    return false;
  }
  sound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);

  DSBUFFERDESC description{};
  description.dwSize = sizeof(description);
  description.dwFlags = DSBCAPS_PRIMARYBUFFER;
  if(FAILED(sound->CreateSoundBuffer(&description, &primary, nullptr)) || !primary) {
    primary = nullptr;
    teardown();
    return false;
  }
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = frequency;
  format.nBlockAlign = channels * 2;
  format.nAvgBytesPerSec = channels * 2 * frequency;
  format.wBitsPerSample = 16;
  format.cbSize = 0;
  primary->SetFormat(&format);

  description = {};
  description.dwSize = sizeof(description);
  description.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
  description.dwBufferBytes = period * rings * 4;
  description.lpwfxFormat = &format;
  description.guid3DAlgorithm = GUID_NULL;
  if(FAILED(sound->CreateSoundBuffer(&description, &secondary, nullptr)) || !secondary) {
    secondary = nullptr;
    teardown();
    return false;
  }
  secondary->SetFrequency(frequency);
  secondary->SetCurrentPosition(0);

  // clear returns early unless isReady is set, so the flag must come before the call that silences
  // and starts the ring.
  isReady = true;
  clear();
  return true;
}

auto AudioDirectSound::clear() -> void {
  if(!isReady) return;
  ringRead = 0;
  // Starting on the last block makes the first output advance to block 0. A distance of 7 counts
  // the silent ring as full, so a blocking output first waits for the cursor to leave that block.
  ringWrite = rings - 1;
  ringDistance = rings - 1;
  stalled = false;
  ahead = (rings - 1) * period;
  std::memset(staging.data(), 0, staging.size() * sizeof(uint32_t));
  offset = 0;
  if(!secondary) return;
  secondary->Stop();
  secondary->SetCurrentPosition(0);
  void* data = nullptr;
  DWORD size = 0;
  if(SUCCEEDED(secondary->Lock(0, period * rings * 4, &data, &size, nullptr, nullptr, 0))) {
    std::memset(data, 0, size);
    secondary->Unlock(data, size, nullptr, 0);
  }
  secondary->Play(0, 0, DSBPLAY_LOOPING);
}

// False means either no reading or a lost buffer that was restored. In the second case clear has
// reset the ring counters, so a caller must drop what it worked out from the old ones.
auto AudioDirectSound::playCursor(DWORD& cursor) -> bool {
  HRESULT result = secondary->GetCurrentPosition(&cursor, nullptr);
  if(result == DSERR_BUFFERLOST && SUCCEEDED(secondary->Restore())) {
    clear();
    return false;
  }
  return SUCCEEDED(result);
}

auto AudioDirectSound::wait() -> void {
  DWORD cursor = 0;
  // A cursor that stood still through a whole wait is looked at once per
  // block until it moves again, so a dead device never stalls the caller.
  if(stalled) {
    if(!playCursor(cursor) || cursor / (period * 4) == ringRead) return;
    stalled = false;
  }
  int64_t deadline = milliseconds() + latency + 20;
  while(ringDistance >= rings - 1) {
    if(!playCursor(cursor)) return;
    uint32_t activeRing = cursor / (period * 4) % rings;
    if(activeRing == ringRead) {
      if(milliseconds() > deadline) {
        stalled = true;
        return;
      }
      // Until the cursor should have left the block, a period at most.
      uint32_t left = ((activeRing + 1) * period * 4 - cursor % (rings * period * 4)) / 4;
      // With 240-frame blocks a cursor at byte 1000 is in block 1, which ends at 1920: 230 frames
      // remain, a sleep of 4792 microseconds.
      cursorWait.sleep(uint32_t(uint64_t(left) * 1000000 / (frequency ? frequency : 48000)) + 1);
      continue;
    }
    // Adding rings keeps the unsigned difference from going below zero once the cursor has
    // wrapped: from block 6 to block 1 is (8 + 1 - 6) % 8 = 3.
    uint32_t moved = (rings + activeRing - ringRead) % rings;
    ringRead = activeRing;
    if(moved + 2 > ringDistance) {
      // The writer fell behind the cursor: start again just behind it.
      ringDistance = rings - 1;
      ringWrite = (rings + activeRing - 1) % rings;
      break;
    }
    ringDistance -= moved;
  }
}

auto AudioDirectSound::output(const double frame[]) -> void {
  if(!isReady) return;
  staging[offset] = sample::toStereo16(frame);
  if(++offset < period) return;
  offset = 0;

  if(blocking) wait();
  ringWrite = (ringWrite + 1) % rings;
  ringDistance = (ringDistance + 1) % rings;

  void* data = nullptr;
  DWORD size = 0;
  HRESULT result = secondary->Lock(ringWrite * period * 4, period * 4, &data, &size, nullptr, nullptr, 0);
  if(result == DSERR_BUFFERLOST && SUCCEEDED(secondary->Restore())) {
    result = secondary->Lock(ringWrite * period * 4, period * 4, &data, &size, nullptr, nullptr, 0);
  }
  if(FAILED(result) || !data) return;
  std::memcpy(data, staging.data(), size < period * 4 ? size : period * 4);
  secondary->Unlock(data, size, nullptr, 0);

  DWORD cursor = 0;
  uint32_t bytes = rings * period * 4;
  // With 240-frame blocks, ringWrite 0 and the cursor at byte 1000, this is (960 + 7680 - 1000) %
  // 7680 / 4 = 1910 frames.
  if(playCursor(cursor)) ahead = ((ringWrite + 1) * period * 4 + bytes - cursor % bytes) % bytes / 4;
}

auto AudioDirectSound::level() -> double {
  if(!isReady || !period) return 0.5;
  return std::min(1.0, (double)(ahead + offset) / ((double)period * rings));
}

}
