// The cycle advance that moves every component, the divider and timer, the
// serial port, real-time pacing and the MBC3 clock.

#include "gb.h"

#include <string.h>

// Carries emulated time forward and ties it to real time. GB_tick gives raw clocks to the divider
// and serial port, then converts them to units of constant length for sound, LCD and infrared.
// TIMA and the sound frame step have no counters of their own here but follow falling bits of the
// divider. Separately, pacing and turbo frame skipping share last_pace_time to compare against the
// wall clock, and the cartridge clock adds up the wall-clock seconds that have passed.
static const uint16_t timer_divider_bits[4] = {512, 8, 32, 128};

static void raise(GB_machine* gb, uint8_t interrupt) { gb->io_bytes[GB_IO_IF] |= interrupt; }

static void increment_tima(GB_machine* gb) {
  uint8_t& tima = gb->io_bytes[GB_IO_TIMA];
  if(++tima == 0) {
    // TMA is loaded at once, but the interrupt waits: phase 1 makes run_divider raise it on its
    // next step.
    tima = gb->io_bytes[GB_IO_TMA];
    gb->tima_reload_phase = 1;
  }
}

// Moves the divider to value; its falling edges clock the timer and the
// sound unit's frame sequencer.
static void set_divider(GB_machine* gb, uint16_t value) {
  uint16_t falling = gb->div_value & ~value;
  uint8_t tac = gb->io_bytes[GB_IO_TAC];
  // With TAC 5 the chosen bit is 8, which falls every 16 clocks, so TIMA counts once per 16.
  if((tac & 4) && (falling & timer_divider_bits[tac & 3])) increment_tima(gb);
  // The divider runs twice as fast in double speed, so the next higher bit keeps the frame step at
  // the same real rate. Sound is run up to this moment before the step changes it.
  if(falling & (gb->double_speed ? 0x2000 : 0x1000)) {
    GB_sound_run(gb);
    GB_sound_frame_step(gb);
  }
  gb->div_value = value;
}

// Spends n clocks of the divider's budget: false when it runs out, with the
// point to resume at stored.
static bool divider_wait(GB_machine* gb, int32_t n, int32_t resume) {
  gb->div_phase_ticks -= n;
  if(gb->div_phase_ticks <= 0) {
    gb->div_resume_point = resume;
    return false;
  }
  return true;
}

static void run_divider(GB_machine* gb, uint8_t cycles) {
  // The budget may end below zero, and that debt is paid by the next call. After a DIV write, 4
  // clocks pay 3 for the reset, the remaining 1 lets one step of 4 run, and -3 is carried over.
  gb->div_phase_ticks += cycles;
  if(gb->div_phase_ticks <= 0) return;
  switch(gb->div_resume_point) {
  case 3:
    set_divider(gb, 8);
    if(!divider_wait(gb, 3, 1)) return;
    break;
  case 0:
    set_divider(gb, 0);
    if(!divider_wait(gb, 3, 1)) return;
    break;
  default:
    break;
  }
  for(;;) {
    // Phase 2 is tested first, so it lasts one whole step after the interrupt before it returns to
    // 0.
    if(gb->tima_reload_phase == 2) {
      gb->tima_reload_phase = 0;
    } else if(gb->tima_reload_phase == 1) {
      raise(gb, GB_INT_TIMER);
      gb->tima_reload_phase = 2;
    }
    set_divider(gb, (uint16_t)(gb->div_value + 4));
    gb->apu.clock_ticks += gb->double_speed ? 4 : 8;
    if(!divider_wait(gb, 4, 2)) return;
  }
}

void GB_div_write(GB_machine* gb) {
  // The divider is not zeroed here. The next run_divider does it through set_divider, so bits that
  // fall because of the reset still clock the timer and sound.
  gb->div_resume_point = 0;
  gb->div_phase_ticks = 0;
}

void GB_timer_control_written(GB_machine* gb, uint8_t old_tac, uint8_t new_tac) {
  uint16_t old_bit = timer_divider_bits[old_tac & 3], new_bit = timer_divider_bits[new_tac & 3];
  // The timer sees the chosen bit only while enabled, so changing TAC can itself make a falling
  // edge. Going from 5 to 4 with the divider at 8 swaps a set bit for a clear one and counts once.
  if((old_tac & 4) && (gb->div_value & old_bit)) {
    if(!(new_tac & 4) || !(gb->div_value & new_bit)) increment_tima(gb);
  }
}

// ---- serial port ----

