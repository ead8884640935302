#pragma once
// The audio unit: four channels, the frame sequencer, the registers and the
// stereo output with its high-pass filter.

void GB_sound_run(GB_machine* gb);
void GB_sound_frame_step(GB_machine* gb);
uint8_t GB_sound_read(GB_machine* gb, uint8_t reg);
void GB_sound_write(GB_machine* gb, uint8_t reg, uint8_t value);
void GB_sound_set_output_rate(GB_machine* gb, uint32_t rate);
void GB_sound_set_clocks_per_sample(GB_machine* gb, double ticks);
void GB_sound_refresh_clocks_per_sample(GB_machine* gb);
void GB_on_sample(GB_machine* gb, GB_sample_fn callback);
void GB_sound_set_highpass(GB_machine* gb, uint32_t mode);
void GB_sound_reset_state(GB_machine* gb);
bool GB_sound_dac_on(GB_machine* gb, unsigned channel);
// Wave RAM byte i (0-15) into the 32-nibble pattern.
void GB_sound_wave_byte_loaded(GB_machine* gb, unsigned index, uint8_t value);
