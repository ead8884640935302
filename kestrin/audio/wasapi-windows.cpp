/*
 * Feeds stereo frames to a render endpoint through a queue of doubles, converted to the device's
 * format only when written. The constructor lists the endpoints once; initialize looks the chosen
 * name up in that list, opens a client and takes the channel count and frequency from the device.
 * output queues frames, and once a device buffer's worth has gathered, write moves what fits. A
 * lost endpoint leads from write through recover back to initialize, which on success starts over
 * with an empty queue.
 */
#include <kestrin/audio/sample.hpp>
#include <kestrin/audio/wasapi.hpp>

#include <molv/utf16.hpp>

#include <avrt.h>
#include <mmreg.h>
#include <propidl.h>

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {
  // {A45C254E-DF1C-4EFD-8020-67D146A850E0}, 14
  const PROPERTYKEY FriendlyName = {{0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}}, 14};
  // {F19F064D-082C-4E27-BC73-6882A1BB8E4C}, 0
  const PROPERTYKEY DeviceFormat = {{0xf19f064d, 0x082c, 0x4e27, {0xbc, 0x73, 0x68, 0x82, 0xa1, 0xbb, 0x8e, 0x4c}}, 0};

  template<typename T> auto release(T*& object) -> void {
    if(object) object->Release();
    object = nullptr;
  }

  // Gives an empty string when the ID can't be read, and enumerate leaves such an endpoint out.
  // The text belongs to the COM allocator, so it is copied before being freed.
  auto endpointId(IMMDevice* device) -> molv::string {
    molv::string id;
    LPWSTR text = nullptr;
    if(SUCCEEDED(device->GetId(&text)) && text) {
      id = molv::utf8_text(text).buffer;
      CoTaskMemFree(text);
    }
    return id;
  }

  auto friendlyName(IMMDevice* device) -> molv::string {
    molv::string name;
    IPropertyStore* store = nullptr;
    if(FAILED(device->OpenPropertyStore(STGM_READ, &store))) return name;
    PROPVARIANT value;
    PropVariantInit(&value);
    if(SUCCEEDED(store->GetValue(FriendlyName, &value)) && value.vt == VT_LPWSTR && value.pwszVal) {
      name = molv::utf8_text(value.pwszVal).buffer;
    }
    PropVariantClear(&value);
    store->Release();
    return name;
  }

  // A copy of a format of `size` bytes, never more than the extensible
  // format holds, with its extra size cut to what was copied.
  auto copyFormat(const void* source, uint32_t size) -> WAVEFORMATEXTENSIBLE {
    WAVEFORMATEXTENSIBLE format{};
    if(size < sizeof(WAVEFORMATEX)) return format;
    std::memcpy(&format, source, sizeof(WAVEFORMATEX));
    // Given enough source bytes, the 18-byte base and an extra size of 22 make 40, the whole
    // extensible format; an extra size of 100 is also held to 40 and comes out as 22.
    uint32_t length = std::min<uint32_t>({size, (uint32_t)sizeof(format), (uint32_t)sizeof(WAVEFORMATEX) + format.Format.cbSize});
    std::memcpy(&format, source, length);
    format.Format.cbSize = length - sizeof(WAVEFORMATEX);
    return format;
  }
}

AudioWASAPI::AudioWASAPI(Audio& owner) : AudioDriver(owner) {
  enumerate();
}

AudioWASAPI::~AudioWASAPI() {
  isReady = false;
  teardown();
  release(enumerator);
}