// One step of n clocks; true when the byte finished in it.
static bool serial_step(GB_machine* gb, uint16_t n) {
  uint16_t before = gb->serial_phase;
  gb->serial_phase = (uint16_t)(gb->serial_phase + n);
  // A bit is due when the phase bit equal to serial_bit_ticks toggles. This needs a power of two
  // and a step no longer than it: with 256, going from 250 to 260 triggers one.
  if(!((before ^ gb->serial_phase) & gb->serial_bit_ticks)) return false;
  bool ended = false;
  if(++gb->serial_bits_done == 8) {
    gb->io_bytes[GB_IO_SC] &= 0x7F;
    raise(gb, GB_INT_SERIAL);
    gb->serial_bit_ticks = 0;
    gb->serial_bits_done = 0;
    ended = true;
  }
  // With nothing connected, ones are shifted in, so a full transfer leaves 0xFF.
  bool in = gb->serial_in_callback ? gb->serial_in_callback(gb) : true;
  gb->io_bytes[GB_IO_SB] = (uint8_t)((gb->io_bytes[GB_IO_SB] << 1) | in);
  // After the shift, bit 7 is the next bit to send, and after the eighth there is none.
  if(!ended && gb->serial_out_callback) gb->serial_out_callback(gb, gb->io_bytes[GB_IO_SB] & 0x80);
  return ended;
}

static void run_serial(GB_machine* gb, uint8_t cycles) {
  if(!gb->serial_bit_ticks) {
    // The phase counts on between transfers, so the first bit of a new one may take less than a
    // full period.
    gb->serial_phase = (uint16_t)(gb->serial_phase + cycles);
    return;
  }
  uint32_t left = cycles;
  while(gb->serial_bit_ticks && left > gb->serial_bit_ticks) {
    uint16_t step = gb->serial_bit_ticks;
    left -= step;
    if(serial_step(gb, step)) {
      gb->serial_phase = (uint16_t)(gb->serial_phase + left);
      return;
    }
  }
  if(gb->serial_bit_ticks) serial_step(gb, (uint16_t)left);
  else gb->serial_phase = (uint16_t)(gb->serial_phase + left);
}

bool GB_serial_peer_take_bit(GB_machine* gb) {
  if(gb->io_bytes[GB_IO_SC] & 1) {
    if(gb->log_text_callback) GB_emit_log(gb, "Serial read request while using internal clock. \n");
    return true;
  }
  // The bit is only looked at here; GB_serial_peer_give_bit does the shift, so a peer must take
  // before it gives.
  return gb->io_bytes[GB_IO_SB] & 0x80;
}

void GB_serial_peer_give_bit(GB_machine* gb, bool bit) {
  if(gb->io_bytes[GB_IO_SC] & 1) {
    if(gb->log_text_callback) GB_emit_log(gb, "Serial write request while using internal clock. \n");
    return;
  }
  gb->io_bytes[GB_IO_SB] = (uint8_t)((gb->io_bytes[GB_IO_SB] << 1) | bit);
  if(++gb->serial_bits_done == 8) {
    raise(gb, GB_INT_SERIAL);
    gb->serial_bits_done = 0;
  }
}

void GB_serial_detach(GB_machine* gb) {
  gb->serial_in_callback = nullptr;
  gb->serial_out_callback = nullptr;
  memset(&gb->printer, 0, sizeof gb->printer);
}

// ---- infrared ----

void GB_infrared_level_set(GB_machine* gb, bool on) {
  gb->ir_level = on;
  gb->ticks_since_ir_input = 0;
  gb->ir_queue_length = 0;
}

void GB_infrared_enqueue(GB_machine* gb, bool on, uint32_t delay) {
  if(gb->ir_queue_length >= 256) {
    GB_emit_log(gb, "IR Queue is full\n");
    return;
  }
  gb->ir_queue[gb->ir_queue_length].state = on;
  gb->ir_queue[gb->ir_queue_length].delay = delay;
  gb->ir_queue_length++;
}

static void run_infrared(GB_machine* gb) {
  if(!gb->ir_queue_length || gb->ticks_since_ir_input < gb->ir_queue[0].delay) return;
  // The remainder counts toward the next entry: a delay of 100 reached at 130 leaves 30.
  gb->ticks_since_ir_input -= gb->ir_queue[0].delay;
  gb->ir_level = gb->ir_queue[0].state;
  gb->ir_queue_length--;
  for(uint32_t i = 0; i < gb->ir_queue_length; i++) gb->ir_queue[i] = gb->ir_queue[i + 1];
}

// ---- the cycle advance ----

