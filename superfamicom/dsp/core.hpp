#pragma once

// SuperFamicom::DSPCore: the S-DSP engine. Eight voices play BRR samples from
// the 64 KiB APU RAM with pitch, interpolation, noise and envelopes; the echo
// unit runs an 8-tap FIR filter over a delay buffer in the same memory; the
// mix yields one stereo sample per 32 engine steps. The work of a sample is
// spread over those steps exactly as the chip does it, so that a register
// written between two steps takes effect where the hardware reads it.

#include <cstdint>

namespace SuperFamicom {

struct DSPCore {
  enum class EnvelopeMode : uint32_t { Release = 0, Attack = 1, Decay = 2, Sustain = 3 };

  // Register numbers. Voice n's registers sit at 0xn0 + the Voice offsets.
  struct Register {
    enum : uint8_t {
      MVOLL = 0x0c, MVOLR = 0x1c, EVOLL = 0x2c, EVOLR = 0x3c,
      KON = 0x4c, KOFF = 0x5c, FLG = 0x6c, ENDX = 0x7c,
      EFB = 0x0d, PMON = 0x2d, NON = 0x3d, EON = 0x4d, DIR = 0x5d, ESA = 0x6d, EDL = 0x7d,
      FIR = 0x0f,  // FIR0; FIRk at 0x0f + 0x10 * k
    };
    struct Voice {
      enum : uint8_t { VOLL = 0, VOLR = 1, PITCHL = 2, PITCHH = 3, SRCN = 4, ADSR1 = 5, ADSR2 = 6, GAIN = 7, ENVX = 8, OUTX = 9 };
    };
  };

  // FLG bits.
  struct Flag {
    enum : uint8_t { SoftReset = 0x80, Mute = 0x40, EchoWritesOff = 0x20, NoiseRate = 0x1f };
  };

  static constexpr uint32_t CounterRange = 30720;  // the rate counter runs 30719 .. 0
  static constexpr uint32_t SpareSlots = 16;

  struct Voice {
    // The last 12 decoded samples, then the same 12 again, so that four
    // consecutive entries can be read from any start 0-15 without wrapping.
    int32_t samples[24];
    uint32_t decodeIndex;            // 0, 4 or 8: where the next four go; the oldest entry
    uint32_t interpolationPosition;  // bits 14-12 sample, 11-0 fraction
    uint32_t blockAddress;           // header byte of the current BRR block
    uint32_t blockOffset;            // 1, 3, 5 or 7: next data pair
    uint8_t* voiceRegisters;         // registers + 16 x voice number
    uint32_t mask;                   // 1 << voice number
    uint32_t keyOnCountdown;         // 5 down to 1 after a key-on, else 0
    EnvelopeMode envelopeMode;
    uint32_t envelope;               // 0 .. 0x7ff
    int32_t rawEnvelope;             // the unclamped result of the last envelope step
    uint8_t envxValue;               // envelope >> 4 at the last step 3c
  };

  DSPCore();
  DSPCore(const DSPCore&) = delete;  // holds pointers into itself
  auto operator=(const DSPCore&) -> DSPCore& = delete;

  // Lifecycle (registers.cpp).
  auto init(uint8_t* sampleMemory, uint8_t* echoMemory) -> void;
  auto reset() -> void;
  auto restart() -> void;
  auto muteAndRestart() -> void;
  auto loadRegisters(const uint8_t registers[128]) -> void;
  // count 16-bit slots, even; a null buffer selects the spare area.
  auto setOutput(int16_t* buffer, uint32_t count) -> void;
  // A register write as the SMP makes it: the register and its side latches.
  auto write(uint8_t address, uint8_t data) -> void;

  // Runs count steps (1 or more) of the 32-step sample cycle (sample-cycle.cpp).
  auto run(int32_t count) -> void;

  // The engine's part of a save state: 514 bytes of fields at the start of a
  // 640-byte area (serialization.cpp).
  static constexpr uint32_t StateBlockSize = 640;
  struct StateTransfer;
  using CopyFunction = auto (*)(StateTransfer& io, void* field, uint32_t bytes) -> void;
  static auto writeStateBytes(StateTransfer& io, void* field, uint32_t bytes) -> void;
  static auto readStateBytes(StateTransfer& io, void* field, uint32_t bytes) -> void;
  auto transferState(uint8_t block[StateBlockSize], CopyFunction copy) -> void;

