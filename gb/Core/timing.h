#pragma once
// Time: the one cycle advance that moves every component, the divider and
// timer, the serial port, real-time pacing and the cartridge clock.

// Advances the machine by cycles processor clocks.
void GB_tick(GB_machine* gb, uint8_t cycles);
void GB_div_write(GB_machine* gb);
void GB_timer_control_written(GB_machine* gb, uint8_t old_tac, uint8_t new_tac);

bool GB_serial_peer_take_bit(GB_machine* gb);
void GB_serial_peer_give_bit(GB_machine* gb, bool bit);
void GB_serial_detach(GB_machine* gb);

void GB_infrared_level_set(GB_machine* gb, bool on);
void GB_infrared_enqueue(GB_machine* gb, bool on, uint32_t delay);

void GB_pace_realtime(GB_machine* gb);
bool GB_turbo_skips_frame(GB_machine* gb);
void GB_cart_clock_advance(GB_machine* gb);
