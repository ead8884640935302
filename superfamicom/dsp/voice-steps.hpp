#pragma once

// The voice steps of the sample cycle, inline so that the cycle's run
// compiles into one function: a voice step is a few loads and stores, less
// than the call it would cost. BRR decoding, interpolation and the envelope
// stay out of line.

#include <algorithm>

#include <superfamicom/dsp/core.hpp>

namespace SuperFamicom {

namespace dspDetail {
  inline auto read16(const uint8_t* memory, uint32_t address) -> uint32_t {
    return memory[address & 0xffff] | memory[(address + 1) & 0xffff] << 8;
  }
}

// Uses the source number latched by the previous voice's step 1: step 1 of
// voice n + 1 computes the directory entry that step 2 of voice n reads.
inline auto DSPCore::voiceStep1(Voice& v) -> void {
  directoryAddress = (directoryLatch * 256 + sourceNumber * 4) & 0xffff;
  sourceNumber = v.voiceRegisters[Register::Voice::SRCN];
}

// The start address while keying on, else the loop address.
inline auto DSPCore::voiceStep2(Voice& v) -> void {
  nextBlockAddress = dspDetail::read16(sampleMemory, directoryAddress + (v.keyOnCountdown ? 0 : 2));
  adsr1Latch = v.voiceRegisters[Register::Voice::ADSR1];
  pitch = v.voiceRegisters[Register::Voice::PITCHL];
}

inline auto DSPCore::voiceStep3(Voice& v) -> void {
  voiceStep3a(v);
  voiceStep3b(v);
  voiceStep3c(v);
}

inline auto DSPCore::voiceStep3a(Voice& v) -> void {
  pitch += (v.voiceRegisters[Register::Voice::PITCHH] & 0x3f) << 8;
}

inline auto DSPCore::voiceStep3b(Voice& v) -> void {
  blockByte = sampleMemory[(v.blockAddress + v.blockOffset) & 0xffff];
  blockHeader = sampleMemory[v.blockAddress & 0xffff];
}

inline auto DSPCore::voiceStep3c(Voice& v) -> void {
  // Pitch modulation by the output of the voice handled before this one.
  if(pitchModulationLatch & v.mask) {
    pitch += uint32_t((int32_t(voiceOutput >> 5) * int32_t(pitch)) >> 10);
  }

  if(v.keyOnCountdown) {
    if(v.keyOnCountdown == 5) {
      v.blockAddress = nextBlockAddress;
      v.blockOffset = 1;
      v.decodeIndex = 0;
      blockHeader = 0;  // the header read at step 3b belongs to the old block
    }
    v.envelope = 0;
    v.rawEnvelope = 0;
    // Decoding runs in the three samples that leave the countdown at 3, 2
    // and 1, which fills the ring before the voice starts to sound.
    v.keyOnCountdown--;
    v.interpolationPosition = v.keyOnCountdown & 3 ? 0x4000 : 0;
    pitch = 0;
  }

  // A voice at envelope 0 (silent, or keying on) outputs 0 whatever it
  // would interpolate: the product with the envelope clears it.
  int32_t output = 0;
  if(v.envelope) {
    output = interpolate(v);
    if(noiseLatch & v.mask) output = int16_t(uint16_t(noise << 1));
  }

  voiceOutput = ((output * int32_t(v.envelope)) >> 11) & ~1;
  v.envxValue = uint8_t(v.envelope >> 4);

  // Soft reset, or a block that ends without looping, silences the voice.
  if((registers[Register::FLG] & Flag::SoftReset) || (blockHeader & 3) == 1) {
    v.envelopeMode = EnvelopeMode::Release;
    v.envelope = 0;
  }

  // Key-off and key-on act every other sample; key-on wins.
  if(alternateSample) {
    if(keyOffLatch & v.mask) v.envelopeMode = EnvelopeMode::Release;
    if(keyOn & v.mask) {
      v.keyOnCountdown = 5;
      v.envelopeMode = EnvelopeMode::Attack;
      return;
    }
  }

  if(v.keyOnCountdown) return;
  if(v.envelopeMode == EnvelopeMode::Release) releaseStep(v);
  else envelopeStep(v);
}

inline auto DSPCore::voiceStep4(Voice& v) -> void {
  looped = 0;
  if(v.interpolationPosition >= 0x4000) {
    decodeBRR(v);
    v.blockOffset += 2;
    if(v.blockOffset >= 9) {
      v.blockAddress = (v.blockAddress + 9) & 0xffff;
      if(blockHeader & 1) {
        // End flag: continue at the loop address, looping or not.
        v.blockAddress = nextBlockAddress;
        looped = v.mask;
      }
      v.blockOffset = 1;
    }
  }
  v.interpolationPosition = std::min((v.interpolationPosition & 0x3fff) + pitch, 0x7fffu);
  voiceMix(v, 0);
}

inline auto DSPCore::voiceStep5(Voice& v) -> void {
  voiceMix(v, 1);
  uint32_t endx = registers[Register::ENDX] | looped;
  if(v.keyOnCountdown == 5) endx &= ~v.mask;
  endxPending = uint8_t(endx);
}

inline auto DSPCore::voiceStep6(Voice&) -> void {
  outxPending = uint8_t(voiceOutput >> 8);
}

inline auto DSPCore::voiceStep7(Voice& v) -> void {
  registers[Register::ENDX] = endxPending;
  envxPending = v.envxValue;
}

inline auto DSPCore::voiceStep8(Voice& v) -> void {
  v.voiceRegisters[Register::Voice::OUTX] = outxPending;
}

inline auto DSPCore::voiceStep9(Voice& v) -> void {
  v.voiceRegisters[Register::Voice::ENVX] = envxPending;
}

inline auto DSPCore::voiceSteps741(uint32_t v) -> void {
  voiceStep7(voices[v]);
  voiceStep1(voices[(v + 3) & 7]);
  voiceStep4(voices[(v + 1) & 7]);
}

inline auto DSPCore::voiceSteps852(uint32_t v) -> void {
  voiceStep8(voices[v]);
  voiceStep5(voices[(v + 1) & 7]);
  voiceStep2(voices[(v + 2) & 7]);
}

[[gnu::always_inline]] inline auto DSPCore::voiceSteps963(uint32_t v) -> void {
  voiceStep9(voices[v]);
  voiceStep6(voices[(v + 1) & 7]);
  voiceStep3(voices[(v + 2) & 7]);
}

inline auto DSPCore::voiceMix(Voice& v, uint32_t side) -> void {
  int32_t amplitude = (voiceOutput * int8_t(v.voiceRegisters[Register::Voice::VOLL + side])) >> 7;
  // The sums never leave 16 bits (states load them as 16-bit values), so
  // nothing to add leaves them as they are.
  if(!amplitude) return;
  mainOut[side] = clamp16(mainOut[side] + amplitude);
  if(echoEnableLatch & v.mask) echoOut[side] = clamp16(echoOut[side] + amplitude);
}

}
