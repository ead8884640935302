#pragma once

// Sample conversion from the layer's f64 samples (full scale -1.0 .. 1.0) to
// device formats: integers scale by 32767 or 2147483647, truncate toward zero
// and saturate; floats are clamped. A sample that is not a number is silence.

#include <cstdint>

namespace kestrin::sample {

inline auto toInt16(double sample) -> int16_t {
  double value = sample * 32767.0;
  if(value >= 32767.0) return 32767;
  if(value <= -32768.0) return -32768;
  if(value != value) return 0;
  return (int16_t)value;
}

inline auto toInt32(double sample) -> int32_t {
  double value = sample * 2147483647.0;
  if(value >= 2147483647.0) return 2147483647;
  if(value <= -2147483648.0) return (int32_t)0x80000000u;
  if(value != value) return 0;
  return (int32_t)value;
}

inline auto toFloat(double sample) -> float {
  if(sample >= 1.0) return 1.0f;
  if(sample <= -1.0) return -1.0f;
  if(sample != sample) return 0.0f;
  return (float)sample;
}

// A 16-bit stereo frame: left in the low half, right in the high half.
inline auto toStereo16(const double frame[]) -> uint32_t {
  return (uint16_t)toInt16(frame[0]) | (uint32_t)(uint16_t)toInt16(frame[1]) << 16;
}

}
