/*
 * Turns a voice's decoded samples into one output value at its fractional position, with the
 * configuration choosing the curve on each call.
 */
#include <superfamicom/dsp/voice-steps.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

auto DSPCore::interpolate(const Voice& v) const -> int32_t {
  if(configuration.hacks.dsp.cubic) return interpolateCubic(v);
  return interpolateGaussian(v);
}

auto DSPCore::interpolateGaussian(const Voice& v) const -> int32_t {
  // The ring is stored twice, so four samples in a row need no wrapping. Position 0x1800 starts
  // one sample on, with f = 0x80.
  const int32_t* in = v.samples + v.decodeIndex + (v.interpolationPosition >> 12);
  const int16_t* g = gaussianTable;
  uint32_t f = v.interpolationPosition >> 4 & 0xff;
  int32_t out = (g[255 - f] * in[0]) >> 11;
  out += (g[511 - f] * in[1]) >> 11;
  out += (g[256 + f] * in[2]) >> 11;
  out = int16_t(uint16_t(out));  // the chip lets this sum wrap
  out += (g[f] * in[3]) >> 11;
  return clamp16(out) & ~1;
}

auto DSPCore::interpolateCubic(const Voice& v) const -> int32_t {
  const int32_t* in = v.samples + v.decodeIndex + (v.interpolationPosition >> 12);
  float a = in[0] / 32768.0f, b = in[1] / 32768.0f, c = in[2] / 32768.0f, d = in[3] / 32768.0f;
  float mu = float(v.interpolationPosition & 0xfff) / 4096.0f;
  // The curve passes through b at mu 0 and reaches c as mu nears 1.
  float a0 = d - c - a + b;
  float a1 = a - b - a0;
  float a2 = c - a;
  float a3 = b;
  float r = ((a0 * mu * mu * mu + a1 * mu * mu) + mu * a2) + a3;
  double scaled = double(r) * 32768.0;
  // Limited before the cast, as converting an out-of-range double is undefined.
  int32_t out = scaled >= 32767.0 ? 32767 : scaled <= -32768.0 ? -32768 : int32_t(scaled);
  return out & ~1;
}

}