auto AudioWASAPI::enumerate() -> void {
  if(FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator), (void**)&enumerator))) {
    enumerator = nullptr;
    return;
  }
  IMMDevice* defaultDevice = nullptr;
  if(FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &defaultDevice))) return;
  molv::string defaultId = endpointId(defaultDevice);
  defaultDevice->Release();

  IMMDeviceCollection* collection = nullptr;
  if(FAILED(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &collection))) return;
  UINT count = 0;
  if(FAILED(collection->GetCount(&count))) count = 0;
  for(UINT index = 0; index < count; index++) {
    IMMDevice* endpoint = nullptr;
    if(FAILED(collection->Item(index, &endpoint))) continue;
    Device device{endpointId(endpoint), friendlyName(endpoint)};
    endpoint->Release();
    if(!device.id.size()) continue;
    // The default endpoint goes first because create picks the first name.
    if(device.id == defaultId) devices.prepend(device);
    else devices.append(device);
  }
  collection->Release();

  // Two endpoints of the same name would be one choice: number the later ones.
  for(uint64_t n = 0; n < devices.size(); n++) {
    molv::string base = devices[n].name;
    // Three endpoints called Speakers become "Speakers", "Speakers (2)" and "Speakers (3)": the
    // third tries (2), finds it taken by the second, and moves on. Each try starts from base, so
    // suffixes don't pile up.
    for(uint32_t suffix = 2;; suffix++) {
      bool taken = false;
      for(uint64_t m = 0; m < n; m++) taken |= devices[m].name == devices[n].name;
      if(!taken) break;
      devices[n].name = molv::string{base, " (", suffix, ")"};
    }
  }
}

auto AudioWASAPI::hasDevices() -> molv::vector<molv::string> {
  molv::vector<molv::string> names;
  for(auto& device : devices) names.append(device.name);
  return names;
}

auto AudioWASAPI::create() -> bool {
  owner.setExclusive(false);
  auto names = hasDevices();
  if(names.size()) owner.setDevice(names[0]);
  owner.setBlocking(false);
  owner.setChannels(2);
  owner.setFrequency(48000);
  owner.setLatency(40);
  return initialize();
}

// Also clears up after an initialize that failed half way, since that returns without releasing
// what it had opened.
auto AudioWASAPI::teardown() -> void {
  if(audioClient) audioClient->Stop();
  release(renderClient);
  release(audioClient);
  release(audioDevice);
  if(eventHandle) CloseHandle(eventHandle);
  eventHandle = nullptr;
  if(taskHandle) AvRevertMmThreadCharacteristics(taskHandle);
  taskHandle = nullptr;
}

