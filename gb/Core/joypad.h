#pragma once
// The joypad register: host key states per player, or lines set by the ICD.

void GB_key_set(GB_machine* gb, unsigned index, bool pressed);
void GB_key_set_for_player(GB_machine* gb, unsigned index, unsigned player, bool pressed);
void GB_joypad_refresh(GB_machine* gb);
void GB_joypad_from_icd(GB_machine* gb, uint8_t lines);
