#pragma once

// Signal-processing primitives of the sound streams: the cubic resampler and
// the biquad, one-pole and DC-removal filters.

#include <molv/dsp/biquad.hpp>
#include <molv/dsp/cubic-resampler.hpp>
#include <molv/dsp/dc-removal.hpp>
#include <molv/dsp/one-pole.hpp>
