// The audio unit. Channels are stepped in bulk per advance; each level change
// is weighted by the time it held, so a sample is the average over its period.

#include "gb.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define APU_CHECK(expression) \
  do { \
    if(!(expression)) { \
      fprintf(stderr, "gb/Core/apu: assertion failed: %s\n", #expression); \
      abort(); \
    } \
  } while(0)

enum { SQUARE1, SQUARE2, WAVE, NOISE };

static const uint8_t duty_patterns[4][8] = {
  {0, 0, 0, 0, 0, 0, 0, 1},
  {1, 0, 0, 0, 0, 0, 0, 1},
  {1, 0, 0, 0, 0, 1, 1, 1},
  {0, 1, 1, 1, 1, 1, 1, 0},
};

// Bits or'ed into a register when it is read, indexed from 0x10, so that unreadable bits come back
// as 1. NR11 holding 0x85 reads as 0x85 | 0x3F = 0xBF, which shows only the duty.
static const uint8_t read_masks[0x30] = {
  0x80, 0x3F, 0x00, 0xFF, 0xBF,  // NR10-NR14
  0xFF, 0x3F, 0x00, 0xFF, 0xBF,  // 0xFF15, NR21-NR24
  0x7F, 0xFF, 0x9F, 0xFF, 0xBF,  // NR30-NR34
  0xFF, 0xFF, 0x00, 0x00, 0xBF,  // 0xFF1F, NR41-NR44
  0x00, 0x00, 0x70,              // NR50, NR51, NR52
  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // 0xFF27-0xFF2F
};

static bool is_cgb(const GB_machine* gb) { return GB_model_is_color(gb->model); }
static bool agb_output(const GB_machine* gb) { return GB_model_revision(gb->model) > 0x205; }

static uint32_t noise_timer(const GB_machine* gb) {
  return gb->apu.noise.period_timer_low | ((uint32_t)gb->apu.noise.period_timer_high << 16);
}

static void set_noise_timer(GB_machine* gb, uint32_t value) {
  gb->apu.noise.period_timer_low = (uint16_t)value;
  gb->apu.noise.period_timer_high = (uint16_t)(value >> 16);
}

bool GB_sound_dac_on(GB_machine* gb, unsigned channel) {
  const uint8_t* io = gb->io_bytes;
  switch(channel) {
  case SQUARE1: return io[GB_IO_NR12] > 7;
  case SQUARE2: return io[GB_IO_NR22] > 7;
  case WAVE: return gb->apu.wave.dac_enable;
  default: return io[GB_IO_NR42] > 7;
  }
}

// Turns a level of 0 to 15 into signed left and right outputs. When these differ from the old
// ones, the old output times the clocks it held is added to the channel's sum, from which
// make_sample takes the average. The moment of the change is render_clock plus time_offset.
static void set_level(GB_machine* gb, unsigned c, uint8_t level, int32_t time_offset) {
  const uint8_t* io = gb->io_bytes;
  uint8_t nr50 = io[GB_IO_NR50], nr51 = io[GB_IO_NR51];
  int right, left;
  if(agb_output(gb)) {
    gb->apu.channel_value[c] = level;
    int bias = 0;
    if(c == WAVE) {
      level ^= 0x0F;
    } else if(gb->apu.channel_on[c]) {
      // The envelope volume centres the swing of a square or the noise on 15: at volume 4, level 0
      // gives 4 - 0 + 15 = 19 and level 4 gives 11. A side that NR51 mutes gets 15 too, the same
      // centre.
      bias = c == NOISE ? gb->apu.noise.envelope_volume : gb->apu.square[c].envelope_volume;
    }
    int g = bias - 2 * level + 15;
    right = ((nr51 >> c) & 1 ? g : 15) * ((nr50 & 7) + 1);
    left = ((nr51 >> (c + 4)) & 1 ? g : 15) * (((nr50 >> 4) & 7) + 1);
  } else {
    // With the DAC off the new level is dropped and the last recorded one is held, so that
    // make_sample fades out from it instead of jumping.
    if(GB_sound_dac_on(gb, c)) gb->apu.channel_value[c] = level;
    else level = gb->apu.channel_value[c];
    int swing = 15 - 2 * level;
    right = (nr51 >> c) & 1 ? ((nr50 & 7) + 1) * swing : 0;
    left = (nr51 >> (c + 4)) & 1 ? (((nr50 >> 4) & 7) + 1) * swing : 0;
  }
  GB_apu_output& out = gb->apu_output;
  if(!out.sample_rate) return;
  GB_sample& old = out.channel_output[c];
  if(old.left == left && old.right == right) return;
  uint32_t t = (uint32_t)((int32_t)out.render_clock + time_offset);
  int32_t held = (int32_t)(t - out.last_change[c]);
  out.channel_sum[c].left = (int16_t)(out.channel_sum[c].left + held * old.left);
  out.channel_sum[c].right = (int16_t)(out.channel_sum[c].right + held * old.right);
  out.last_change[c] = t;
  old.left = (int16_t)left;
  old.right = (int16_t)right;
}

static void channel_off(GB_machine* gb, unsigned c) {
  // Cleared before the level is set, because set_level on the agb_output path adds the envelope
  // volume as a bias only while a square or noise channel is on.
  gb->apu.channel_on[c] = 0;
  set_level(gb, c, 0, 0);
}

static uint8_t square_duty(GB_machine* gb, unsigned c) {
  uint8_t nrx1 = gb->io_bytes[c == SQUARE1 ? GB_IO_NR11 : GB_IO_NR21];
  return duty_patterns[nrx1 >> 6][gb->apu.square[c].duty_position & 7];
}

static void square_refresh(GB_machine* gb, unsigned c) {
  GB_square_channel& ch = gb->apu.square[c];
  // Bit 7 of the duty position marks a square that was triggered from off and has not stepped yet.
  // It stays silent until run_square takes the first step, whose & 7 clears the mark.
  if(ch.duty_position & 0x80) return;
  set_level(gb, c, square_duty(gb, c) ? ch.envelope_volume : 0, 0);
}

static void noise_refresh(GB_machine* gb) {
  set_level(gb, NOISE, gb->apu.lfsr_output ? gb->apu.noise.envelope_volume : 0, 0);
}

// ---- running ----

static void run_square(GB_machine* gb, unsigned c, uint32_t n) {
  GB_square_channel& ch = gb->apu.square[c];
  uint32_t left = n;
  // A timer of t runs out after t + 1 units, so one batch may hold several steps. With period 2000
  // the reload is 47 * 2 + 1 = 95: a duty step every 96 units, a full wave of eight steps every
  // 768.
  while(ch.period_timer < left) {
    left -= ch.period_timer + 1u;
    ch.period_timer = (uint16_t)((2047 - ch.period) * 2 + 1);
    ch.duty_position = (ch.duty_position + 1) & 7;
    set_level(gb, c, square_duty(gb, c) ? ch.envelope_volume : 0, 0);
  }
  ch.period_timer = (uint16_t)(ch.period_timer - left);
}

static void run_wave(GB_machine* gb, uint32_t n) {
  auto& ch = gb->apu.wave;
  uint32_t left = n, elapsed = 0;
  bool stepped = false;
  while(ch.period_timer < left) {
    left -= ch.period_timer + 1u;
    elapsed += ch.period_timer + 1u;
    ch.period_timer = (uint16_t)(2047 - ch.period);
    ch.position = (ch.position + 1) & 31;
    ch.current_nibble = ch.pattern[ch.position];
    set_level(gb, WAVE, ch.current_nibble >> ch.volume_shift, (int32_t)elapsed);
    stepped = true;
  }
  ch.period_timer = (uint16_t)(ch.period_timer - left);
  // True only when the batch ends exactly on a step. On models that are not colour, this is when
  // the CPU can reach wave RAM while the channel plays, so splitting or merging batches changes
  // what reads and writes see.
  ch.pattern_just_read = stepped && left == 0;
}

static void run_noise(GB_machine* gb, uint32_t n) {
  auto& ch = gb->apu.noise;
  uint32_t timer = noise_timer(gb), left = n;
  while(timer < left) {
    left -= timer + 1;
    timer = gb->noise_period * 4 + 3;
    uint16_t lfsr = ch.lfsr;
    // Two equal low bits shift in ones, two different ones zeros, at bit 14 and in short mode also
    // at bit 6. Ones therefore enter even from the zero a trigger leaves; the first reaches the
    // output after 15 steps, or 7 in short mode.
    bool feedback = (lfsr ^ (lfsr >> 1)) & 1;
    uint16_t taps = ch.short_mode ? 0x4040 : 0x4000;
    lfsr >>= 1;
    lfsr = feedback ? (uint16_t)(lfsr & ~taps) : (uint16_t)(lfsr | taps);
    ch.lfsr = lfsr;
    gb->apu.lfsr_output = lfsr & 1;
    set_level(gb, NOISE, gb->apu.lfsr_output ? ch.envelope_volume : 0, 0);
  }
  set_noise_timer(gb, timer - left);
}

static void make_sample(GB_machine* gb) {
  GB_apu_output& out = gb->apu_output;
  const uint8_t* io = gb->io_bytes;
  int total[2] = {0, 0};
  for(unsigned c = 0; c < 4; c++) {
    double factor = 34;
    if(!agb_output(gb)) {
      double step = 20000.0 / out.sample_rate;
      double& fade = out.dac_fade[c];
      // The fade takes about 50 microseconds from end to end, and the cubic below softens both
      // ends. At 40000 samples a second it goes 0, 0.5, 1, which gives factors of 0, 17 and 34.
      fade = GB_sound_dac_on(gb, c) ? fmin(1.0, fade + step) : fmax(0.0, fade - step);
      factor = 34 * (3 * fade * fade - 2 * fade * fade * fade);
    }
    int side[2];
    // A last_change of 0 means that one output held for the whole period, so it is used directly;
    // a change at clock 0 fits too, as the old output then held for no time. Otherwise the stretch
    // since the last change completes the sum: 120 for 10 clocks and -120 for 30 average to -60.
    if(out.last_change[c] && out.render_clock) {
      int32_t since = (int32_t)(out.render_clock - out.last_change[c]);
      int16_t l = (int16_t)(out.channel_sum[c].left + since * out.channel_output[c].left);
      int16_t r = (int16_t)(out.channel_sum[c].right + since * out.channel_output[c].right);
      side[0] = (int)(l * factor / out.render_clock);
      side[1] = (int)(r * factor / out.render_clock);
      out.channel_sum[c].left = out.channel_sum[c].right = 0;
    } else {
      side[0] = (int)(out.channel_output[c].left * factor);
      side[1] = (int)(out.channel_output[c].right * factor);
    }
    out.last_change[c] = 0;
    total[0] += side[0];
    total[1] += side[1];
  }
  out.render_clock = 0;

  double result[2];
  switch(out.hp_filter_mode) {
  case 0:
    result[0] = total[0];
    result[1] = total[1];
    out.hp_filter_state[0] = out.hp_filter_state[1] = 0;
    break;
  case 1:
    for(int s = 0; s < 2; s++) {
      // The state follows the constant part of the signal. For a steady total of 1000 the first
      // result is 1000, and each later one is the one before times hp_filter_rate, so the output
      // sinks towards 0.
      result[s] = total[s] - out.hp_filter_state[s];
      out.hp_filter_state[s] = total[s] - result[s] * out.hp_filter_rate;
    }
    break;
  default: {
    double target[2] = {0, 0};
    for(int c = 3; c >= 0; c--) {
      if(gb->apu.channel_on[c]) {
        if(io[GB_IO_NR51] & (8 >> c)) target[0] += (io[GB_IO_NR50] & 7) * 510;
        if(io[GB_IO_NR51] & (0x80 >> c)) target[1] += ((io[GB_IO_NR50] >> 4) & 7) * 510;
      } else {
        target[0] += out.channel_output[c].left * 34;
        target[1] += out.channel_output[c].right * 34;
      }
    }
    for(int s = 0; s < 2; s++) {
      result[s] = total[s] - out.hp_filter_state[s];
      out.hp_filter_state[s] = out.hp_filter_state[s] * out.hp_filter_rate + target[s] * (1 - out.hp_filter_rate);
    }
    break;
  }
  }
  // A callback has to be set before the first sample falls due, or the program stops here.
  APU_CHECK(gb->apu_output.sample_callback);
  GB_sample sample = {(int16_t)result[0], (int16_t)result[1]};
  out.sample_callback(gb, &sample);
}

void GB_sound_run(GB_machine* gb) {
  uint32_t n = gb->apu.clock_ticks / 4u;
  gb->apu.clock_ticks = 0;
  if(!n) return;
  auto& apu = gb->apu;
  // On models that are not colour, stop mode freezes the channels, while samples go on being made
  // below from the held outputs.
  if(!gb->stopped || is_cgb(gb)) {
    apu.noise.noise_phase = (uint8_t)(apu.noise.noise_phase + n);
    if(n & 1) apu.odd_cycle ^= 1;
    if(apu.sweep_compute_delay) {
      if(apu.sweep_compute_delay > n) {
        apu.sweep_compute_delay = (uint8_t)(apu.sweep_compute_delay - n);
      } else {
        uint8_t nr10 = gb->io_bytes[GB_IO_NR10];
        uint16_t delta = apu.sweep_shadow >> (nr10 & 7);
        // The new period is only checked and parked here; GB_sound_frame_step moves it into the
        // channel at a later sweep clock. A shadow of 1500 with shift 1 gives 2250, above 2047,
        // and turns the channel off. Subtracting cannot go below 0, as the delta never exceeds the
        // shadow.
        apu.sweep_next_period = (uint16_t)((nr10 & 8) ? apu.sweep_shadow - delta : apu.sweep_shadow + delta);
        if(apu.sweep_next_period > 2047) {
          apu.channel_on[SQUARE1] = 0;
          set_level(gb, SQUARE1, 0, (int32_t)apu.sweep_compute_delay - (int32_t)n);
          apu.sweep_active = 0;
        }
        if(nr10 & 8) apu.sweep_negated = 1;
        apu.sweep_compute_delay = 0;
      }
    }
    for(unsigned c = SQUARE1; c <= SQUARE2; c++) {
      if(apu.channel_on[c]) run_square(gb, c, n);
    }
    if(apu.channel_on[WAVE]) run_wave(gb, n);
    if(apu.channel_on[NOISE]) run_noise(gb, n);
  }
  GB_apu_output& out = gb->apu_output;
  if(!out.sample_rate) return;
  // This comes after the channels have run, because set_level counts time_offset from the start of
  // the batch.
  out.render_clock += n;
  if(out.sample_ticks >= out.ticks_per_sample) {
    out.sample_ticks -= out.ticks_per_sample;
    make_sample(gb);
  }
}

// ---- frame sequencer ----

static void square_envelope(GB_machine* gb, unsigned c) {
  GB_square_channel& ch = gb->apu.square[c];
  uint8_t nrx2 = gb->io_bytes[c == SQUARE1 ? GB_IO_NR12 : GB_IO_NR22];
  uint8_t period = nrx2 & 7;
  if(ch.envelope_timer == 0) {
    if(!period) return;
  } else if(--ch.envelope_timer != 0) {
    return;
  }
  if(nrx2 & 8) {
    if(ch.envelope_volume < 15) ch.envelope_volume++;
  } else if(ch.envelope_volume > 0) {
    ch.envelope_volume--;
  }
  ch.envelope_timer = period;
  if(gb->apu.channel_on[c]) square_refresh(gb, c);
}

static void noise_envelope(GB_machine* gb) {
  auto& ch = gb->apu.noise;
  uint8_t nr42 = gb->io_bytes[GB_IO_NR42];
  uint8_t period = nr42 & 7;
  // Unlike a square, the noise channel does not step its volume from a timer of 0: with a period
  // set it loads 255 and waits.
  if(ch.envelope_timer == 0) {
    if(period) ch.envelope_timer = 255;
    return;
  }
  if(--ch.envelope_timer != 0) return;
  if(nr42 & 8) {
    if(ch.envelope_volume < 15) ch.envelope_volume++;
  } else if(ch.envelope_volume > 0) {
    ch.envelope_volume--;
  }
  ch.envelope_timer = period;
  if(gb->apu.channel_on[NOISE]) noise_refresh(gb);
}

static void clock_length(GB_machine* gb, unsigned c, uint8_t enable, uint16_t& counter) {
  if(enable && counter) {
    if(--counter == 0) channel_off(gb, c);
  }
}

// With s as the step taken, modulo 8, lengths are clocked at 0, 2, 4 and 6, the sweep at 2 and 6,
// and the regular envelope clock comes at 7. Squares with a stopped timer and a period set also
// step at the other odd steps.
void GB_sound_frame_step(GB_machine* gb) {
  auto& apu = gb->apu;
  if(!apu.sound_enabled) return;
  if(apu.skip_frame_step) {
    apu.skip_frame_step = 0;
    return;
  }
  uint8_t s = apu.frame_step++;
  uint8_t next = apu.frame_step;
  if(s & 1) {
    const uint8_t nr22 = gb->io_bytes[GB_IO_NR22], nr12 = gb->io_bytes[GB_IO_NR12], nr42 = gb->io_bytes[GB_IO_NR42];
    if(apu.channel_on[SQUARE2] && !apu.square[SQUARE2].envelope_timer && (nr22 & 7)) square_envelope(gb, SQUARE2);
    if(apu.channel_on[SQUARE1] && !apu.square[SQUARE1].envelope_timer && (nr12 & 7)) square_envelope(gb, SQUARE1);
    if(apu.channel_on[NOISE] && !apu.noise.envelope_timer && (nr42 & 7)) noise_envelope(gb);
    if((next & 7) == 0) {
      square_envelope(gb, SQUARE2);
      square_envelope(gb, SQUARE1);
      noise_envelope(gb);
    }
  }
  if(!(next & 1)) return;
  clock_length(gb, SQUARE2, apu.square[SQUARE2].length_enable, apu.square[SQUARE2].length_counter);
  clock_length(gb, SQUARE1, apu.square[SQUARE1].length_enable, apu.square[SQUARE1].length_counter);
  clock_length(gb, WAVE, apu.wave.length_enable, apu.wave.length_counter);
  clock_length(gb, NOISE, apu.noise.length_enable, apu.noise.length_counter);
  if((next & 3) != 3) return;
  if(apu.sweep_active && apu.sweep_clock) {
    if(--apu.sweep_clock == 0) {
      uint8_t nr10 = gb->io_bytes[GB_IO_NR10];
      if(nr10 & 0x70) {
        // The parked period takes effect and a new calculation is scheduled from it, 18 or 19
        // units later. With a shift of 0 the period stays, but the overflow check still runs.
        apu.sweep_compute_delay = (uint8_t)(19 - apu.odd_cycle);
        if(nr10 & 7) {
          apu.sweep_shadow = apu.sweep_next_period;
          apu.square[SQUARE1].period = apu.sweep_next_period;
        }
      }
      apu.sweep_clock = (nr10 >> 4) & 7 ? (nr10 >> 4) & 7 : 8;
    }
  }
}

// ---- registers ----

uint8_t GB_sound_read(GB_machine* gb, uint8_t reg) {
  auto& apu = gb->apu;
  if(reg == GB_IO_NR52) {
    uint8_t value = 0x70 | (apu.sound_enabled ? 0x80 : 0);
    for(unsigned c = 0; c < 4; c++) value |= (uint8_t)((apu.channel_on[c] ? 1 : 0) << c);
    return value;
  }
  if(reg >= GB_IO_WAVE) {
    if(!apu.channel_on[WAVE]) return gb->io_bytes[reg];
    // While the wave plays, the address is ignored and the byte under the play position is
    // returned: position 9 gives byte 4.
    if(is_cgb(gb) || apu.wave.pattern_just_read) return gb->io_bytes[GB_IO_WAVE + apu.wave.position / 2];
    return 0xFF;
  }
  return gb->io_bytes[reg] | read_masks[reg - 0x10];
}

void GB_sound_wave_byte_loaded(GB_machine* gb, unsigned index, uint8_t value) {
  // The upper nibble plays first, so position p lies in byte p / 2. A 0xA5 at index 3 sets
  // pattern[6] to 10 and pattern[7] to 5.
  gb->apu.wave.pattern[index * 2] = value >> 4;
  gb->apu.wave.pattern[index * 2 + 1] = value & 0x0F;
}

// NRx2: the envelope register of a square or the noise channel.
static void write_envelope(GB_machine* gb, unsigned c, uint8_t old, uint8_t value) {
  auto& apu = gb->apu;
  uint8_t& timer = c == NOISE ? apu.noise.envelope_timer : apu.square[c].envelope_timer;
  uint8_t& volume = c == NOISE ? apu.noise.envelope_volume : apu.square[c].envelope_volume;
  if(!(value & 7) && (old & 7)) timer = 0;
  if(value < 8) {
    // Stored before channel_off, since set_level asks GB_sound_dac_on, which reads this register.
    // With the old value still there it could record level 0 instead of holding the last level for
    // the fade.
    gb->io_bytes[c == NOISE ? GB_IO_NR42 : c == SQUARE1 ? GB_IO_NR12 : GB_IO_NR22] = value;
    channel_off(gb, c);
    return;
  }
  if(!apu.channel_on[c]) return;
  int a = (value >> 3) & 1;
  // A write to a playing channel shifts its volume. At volume 5, writing 0x58 over 0x58 gives 6;
  // 0x58 over 0x50 flips the direction and gives 16 - 6 = 10; 0x51 over 0x50 gives 4. The & 15
  // below wraps 16 to 0.
  int v = volume + a;
  if(a != ((old >> 3) & 1)) v = 16 - v;
  if(old & 7) v -= a;
  else if(!a && (value & 7) && v) v -= 1;
  volume = (uint8_t)(v & 15);
  gb->io_bytes[c == NOISE ? GB_IO_NR42 : c == SQUARE1 ? GB_IO_NR12 : GB_IO_NR22] = value;
  if(c == NOISE) noise_refresh(gb);
  else square_refresh(gb, c);
}

// The extra length clock of a length enable in the first half of a length period.
static void extra_length_clock(GB_machine* gb, unsigned c, uint16_t& counter, bool was_enabled, bool trigger,
                               uint8_t value, uint16_t reload_on_trigger) {
  // An odd frame_step means that the next step clocks no lengths, so a newly enabled length loses
  // one count at once. If that empties the counter, a trigger refills it one short of full, to 63
  // or 255, and the channel stays on.
  if(!(value & 0x40) || was_enabled || !(gb->apu.frame_step & 1) || !counter) return;
  if(--counter == 0) {
    if(trigger) counter = reload_on_trigger;
    else channel_off(gb, c);
  }
}

static void write_square_high(GB_machine* gb, unsigned c, uint8_t value) {
  auto& apu = gb->apu;
  GB_square_channel& ch = apu.square[c];
  uint8_t nrx2 = gb->io_bytes[c == SQUARE1 ? GB_IO_NR12 : GB_IO_NR22];
  bool trigger = value & 0x80;
  bool was_enabled = ch.length_enable;
  uint16_t old_period = ch.period;
  if(trigger) {
    bool was_on = apu.channel_on[c];
    ch.period = (uint16_t)((ch.period & 0xFF) | ((value & 7) << 8));
    if(c == SQUARE1) apu.sweep_next_period = apu.sweep_shadow = ch.period;
    ch.envelope_volume = nrx2 >> 4;
    ch.envelope_timer = nrx2 & 7;
    if(was_on) {
      ch.period_timer = (uint16_t)((2047 - ch.period) * 2 + 4 - apu.odd_cycle);
      square_refresh(gb, c);
    } else {
      ch.period_timer = (uint16_t)((2047 - ch.period) * 2 + 6 - apu.odd_cycle);
    }
    if(nrx2 > 7 && !was_on) {
      apu.channel_on[c] = 1;
      set_level(gb, c, 0, 0);
      ch.duty_position |= 0x80;
    }
    if(ch.length_counter == 0) {
      ch.length_counter = 64;
      was_enabled = false;
    }
    if(c == SQUARE1) {
      uint8_t nr10 = gb->io_bytes[GB_IO_NR10];
      apu.sweep_negated = 0;
      apu.sweep_compute_delay = (nr10 & 7) ? (uint8_t)(19 - apu.odd_cycle) : 0;
      apu.sweep_active = (nr10 & 0x77) != 0;
      apu.sweep_clock = (nr10 >> 4) & 7 ? (nr10 >> 4) & 7 : 8;
    }
  } else {
    // The halved timer equals 2047 - old_period only just after a reload: for period 2000 that is
    // 95, and 95 / 2 = 47. A period write at that moment takes back the duty step and keeps the
    // mark in bit 7.
    if(apu.channel_on[c] && ((ch.period_timer & 1) || GB_model_revision(gb->model) == GB_MODEL_CGB_E) &&
       ch.period_timer / 2 == 2047 - old_period) {
      ch.duty_position = (uint8_t)((ch.duty_position & 0x80) | ((ch.duty_position - 1) & 7));
    }
    ch.period = (uint16_t)((ch.period & 0xFF) | ((value & 7) << 8));
  }
  extra_length_clock(gb, c, ch.length_counter, was_enabled, trigger, value, 63);
  ch.length_enable = (value & 0x40) ? 1 : 0;
}

static void corrupt_wave_ram(GB_machine* gb) {
  uint8_t* wave = gb->io_bytes + GB_IO_WAVE;
  // The byte of the next nibble decides what is overwritten. From position 13, g is 7 and bytes 4
  // to 7 are copied over 0 to 3; from position 3, g is 2 and only byte 0 is replaced, by byte 2.
  // The pattern has to follow each change.
  unsigned g = (gb->apu.wave.position + 1u) / 2u;
  if(g & 0x0C) {
    memmove(wave, wave + (g & 0x0C), 4);
    for(unsigned i = 0; i < 4; i++) GB_sound_wave_byte_loaded(gb, i, wave[i]);
  } else {
    wave[0] = wave[g & 15];
    GB_sound_wave_byte_loaded(gb, 0, wave[0]);
  }
}

static void write_wave_high(GB_machine* gb, uint8_t value) {
  auto& apu = gb->apu;
  auto& ch = apu.wave;
  bool trigger = value & 0x80;
  bool was_enabled = ch.length_enable;
  ch.period = (uint16_t)((ch.period & 0xFF) | ((value & 7) << 8));
  if(trigger) {
    if(!apu.channel_on[WAVE]) {
      apu.channel_on[WAVE] = 1;
    } else if(!is_cgb(gb) && ch.period_timer == 0 && ch.dac_enable) {
      corrupt_wave_ram(gb);
    }
    // Reset only after corrupt_wave_ram has used the old position. No level is set here: the old
    // output holds until the first step, which moves to position 1, so nibble 0 is first heard
    // after a full round.
    ch.position = 0;
    ch.period_timer = (uint16_t)(2047 - ch.period + 3);
    if(ch.length_counter == 0) {
      ch.length_counter = 256;
      was_enabled = false;
    }
  }
  extra_length_clock(gb, WAVE, ch.length_counter, was_enabled, trigger, value, 255);
  ch.length_enable = (value & 0x40) ? 1 : 0;
  if(!ch.dac_enable && apu.channel_on[WAVE]) channel_off(gb, WAVE);
}

static void write_noise_high(GB_machine* gb, uint8_t value) {
  auto& apu = gb->apu;
  auto& ch = apu.noise;
  const uint8_t nr42 = gb->io_bytes[GB_IO_NR42], nr43 = gb->io_bytes[GB_IO_NR43];
  bool trigger = value & 0x80;
  bool was_enabled = ch.length_enable;
  if(trigger) {
    bool was_on = apu.channel_on[NOISE];
    uint32_t timer = gb->noise_period * 2 + 6 - apu.odd_cycle;
    if((nr43 & 7) && !(ch.noise_phase & 2)) timer = (nr43 & 7) == 1 ? timer + 2 : timer - 2;
    if(was_on) {
      ch.envelope_volume = nr42 >> 4;
      timer += 2;
      noise_refresh(gb);
    }
    set_noise_timer(gb, timer);
    ch.lfsr = 0;
    apu.lfsr_output = 0;
    ch.envelope_timer = nr42 & 7;
    ch.envelope_volume = nr42 >> 4;
    if(!was_on && nr42 > 7) {
      apu.channel_on[NOISE] = 1;
      set_level(gb, NOISE, 0, 0);
    }
    if(ch.length_counter == 0) {
      ch.length_counter = 64;
      was_enabled = false;
    }
  }
  extra_length_clock(gb, NOISE, ch.length_counter, was_enabled, trigger, value, 63);
  ch.length_enable = (value & 0x40) ? 1 : 0;
}

static void refresh_outputs(GB_machine* gb) {
  for(unsigned c = 0; c < 4; c++) set_level(gb, c, gb->apu.channel_value[c], 0);
}

static void power_on(GB_machine* gb) {
  auto& apu = gb->apu;
  memset((void*)&apu, 0, sizeof apu);
  apu.odd_cycle = 1;
  // The memset also wiped the nibble pattern, while the wave bytes in io_bytes remain, so it is
  // rebuilt from them.
  for(unsigned i = 0; i < 16; i++) GB_sound_wave_byte_loaded(gb, i, gb->io_bytes[GB_IO_WAVE + i]);
  // With this divider bit already high, the next call of GB_sound_frame_step is swallowed, so the
  // sequence starts one call later.
  if(gb->div_value & (gb->double_speed ? 0x2000 : 0x1000)) apu.skip_frame_step = 1;
  apu.sound_enabled = 1;
}

static void power_off(GB_machine* gb) {
  // Has to come before the clearing, as set_level computes the outputs from NR50, NR51 and the DAC
  // bits.
  for(unsigned c = 0; c < 4; c++) set_level(gb, c, 0, 0);
  memset((void*)&gb->apu, 0, sizeof gb->apu);
  memset(gb->io_bytes + 0x10, 0, 0x20);
  for(unsigned i = 0; i < 16; i++) GB_sound_wave_byte_loaded(gb, i, gb->io_bytes[GB_IO_WAVE + i]);
  gb->noise_period = 0;
}

void GB_sound_write(GB_machine* gb, uint8_t reg, uint8_t value) {
  auto& apu = gb->apu;
  uint8_t* io = gb->io_bytes;
  bool cgb = is_cgb(gb);
  if(!apu.sound_enabled && reg != GB_IO_NR52 && reg < GB_IO_WAVE) {
    if(cgb) return;
    if(reg != GB_IO_NR11 && reg != GB_IO_NR21 && reg != GB_IO_NR31 && reg != GB_IO_NR41) return;
    if(reg == GB_IO_NR11 || reg == GB_IO_NR21) value &= 0x3F;
  }
  if(reg >= GB_IO_WAVE) {
    unsigned index = reg - GB_IO_WAVE;
    if(apu.channel_on[WAVE]) {
      if(!cgb && !apu.wave.pattern_just_read) return;
      index = apu.wave.position / 2;
    }
    io[GB_IO_WAVE + index] = value;
    GB_sound_wave_byte_loaded(gb, index, value);
    return;
  }
  uint8_t old = io[reg];
  switch(reg) {
  case GB_IO_NR10:
    if(apu.sweep_negated && !(value & 8)) {
      channel_off(gb, SQUARE1);
      apu.sweep_active = 0;
      apu.sweep_compute_delay = 0;
    }
    if(!(value & 0x70)) apu.sweep_compute_delay = 0;
    break;
  case GB_IO_NR11:
  case GB_IO_NR21:
    apu.square[reg == GB_IO_NR11 ? SQUARE1 : SQUARE2].length_counter = (uint16_t)(64 - (value & 0x3F));
    break;
  case GB_IO_NR12: write_envelope(gb, SQUARE1, old, value); break;
  case GB_IO_NR22: write_envelope(gb, SQUARE2, old, value); break;
  case GB_IO_NR42: write_envelope(gb, NOISE, old, value); break;
  case GB_IO_NR13: apu.square[SQUARE1].period = (uint16_t)((apu.square[SQUARE1].period & 0x700) | value); break;
  case GB_IO_NR23: apu.square[SQUARE2].period = (uint16_t)((apu.square[SQUARE2].period & 0x700) | value); break;
  case GB_IO_NR14: write_square_high(gb, SQUARE1, value); break;
  case GB_IO_NR24: write_square_high(gb, SQUARE2, value); break;
  case GB_IO_NR30:
    apu.wave.dac_enable = (value & 0x80) ? 1 : 0;
    if(!apu.wave.dac_enable) channel_off(gb, WAVE);
    break;
  case GB_IO_NR31: apu.wave.length_counter = (uint16_t)(256 - value); break;
  case GB_IO_NR32: {
    static const uint8_t shifts[4] = {4, 0, 1, 2};
    apu.wave.volume_shift = shifts[(value >> 5) & 3];
    if(apu.channel_on[WAVE]) set_level(gb, WAVE, apu.wave.current_nibble >> apu.wave.volume_shift, 0);
    break;
  }
  case GB_IO_NR33: apu.wave.period = (uint16_t)((apu.wave.period & 0x700) | value); break;
  case GB_IO_NR34: write_wave_high(gb, value); break;
  case GB_IO_NR41: apu.noise.length_counter = (uint16_t)(64 - (value & 0x3F)); break;
  case GB_IO_NR43: {
    apu.noise.short_mode = (value & 8) ? 1 : 0;
    // NR43 at 0x53 gives a divisor of 6, 6 << 5 = 192 and a noise_period of 191. run_noise then
    // reloads 191 * 4 + 3 = 767 and steps every 768 units.
    uint32_t divisor = (value & 7) ? 2u * (value & 7) : 1u;
    gb->noise_period = (divisor << (value >> 4)) - 1;
    break;
  }
  case GB_IO_NR44: write_noise_high(gb, value); break;
  case GB_IO_NR50:
  case GB_IO_NR51:
    io[reg] = value;
    refresh_outputs(gb);
    break;
  case GB_IO_NR52:
    if(value & 0x80) {
      if(!apu.sound_enabled) power_on(gb);
      if(!cgb) {
        static const uint8_t length_regs[4] = {GB_IO_NR11, GB_IO_NR21, GB_IO_NR31, GB_IO_NR41};
        // power_on has cleared the length counters; replaying the stored registers brings back the
        // lengths written while the power was off.
        for(uint8_t length_reg : length_regs) GB_sound_write(gb, length_reg, io[length_reg]);
      }
    } else if(apu.sound_enabled) {
      power_off(gb);
    }
    break;
  default:
    break;
  }
  io[reg] = value;
}

// ---- output settings ----

void GB_sound_set_output_rate(GB_machine* gb, uint32_t rate) {
  GB_apu_output& out = gb->apu_output;
  out.sample_rate = rate;
  out.rate_in_clocks = 0;
  if(rate) {
    double clock = GB_clock_rate_of(gb);
    out.hp_filter_rate = pow(0.999958, clock / rate);
    // Ticks run at twice the clock rate. With a clock of 4194304 Hz and 48000 samples a second, a
    // sample takes 8388608 / 48000, about 174.8 ticks.
    out.ticks_per_sample = 2 * clock / rate;
  }
}

void GB_sound_set_clocks_per_sample(GB_machine* gb, double ticks) {
  GB_apu_output& out = gb->apu_output;
  if(ticks == 0) {
    out.sample_rate = 0;
    out.rate_in_clocks = 0;
    return;
  }
  out.ticks_per_sample = ticks;
  out.sample_rate = (uint32_t)(2.0 * GB_clock_rate_of(gb) / ticks);
  out.hp_filter_rate = pow(0.999958, ticks);
  // Keeps GB_sound_refresh_clocks_per_sample from replacing the given ticks with ones worked out
  // from the rounded sample rate.
  out.rate_in_clocks = 1;
}

void GB_sound_refresh_clocks_per_sample(GB_machine* gb) {
  GB_apu_output& out = gb->apu_output;
  if(out.rate_in_clocks || !out.sample_rate) return;
  out.ticks_per_sample = 2.0 * GB_clock_rate_of(gb) / out.sample_rate;
}

void GB_on_sample(GB_machine* gb, GB_sample_fn callback) { gb->apu_output.sample_callback = callback; }
void GB_sound_set_highpass(GB_machine* gb, uint32_t mode) { gb->apu_output.hp_filter_mode = mode; }

// The power is left off, as sound_enabled is cleared too. The output rate, filter and callback lie
// in apu_output and survive.
void GB_sound_reset_state(GB_machine* gb) {
  memset((void*)&gb->apu, 0, sizeof gb->apu);
  gb->apu.odd_cycle = 1;
  for(unsigned i = 0; i < 16; i++) GB_sound_wave_byte_loaded(gb, i, gb->io_bytes[GB_IO_WAVE + i]);
  gb->noise_period = 0;
}