auto AudioWASAPI::initialize() -> bool {
  isReady = false;
  teardown();

  const Device* entry = nullptr;
  for(auto& device : devices) {
    if(device.name == this->device) { entry = &device; break; }
  }
  if(!entry || !enumerator) return false;
  if(FAILED(enumerator->GetDevice(molv::utf16_text(entry->id).buffer, &audioDevice))) return audioDevice = nullptr, false;
  if(FAILED(audioDevice->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, (void**)&audioClient))) return audioClient = nullptr, false;

  WAVEFORMATEXTENSIBLE format{};
  if(exclusive) {
    IPropertyStore* store = nullptr;
    if(FAILED(audioDevice->OpenPropertyStore(STGM_READ, &store))) return false;
    PROPVARIANT value;
    PropVariantInit(&value);
    bool found = SUCCEEDED(store->GetValue(DeviceFormat, &value)) && value.vt == VT_BLOB && value.blob.pBlobData;
    if(found) format = copyFormat(value.blob.pBlobData, value.blob.cbSize);
    PropVariantClear(&value);
    store->Release();
    if(!found) return false;

    REFERENCE_TIME minimumPeriod = 0;
    if(FAILED(audioClient->GetDevicePeriod(nullptr, &minimumPeriod))) return false;
    devicePeriod = minimumPeriod;
    // Latency is in milliseconds and durations are in 100 ns units: 40 becomes 400000, and 0 falls
    // back to the device period.
    bufferDuration = std::max<int64_t>((int64_t)latency * 10000, devicePeriod);
    HRESULT result = audioClient->Initialize(AUDCLNT_SHAREMODE_EXCLUSIVE, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
      bufferDuration, bufferDuration, &format.Format, nullptr);
    if(result == AUDCLNT_E_BUFFER_SIZE_NOT_ALIGNED) {
      UINT32 aligned = 0;
      if(FAILED(audioClient->GetBufferSize(&aligned)) || !format.Format.nSamplesPerSec) return false;
      // After this failure a fresh client is needed, so the old one is dropped and another
      // activated. The new duration comes from the aligned frame count: 448 frames at 48000 Hz are
      // 93333 units.
      release(audioClient);
      if(FAILED(audioDevice->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, (void**)&audioClient))) return audioClient = nullptr, false;
      bufferDuration = (int64_t)aligned * 10000000 / format.Format.nSamplesPerSec;
      result = audioClient->Initialize(AUDCLNT_SHAREMODE_EXCLUSIVE, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
        bufferDuration, bufferDuration, &format.Format, nullptr);
    }
    if(FAILED(result)) return false;
    DWORD taskIndex = 0;
    // The scheduler class applies to the calling thread, so it helps only if initialize runs on
    // the thread that feeds the device.
    taskHandle = AvSetMmThreadCharacteristicsW(L"Pro Audio", &taskIndex);
  } else {
    WAVEFORMATEX* mix = nullptr;
    if(FAILED(audioClient->GetMixFormat(&mix)) || !mix) return false;
    format = copyFormat(mix, sizeof(WAVEFORMATEX) + mix->cbSize);
    CoTaskMemFree(mix);
    REFERENCE_TIME defaultPeriod = 0;
    if(FAILED(audioClient->GetDevicePeriod(&defaultPeriod, nullptr))) return false;
    devicePeriod = defaultPeriod;
    bufferDuration = std::max<int64_t>((int64_t)latency * 10000, devicePeriod);
    if(FAILED(audioClient->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
      bufferDuration, 0, &format.Format, nullptr))) return false;
  }

  // The queue holds 8 samples a frame; wider devices are not driven.
  if(!format.Format.nChannels || format.Format.nChannels > QueueChannels || !format.Format.nSamplesPerSec) return false;

  // This event resets itself, so each successful wait uses up one signal. It must be attached
  // before clear starts the stream, because the client was initialised for event callbacks.
  eventHandle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if(!eventHandle) return false;
  if(FAILED(audioClient->SetEventHandle(eventHandle))) return false;
  if(FAILED(audioClient->GetService(__uuidof(IAudioRenderClient), (void**)&renderClient))) return renderClient = nullptr, false;
  UINT32 frames = 0;
  if(FAILED(audioClient->GetBufferSize(&frames)) || !frames) return false;
  bufferSize = frames;

  channels = format.Format.nChannels;
  frequency = format.Format.nSamplesPerSec;
  // An extensible format carries its tag in the first field of the subformat, so both kinds of
  // format reduce to one number for write to test.
  mode = format.Format.wFormatTag == WAVE_FORMAT_EXTENSIBLE ? (uint32_t)format.SubFormat.Data1 : format.Format.wFormatTag;
  precision = format.Format.wBitsPerSample;
  // A blocking output waits at most a few buffer periods for the device.
  waitLimit = std::max<uint32_t>(20, (uint32_t)((uint64_t)bufferSize * 1000 / frequency) * 4);

  // clear tests the client rather than isReady, so it can start the stream before the driver
  // counts as ready.
  clear();
  isReady = true;
  return true;
}

auto AudioWASAPI::clear() -> void {
  queueRead = queueWrite = queueCount = 0;
  missedWaits = 0;
  padding = 0;
  if(!audioClient) return;
  // Reset is refused on a running stream, hence the stop first. paddingTime can stay old, since a
  // padding of zero makes level count nothing as held.
  audioClient->Stop();
  audioClient->Reset();
  audioClient->Start();
}

auto AudioWASAPI::level() -> double {
  // Asked for at every frame: the padding is read only when writing.
  if(!isReady || !bufferSize) return 0.5;
  double played = (double)(TimedWait::now() - paddingTime) * frequency / 1000000.0;
  // With a buffer of 1920 frames at 48000 Hz, a padding of 1920 read 20 ms ago has 960 left; a
  // queue of 1920 then gives 2880 / 5760 = 0.5. The floor at zero covers a device that has run
  // dry.
  double held = std::max(0.0, padding - played);
  return std::min(1.0, (held + queueCount) / (3.0 * bufferSize));
}