void GB_tick(GB_machine* gb, uint8_t cycles) {
  gb->oam_dma_ticks = (int16_t)(gb->oam_dma_ticks + cycles);
  if(!gb->stopped) {
    run_divider(gb, cycles);
    run_serial(gb, cycles);
  }
  // Four clocks make 8 units at normal speed and 4 in double speed, so a unit always lasts the
  // same real time.
  uint32_t units = gb->double_speed ? cycles : cycles * 2u;
  gb->hdma_ticks = (int16_t)(gb->hdma_ticks + units);
  gb->apu_output.sample_ticks += units;
  gb->speed_alignment = (uint8_t)(gb->speed_alignment + units);
  gb->ticks_since_pace += units;
  gb->ticks_this_step += units;
  gb->ticks_since_ir_change += units;
  gb->ticks_since_ir_input += units;
  if(!gb->stopped) {
    GB_oam_dma_step(gb);
    GB_vram_dma_step(gb);
  }
  GB_sound_run(gb);
  GB_lcd_run(gb, units);
  run_infrared(gb);
}

// ---- real-time pacing ----

static uint64_t frame_nanoseconds(const GB_machine* gb) {
  return 70224ull * 1000000000ull / GB_clock_rate_of(gb);
}

void GB_pace_realtime(GB_machine* gb) {
  if(gb->turbo) {
    gb->ticks_since_pace = 0;
    return;
  }
  // 23408 units are a sixth of a frame, which is 70224 clocks or 140448 units. Below that, time
  // just collects.
  if(gb->ticks_since_pace < 23408) return;
  uint64_t target = gb->ticks_since_pace * 1000000000ull / 2 / GB_clock_rate_of(gb);
  uint64_t now = GB_wall_clock_nanoseconds();
  int64_t wait = (int64_t)(gb->last_pace_time + target - now);
  // When it is running late, or the wait would reach a whole frame, the schedule restarts from now
  // instead of trying to catch up.
  if(wait > 0 && (uint64_t)wait < frame_nanoseconds(gb)) {
    GB_sleep_nanoseconds((uint64_t)wait);
    // The planned time is added, not the time after waking, so inexact sleeps do not pile up.
    gb->last_pace_time += target;
  } else {
    gb->last_pace_time = now;
  }
  gb->ticks_since_pace = 0;
  if(gb->input_poll_hint_callback) gb->input_poll_hint_callback(gb);
}

bool GB_turbo_skips_frame(GB_machine* gb) {
  if(gb->turbo_never_skip) return false;
  uint64_t now = GB_wall_clock_nanoseconds();
  // Less than a frame of real time has passed since the last frame that was let through, so this
  // one is skipped.
  if(gb->last_pace_time + frame_nanoseconds(gb) >= now) return true;
  gb->last_pace_time = now;
  return false;
}

// ---- the MBC3 clock ----

// Adds seconds to the clock registers. Values a game set above their range
// count on without carry until they wrap at 255; once every register is in
// range the rest is added arithmetically.
static void clock_add(uint8_t* clock, uint64_t seconds) {
  while(seconds) {
    if(clock[0] < 60 && clock[1] < 60 && clock[2] < 24) {
      // From day 511, 23:59:50, adding 20 seconds totals 86410: the time becomes 00:00:10 and day
      // 512 wraps to 0 with bit 7 of the last register set. Nothing here clears that bit again.
      uint64_t total = clock[0] + 60ull * clock[1] + 3600ull * clock[2] + seconds;
      uint64_t rest = total % 86400;
      clock[0] = (uint8_t)(rest % 60);
      clock[1] = (uint8_t)(rest / 60 % 60);
      clock[2] = (uint8_t)(rest / 3600);
      uint64_t day = ((uint64_t)(clock[4] & 1) << 8 | clock[3]) + total / 86400;
      if(day >= 512) clock[4] |= 0x80;
      day &= 511;
      clock[3] = (uint8_t)day;
      clock[4] = (uint8_t)((clock[4] & ~1) | (day >> 8));
      return;
    }
    seconds--;
    if(clock[0]++ != 59) continue;
    clock[0] = 0;
    if(clock[1]++ != 59) continue;
    clock[1] = 0;
    if(clock[2]++ != 23) continue;
    clock[2] = 0;
    if(clock[3]++ != 255) continue;
    // Bit 0 is the ninth day bit, so it is tested before the flip: if it was set, the day count
    // passes 511.
    if(clock[4] & 1) clock[4] |= 0x80;
    clock[4] ^= 1;
  }
}

void GB_cart_clock_advance(GB_machine* gb) {
  uint64_t now = GB_wall_clock_seconds();
  if(gb->clock_live[4] & 0x40) {
    // A halted clock stays where it is: the time passed is not owed later.
    gb->clock_last_second = now;
    return;
  }
  // If the wall clock has not moved or was set back, nothing is added; the unsigned difference
  // below would otherwise become huge.
  if(gb->clock_last_second >= now) return;
  clock_add(gb->clock_live, now - gb->clock_last_second);
  gb->clock_last_second = now;
}
