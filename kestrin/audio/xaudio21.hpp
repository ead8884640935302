/*
 * Describes the XAudio 2.1 engine to the compiler as bare tables and byte layouts. An Engine
 * creates one MasteringVoice for a device and SourceVoice objects that play into it; a Buffer
 * carries samples to a source voice, VoiceState reports its progress, and the client implements
 * VoiceCallback to hear of finished buffers. The order of the virtual methods and the offsets of
 * the fields are the contract with the runtime, so nothing may be inserted, removed or reordered,
 * not even a call that is not used.
 */
#pragma once

// The XAudio 2.1 engine interfaces, as the 2.1 runtime lays them out. The
// system's own headers describe the later interface, whose voices have
// output-filter calls and SetSourceSampleRate in their tables and whose
// structures differ, so the older one is declared here. Only the calls this
// layer makes are typed; the others keep their place in the tables.
// Every structure is byte-packed, as the runtime reads it.

#include <windows.h>
#include <mmreg.h>
#include <unknwn.h>

namespace kestrin::xaudio21 {

// {E21A7345-EB21-468E-BE50-804DB97CF708}
inline constexpr CLSID EngineClass = {0xe21a7345, 0xeb21, 0x468e, {0xbe, 0x50, 0x80, 0x4d, 0xb9, 0x7c, 0xf7, 0x08}};
// {8BCF1F58-9FE7-4583-8AC6-E2ADC465C8BB}
inline constexpr IID EngineInterface = {0x8bcf1f58, 0x9fe7, 0x4583, {0x8a, 0xc6, 0xe2, 0xad, 0xc4, 0x65, 0xc8, 0xbb}};

inline constexpr UINT32 DefaultProcessor = 0xffffffff;
// Creates a source voice without a rate converter, so its format must have the rate of the voice
// it feeds.
inline constexpr UINT32 VoiceNoSampleRateConversion = 4;
// A bit of DeviceDetails::role, to be tested with a mask because a device can hold several roles.
inline constexpr UINT32 DefaultGameDevice = 8;

#pragma pack(push, 1)

// Two strings of 512 bytes and the 4-byte role put outputFormat at offset 1,028.
struct DeviceDetails {
  WCHAR deviceId[256];
  WCHAR displayName[256];
  UINT32 role;
  WAVEFORMATEXTENSIBLE outputFormat;
};

struct VoiceDetails {
  UINT32 creationFlags;
  UINT32 inputChannels;
  UINT32 inputSampleRate;
};

// The runtime does not copy the samples: audioData must stay valid and unchanged until the buffer
// has been played or flushed. Zero in playBegin and playLength plays the whole buffer, and context
// comes back in the buffer callbacks.
struct Buffer {
  UINT32 flags;
  UINT32 audioBytes;
  const BYTE* audioData;
  UINT32 playBegin;
  UINT32 playLength;
  UINT32 loopBegin;
  UINT32 loopLength;
  UINT32 loopCount;
  void* context;
};

// samplesPlayed counts frames, not single channel samples. Packing puts it at offset 12, where
// ordinary 64-bit alignment would put it at 16.
struct VoiceState {
  void* currentBufferContext;
  UINT32 buffersQueued;
  UINT64 samplesPlayed;
};

#pragma pack(pop)

static_assert(sizeof(DeviceDetails) == 1028 + sizeof(WAVEFORMATEXTENSIBLE));
// 44 and 20 hold with 8-byte pointers only, so a 32-bit build stops here.
static_assert(sizeof(Buffer) == 44);
static_assert(sizeof(VoiceState) == 20);

// Not a COM object: there is no reference count, and DestroyVoice ends its life. A virtual
// destructor here would add to the table and shift the calls. An operationSet of 0 applies a
// change at once; another value holds it until CommitChanges.
struct Voice {
  virtual void STDMETHODCALLTYPE GetVoiceDetails(VoiceDetails* details) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetOutputVoices(const void* sendList) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetEffectChain(const void* effectChain) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnableEffect(UINT32 effectIndex, UINT32 operationSet) = 0;
  virtual HRESULT STDMETHODCALLTYPE DisableEffect(UINT32 effectIndex, UINT32 operationSet) = 0;
  virtual void STDMETHODCALLTYPE GetEffectState(UINT32 effectIndex, BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetEffectParameters(UINT32 effectIndex, const void* parameters, UINT32 size, UINT32 operationSet) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEffectParameters(UINT32 effectIndex, void* parameters, UINT32 size) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFilterParameters(const void* parameters, UINT32 operationSet) = 0;
  virtual void STDMETHODCALLTYPE GetFilterParameters(void* parameters) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetVolume(float volume, UINT32 operationSet) = 0;
  virtual void STDMETHODCALLTYPE GetVolume(float* volume) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetChannelVolumes(UINT32 channels, const float* volumes, UINT32 operationSet) = 0;
  virtual void STDMETHODCALLTYPE GetChannelVolumes(UINT32 channels, float* volumes) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetOutputMatrix(Voice* destination, UINT32 sourceChannels, UINT32 destinationChannels, const float* matrix, UINT32 operationSet) = 0;
  virtual void STDMETHODCALLTYPE GetOutputMatrix(Voice* destination, UINT32 sourceChannels, UINT32 destinationChannels, float* matrix) = 0;
  virtual void STDMETHODCALLTYPE DestroyVoice() = 0;
};

// Its own calls follow the 17 inherited ones, so Start is entry 17 counted from 0.
struct SourceVoice : Voice {
  virtual HRESULT STDMETHODCALLTYPE Start(UINT32 flags, UINT32 operationSet) = 0;
  virtual HRESULT STDMETHODCALLTYPE Stop(UINT32 flags, UINT32 operationSet) = 0;
  // Only queues the buffer and returns before it is played. wmaBuffer is null for PCM data.
  virtual HRESULT STDMETHODCALLTYPE SubmitSourceBuffer(const Buffer* buffer, const void* wmaBuffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE FlushSourceBuffers() = 0;
  virtual HRESULT STDMETHODCALLTYPE Discontinuity() = 0;
  virtual HRESULT STDMETHODCALLTYPE ExitLoop(UINT32 operationSet) = 0;
  virtual void STDMETHODCALLTYPE GetState(VoiceState* state) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFrequencyRatio(float ratio, UINT32 operationSet) = 0;
  virtual void STDMETHODCALLTYPE GetFrequencyRatio(float* ratio) = 0;
};

// Adds no calls of its own to the table.
struct MasteringVoice : Voice {};

// The engine calls these on its own thread, so an implementation must return quickly and share
// state with other threads atomically.
struct VoiceCallback {
  virtual void STDMETHODCALLTYPE OnVoiceProcessingPassStart(UINT32 bytesRequired) = 0;
  virtual void STDMETHODCALLTYPE OnVoiceProcessingPassEnd() = 0;
  virtual void STDMETHODCALLTYPE OnStreamEnd() = 0;
  virtual void STDMETHODCALLTYPE OnBufferStart(void* context) = 0;
  virtual void STDMETHODCALLTYPE OnBufferEnd(void* context) = 0;
  virtual void STDMETHODCALLTYPE OnLoopEnd(void* context) = 0;
  virtual void STDMETHODCALLTYPE OnVoiceError(void* context, HRESULT error) = 0;
};

// The three IUnknown calls come first, which makes GetDeviceCount entry 3. Initialize must succeed
// before voices are created.
struct Engine : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetDeviceCount(UINT32* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceDetails(UINT32 index, DeviceDetails* details) = 0;
  virtual HRESULT STDMETHODCALLTYPE Initialize(UINT32 flags, UINT32 processor) = 0;
  virtual HRESULT STDMETHODCALLTYPE RegisterForCallbacks(void* callback) = 0;
  virtual void STDMETHODCALLTYPE UnregisterForCallbacks(void* callback) = 0;
  // A null sendList routes the voice to the mastering voice, which must therefore exist first.
  virtual HRESULT STDMETHODCALLTYPE CreateSourceVoice(SourceVoice** voice, const WAVEFORMATEX* format, UINT32 flags, float maximumFrequencyRatio,
    VoiceCallback* callback, const void* sendList, const void* effectChain) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateSubmixVoice(Voice** voice, UINT32 inputChannels, UINT32 inputSampleRate, UINT32 flags,
    UINT32 processingStage, const void* sendList, const void* effectChain) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateMasteringVoice(MasteringVoice** voice, UINT32 inputChannels, UINT32 inputSampleRate, UINT32 flags,
    UINT32 deviceIndex, const void* effectChain) = 0;
  virtual HRESULT STDMETHODCALLTYPE StartEngine() = 0;
  virtual void STDMETHODCALLTYPE StopEngine() = 0;
  virtual HRESULT STDMETHODCALLTYPE CommitChanges(UINT32 operationSet) = 0;
  virtual void STDMETHODCALLTYPE GetPerformanceData(void* data) = 0;
  virtual void STDMETHODCALLTYPE SetDebugConfiguration(const void* configuration, void* reserved) = 0;
};

}
