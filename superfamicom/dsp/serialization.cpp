#include <superfamicom/dsp/dsp.hpp>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace SuperFamicom {

// The engine's block is a fixed 640-byte area filled from its start by one
// list of fields that both directions walk; integers travel as their 1 or 2
// low bytes, little-endian. Reads and writes stop at the end of the area:
// beyond it a load reads zeros and a save writes nothing.
struct DSPCore::StateTransfer {
  uint8_t* position;
  uint8_t* end;
  CopyFunction copy;
  bool loading;

  auto remaining() const -> uint32_t { return uint32_t(end - position); }

  auto transferBytes(void* field, uint32_t bytes) -> void { copy(*this, field, bytes); }

  // An integer field as its low bytes; on load a byte widens as unsigned, a
  // 16-bit value as the field's own signedness.
  template<typename T>
  auto transferInteger(T& field, uint32_t bytes) -> void {
    uint8_t data[2] = {uint8_t(field), uint8_t(uint32_t(field) >> 8)};
    copy(*this, data, bytes);
    if(!loading) return;
    uint32_t value = bytes == 1 ? data[0] : uint32_t(data[0] | data[1] << 8);
    if constexpr(std::is_signed_v<T>) {
      field = T(bytes == 1 ? int32_t(value) : int32_t(int16_t(uint16_t(value))));
    } else {
      field = T(value);
    }
  }

  auto transferZeros(uint32_t bytes) -> void {
    while(bytes) {
      uint8_t zeros[64] = {};
      uint32_t chunk = std::min(bytes, 64u);
      copy(*this, zeros, chunk);
      bytes -= chunk;
    }
  }

  // A count of extra bytes, then the bytes: saving writes a count of 0,
  // loading skips whatever a count announces.
  auto transferCountedSkip() -> void {
    uint8_t count = 0;
    transferInteger(count, 1);
    transferZeros(count);
  }
};

auto DSPCore::writeStateBytes(StateTransfer& io, void* field, uint32_t bytes) -> void {
  uint32_t inside = std::min(bytes, io.remaining());
  memcpy(io.position, field, inside);
  io.position += inside;
}

auto DSPCore::readStateBytes(StateTransfer& io, void* field, uint32_t bytes) -> void {
  uint32_t inside = std::min(bytes, io.remaining());
  memcpy(field, io.position, inside);
  memset((uint8_t*)field + inside, 0, bytes - inside);
  io.position += inside;
}

auto DSPCore::transferState(uint8_t block[StateBlockSize], CopyFunction copy) -> void {
  bool loading = copy == readStateBytes;
  StateTransfer io{block, block + StateBlockSize, copy, loading};

  io.transferBytes(registers, sizeof registers);

  for(auto& v : voices) {
    for(uint32_t i = 0; i < 12; i++) {
      io.transferInteger(v.samples[i], 2);
      if(loading) v.samples[i + 12] = v.samples[i];
    }
    io.transferInteger(v.interpolationPosition, 2);
    io.transferInteger(v.blockAddress, 2);
    io.transferInteger(v.envelope, 2);
    io.transferInteger(v.rawEnvelope, 2);
    io.transferInteger(v.decodeIndex, 1);
    io.transferInteger(v.blockOffset, 1);
    io.transferInteger(v.keyOnCountdown, 1);
    uint8_t mode = uint8_t(v.envelopeMode);
    io.transferInteger(mode, 1);
    if(loading) v.envelopeMode = EnvelopeMode(mode);
    io.transferInteger(v.envxValue, 1);
    io.transferCountedSkip();
  }

  // The history goes out newest first, then oldest to second newest, and
  // comes back with the newest at position 0.
  for(uint32_t i = 0; i < 8; i++) {
    auto& entry = firHistory[(firHistoryIndex + i) & 7];
    int32_t sample[2] = {entry[0], entry[1]};
    io.transferInteger(sample[0], 2);
    io.transferInteger(sample[1], 2);
    if(loading) {
      firHistory[i][0] = firHistory[i + 8][0] = sample[0];
      firHistory[i][1] = firHistory[i + 8][1] = sample[1];
    }
  }
  if(loading) firHistoryIndex = 0;

  io.transferInteger(alternateSample, 1);
  io.transferInteger(keyOn, 1);
  io.transferInteger(noise, 2);
  io.transferInteger(counter, 2);
  io.transferInteger(echoOffset, 2);
  io.transferInteger(echoLength, 2);
  io.transferInteger(step, 1);

  io.transferInteger(keyOnRequest, 1);
  io.transferInteger(endxPending, 1);
  io.transferInteger(envxPending, 1);
  io.transferInteger(outxPending, 1);
  io.transferInteger(pitchModulationLatch, 1);
  io.transferInteger(noiseLatch, 1);
  io.transferInteger(echoEnableLatch, 1);
  io.transferInteger(directoryLatch, 1);
  io.transferInteger(keyOffLatch, 1);

  io.transferInteger(nextBlockAddress, 2);
  io.transferInteger(adsr1Latch, 1);
  io.transferInteger(blockHeader, 1);
  io.transferInteger(blockByte, 1);
  io.transferInteger(sourceNumber, 1);
  io.transferInteger(echoPageLatch, 1);
  io.transferInteger(echoFlagsLatch, 1);

  for(auto* pair : {mainOut, echoOut, echoIn}) {
    io.transferInteger(pair[0], 2);
    io.transferInteger(pair[1], 2);
  }

  io.transferInteger(directoryAddress, 2);
  io.transferInteger(pitch, 2);
  io.transferInteger(voiceOutput, 2);
  io.transferInteger(echoPointer, 2);
  io.transferInteger(looped, 1);

  io.transferCountedSkip();

  if(loading) repairState();
}

// A saved block never holds values outside the engine's ranges, but a loaded
// one may: put every value that indexes an array or a dispatch back in range.
auto DSPCore::repairState() -> void {
  step &= 31;
  counter %= CounterRange;
  noise &= 0x7fff;
  echoOffset &= ~3u;
  echoPointer &= ~3u;
  directoryAddress &= ~3u;
  for(auto& v : voices) {
    if(v.decodeIndex != 0 && v.decodeIndex != 4 && v.decodeIndex != 8) v.decodeIndex = 0;
    v.blockOffset = (v.blockOffset & 7) | 1;
    v.interpolationPosition = std::min(v.interpolationPosition, 0x7fffu);
    v.envelope = std::min(v.envelope, 0x7ffu);
    v.keyOnCountdown = std::min(v.keyOnCountdown, 5u);
    if(uint32_t(v.envelopeMode) > uint32_t(EnvelopeMode::Sustain)) v.envelopeMode = EnvelopeMode::Release;
  }
}

auto DSP::serialize(molv::serializer& s) -> void {
  s.array(apuRAM);
  s.array(sampleBuffer);
  s.integer(clock);

  uint8_t block[DSPCore::StateBlockSize] = {};
  if(s.mode() == molv::serializer::Save) core.transferState(block, DSPCore::writeStateBytes);
  s.array(block);
  if(s.mode() == molv::serializer::Load) core.transferState(block, DSPCore::readStateBytes);
}

}