  // Voice steps (voice.cpp); the cycle calls them in its fixed order.
  auto voiceStep1(Voice& v) -> void;
  auto voiceStep2(Voice& v) -> void;
  auto voiceStep3(Voice& v) -> void;  // 3a, 3b and 3c
  auto voiceStep3a(Voice& v) -> void;
  auto voiceStep3b(Voice& v) -> void;
  auto voiceStep3c(Voice& v) -> void;
  auto voiceStep4(Voice& v) -> void;
  auto voiceStep5(Voice& v) -> void;
  auto voiceStep6(Voice& v) -> void;
  auto voiceStep7(Voice& v) -> void;
  auto voiceStep8(Voice& v) -> void;
  auto voiceStep9(Voice& v) -> void;
  // Steps that share a cycle step for three consecutive voices.
  auto voiceSteps741(uint32_t v) -> void;
  auto voiceSteps852(uint32_t v) -> void;
  auto voiceSteps963(uint32_t v) -> void;
  // Adds the voice's output, scaled by its volume, into one side's sums.
  auto voiceMix(Voice& v, uint32_t side) -> void;
  auto interpolate(const Voice& v) const -> int32_t;
  auto interpolateGaussian(const Voice& v) const -> int32_t;
  auto interpolateCubic(const Voice& v) const -> int32_t;

  // BRR (brr.cpp): four samples from the data pair at blockOffset.
  auto decodeBRR(Voice& v) -> void;

  // Envelopes and the rate counter (envelope.cpp).
  static const uint16_t ratePeriods[32];
  static const uint16_t rateOffsets[32];
  auto rateFires(uint32_t rate) const -> bool;
  auto envelopeStep(Voice& v) -> void;
  // Release falls by 8 every sample, whatever the rates.
  static auto releaseStep(Voice& v) -> void { v.envelope = v.envelope > 8 ? v.envelope - 8 : 0; }
  auto counterStep() -> void;
  auto noiseStep() -> void;

  // Echo unit and the left mix (echo.cpp).
  auto echoHistory(uint32_t distance, uint32_t channel) const -> int32_t;
  auto echoTap(uint32_t distance, uint32_t channel, uint32_t tap) const -> int32_t;
  auto echoRead(uint32_t channel) -> void;
  auto echoWrite(uint32_t channel) -> void;
  auto echoStep22() -> void;
  auto echoStep23() -> void;
  auto echoStep24() -> void;
  auto echoStep25() -> void;
  auto echoStep26() -> void;
  auto echoStep29() -> void;
  auto echoStep30() -> void;

  // Work of the cycle outside the voices and the echo (sample-cycle.cpp).
  auto outputSample() -> void;  // step 27
  auto latchGlobals() -> void;  // step 28
  auto alternate() -> void;     // step 29
  auto latchKeys() -> void;     // step 30

  static auto clamp16(int32_t value) -> int32_t { return value < -32768 ? -32768 : value > 32767 ? 32767 : value; }
  static auto trunc16(int32_t value) -> int32_t { return int16_t(uint16_t(value)); }

  // The console's published Gaussian interpolation table (gaussian-table.cpp).
  static const int16_t gaussianTable[512];

  // Fields, in the engine's record order.
  uint8_t registers[128];
  int32_t firHistory[16][2];  // the last 8 echo samples per channel, stored twice
  uint32_t firHistoryIndex;   // 0-7: newest entry
  uint32_t alternateSample;
  uint32_t keyOn;
  uint32_t noise;             // 15-bit shift register
  uint32_t counter;           // rate counter
  uint32_t echoOffset;
  uint32_t echoLength;
  uint32_t step;              // next step of the cycle, 0-31
  uint32_t keyOnRequest;      // the last KON write, cleared bit by bit once latched
  uint8_t endxPending;
  uint8_t envxPending;
  uint8_t outxPending;
  uint32_t pitchModulationLatch;
  uint32_t noiseLatch;
  uint32_t echoEnableLatch;
  uint32_t directoryLatch;
  uint32_t keyOffLatch;
  uint32_t nextBlockAddress;
  uint32_t adsr1Latch;
  uint32_t blockHeader;
  uint32_t blockByte;
  uint32_t sourceNumber;
  uint32_t echoPageLatch;
  uint32_t echoFlagsLatch;
  uint32_t directoryAddress;
  uint32_t pitch;
  int32_t voiceOutput;        // enveloped output of the voice last handled by step 3c
  uint32_t looped;
  uint32_t echoPointer;
  int32_t mainOut[2];
  int32_t echoOut[2];
  int32_t echoIn[2];
  Voice voices[8];
  uint8_t* sampleMemory;      // directory and BRR data: the APU RAM
  uint8_t* echoMemory;        // the APU RAM or the echo shadow
  int16_t* out;
  int16_t* outEnd;
  int16_t* outBegin;
  int16_t spareOutput[SpareSlots];

private:
  auto clearState() -> void;
  auto repairState() -> void;
  auto wireVoices() -> void;
};

}