auto AudioWASAPI::output(const double frame[]) -> void {
  if(!isReady) return;
  // A full queue drops new frames rather than overwrite queued ones.
  if(queueCount < QueueFrames) {
    // Callers hand over stereo frames: further device channels are silent.
    double* slot = queue[queueWrite];
    // A mono device gets the first sample alone; a four-channel one gets both and two zeros.
    uint32_t given = std::min(2u, channels);
    for(uint32_t n = 0; n < given; n++) slot[n] = frame[n];
    for(uint32_t n = given; n < channels; n++) slot[n] = 0.0;
    queueWrite = (queueWrite + 1) % QueueFrames;
    queueCount++;
  }
  if(queueCount < bufferSize) return;

  // A limit of zero makes this a poll when not blocking. A blocking wait that times out still goes
  // on to write, which may find room; 1920 frames at 48000 Hz give a limit of 160 ms.
  DWORD waited = WaitForSingleObject(eventHandle, blocking ? waitLimit : 0);
  if(waited != WAIT_OBJECT_0 && !blocking) return;
  // A blocking output that finds no room several times running, whether the
  // device gave no sign or a sign without room, gives up on the device
  // rather than hold the caller back at every frame.
  if(write() || !blocking) {
    missedWaits = 0;
  } else if(isReady && ++missedWaits >= 3) {
    // From here output returns at once until an initialize succeeds. isReady is tested before
    // counting because write may already have given up through recover.
    isReady = false;
  }
}

auto AudioWASAPI::write() -> uint32_t {
  uint32_t available = bufferSize;
  UINT32 held = 0;
  HRESULT result = audioClient->GetCurrentPadding(&held);
  if(FAILED(result)) return recover(result), 0;
  padding = held;
  paddingTime = TimedWait::now();
  // In exclusive mode the whole buffer is handed over at each event. In shared mode only the free
  // part is: 1440 held of 1920 leaves room for 480, and the rest stays queued.
  if(!exclusive) available = held < bufferSize ? bufferSize - held : 0;
  uint32_t length = std::min(queueCount, available);
  if(!length) return 0;
  BYTE* buffer = nullptr;
  result = renderClient->GetBuffer(length, &buffer);
  // recover may have replaced renderClient and emptied the queue, so the write has to end here.
  if(FAILED(result)) return recover(result), 0;

  bool supported = (mode == 1 && (precision == 16 || precision == 32)) || (mode == 3 && precision == 32);
  for(uint32_t n = 0; n < length; n++) {
    const double* slot = queue[queueRead];
    queueRead = (queueRead + 1) % QueueFrames;
    queueCount--;
    // An unsupported format still drains the queue, and its buffer goes out flagged silent, so the
    // stream keeps its pace with no samples converted.
    if(!supported) continue;
    if(mode == 1 && precision == 16) {
      auto* out = (int16_t*)buffer + (uint64_t)n * channels;
      for(uint32_t c = 0; c < channels; c++) out[c] = sample::toInt16(slot[c]);
    } else if(mode == 1) {
      auto* out = (int32_t*)buffer + (uint64_t)n * channels;
      for(uint32_t c = 0; c < channels; c++) out[c] = sample::toInt32(slot[c]);
    } else {
      auto* out = (float*)buffer + (uint64_t)n * channels;
      for(uint32_t c = 0; c < channels; c++) out[c] = sample::toFloat(slot[c]);
    }
  }
  result = renderClient->ReleaseBuffer(length, supported ? 0 : AUDCLNT_BUFFERFLAGS_SILENT);
  if(FAILED(result)) return recover(result), 0;
  // These frames have just left the queue, so counting them here keeps level from dropping at the
  // handover.
  padding += length;
  return length;
}

// initialize searches the list made by the constructor, so an endpoint that comes back under
// another ID is not found.
auto AudioWASAPI::recover(HRESULT result) -> void {
  // A vanished or changed endpoint needs a new stream; anything else passes.
  if(result != AUDCLNT_E_DEVICE_INVALIDATED && result != AUDCLNT_E_SERVICE_NOT_RUNNING) return;
  if(!initialize()) isReady = false;
}

}
