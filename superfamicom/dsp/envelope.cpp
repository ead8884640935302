#include <superfamicom/dsp/core.hpp>

namespace SuperFamicom {

// A rate r fires in the samples where (counter + offset) is a multiple of the
// period. Rate 0's period is one more than the counter's range, so it never
// fires; rate 31 fires in every sample.
const uint16_t DSPCore::ratePeriods[32] = {
  30721, 2048, 1536, 1280, 1024, 768, 640, 512,
    384,  320,  256,  192,  160, 128,  96,  80,
     64,   48,   40,   32,   24,  20,  16,  12,
     10,    8,    6,    5,    4,   3,   2,   1,
};

const uint16_t DSPCore::rateOffsets[32] = {
     1, 0, 1040, 536, 0, 1040, 536, 0,
  1040, 536, 0, 1040, 536, 0, 1040, 536,
     0, 1040, 536, 0, 1040, 536, 0, 1040,
   536, 0, 1040, 536, 0, 1040, 0, 0,
};

auto DSPCore::rateFires(uint32_t rate) const -> bool {
  rate &= 31;
  return (counter + rateOffsets[rate]) % ratePeriods[rate] == 0;
}

// Once per sample, before any voice's envelope step of that sample.
auto DSPCore::counterStep() -> void {
  counter = counter ? counter - 1 : CounterRange - 1;
}

// 15-bit shift register: the new bit 14 is bit 0 XOR bit 1.
auto DSPCore::noiseStep() -> void {
  if(!rateFires(registers[Register::FLG] & Flag::NoiseRate)) return;
  uint32_t feedback = noise << 13 ^ noise << 14;
  noise = (feedback & 0x4000) ^ noise >> 1;
}

auto DSPCore::envelopeStep(Voice& v) -> void {
  if(v.envelopeMode == EnvelopeMode::Release) return releaseStep(v);

  const uint8_t* r = v.voiceRegisters;
  int32_t envelope = int32_t(v.envelope);
  int32_t e = 0;
  uint32_t rate = 0;
  uint32_t data = 0;

  if(adsr1Latch & 0x80) {
    // ADSR: attack and decay rates from the copy of VxADSR1 taken at step 2.
    data = r[Register::Voice::ADSR2];
    switch(v.envelopeMode) {
    case EnvelopeMode::Attack:
      rate = 2 * (adsr1Latch & 0x0f) + 1;
      e = envelope + (rate == 31 ? 0x400 : 0x20);
      break;
    case EnvelopeMode::Decay:
      e = envelope - 1;
      e -= e >> 8;
      rate = 16 + 2 * (adsr1Latch >> 4 & 7);
      break;
    default:  // Sustain
      e = envelope - 1;
      e -= e >> 8;
      rate = data & 0x1f;
      break;
    }
  } else {
    data = r[Register::Voice::GAIN];
    if(!(data & 0x80)) {
      // Direct: the level itself, at once.
      e = int32_t(data) * 16;
      rate = 31;
    } else {
      rate = data & 0x1f;
      switch(data >> 5) {
      case 4: e = envelope - 0x20; break;                  // linear decrease
      case 5: e = envelope - 1; e -= e >> 8; break;        // exponential decrease
      case 6: e = envelope + 0x20; break;                  // linear increase
      default:                                             // bent increase
        e = envelope + (uint32_t(v.rawEnvelope) >= 0x600 ? 8 : 0x20);
        break;
      }
    }
  }

  // The sustain level is compared with the top three bits of the envelope.
  if(v.envelopeMode == EnvelopeMode::Decay && (e >> 8) == int32_t(data >> 5)) v.envelopeMode = EnvelopeMode::Sustain;

  v.rawEnvelope = e;
  if(uint32_t(e) > 0x7ff) {
    e = e < 0 ? 0 : 0x7ff;
    if(v.envelopeMode == EnvelopeMode::Attack) v.envelopeMode = EnvelopeMode::Decay;
  }

  if(rateFires(rate)) v.envelope = uint32_t(e);
}

}
