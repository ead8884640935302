// The joypad register: the host's keys per player, read through the select
// lines, or lines the Super Game Boy bridge computes itself.

#include "gb.h"

#include <stdio.h>
#include <stdlib.h>

// Turns host key states into the low four bits of the joypad register, where 0 means pressed. A
// key change recomputes the register at once from the two select bits and the current player's
// keys. Models with the no-SFC bit skip that path and take their lines ready-made from the bridge.
// Both paths can raise the joypad interrupt flag.
#define JOYPAD_CHECK(expression) \
  do { \
    if(!(expression)) { \
      fprintf(stderr, "gb/Core/joypad: assertion failed: %s\n", #expression); \
      abort(); \
    } \
  } while(0)

void GB_key_set(GB_machine* gb, unsigned index, bool pressed) { GB_key_set_for_player(gb, index, 0, pressed); }

void GB_key_set_for_player(GB_machine* gb, unsigned index, unsigned player, bool pressed) {
  JOYPAD_CHECK(index < GB_KEY_MAX);
  JOYPAD_CHECK(player < 4);
  gb->keys[player][index] = pressed;
  GB_joypad_refresh(gb);
}

void GB_joypad_refresh(GB_machine* gb) {
  if(gb->model & GB_MODEL_NO_SFC_BIT) return;
  uint8_t& joyp = gb->io_bytes[GB_IO_JOYP];
  uint8_t old = joyp & 0x0F;
  // The player count less one serves as a mask: with 2 players, an active player of 3 selects 3 &
  // 1 = 1.
  unsigned player = gb->sgb ? gb->sgb->active_player & (gb->sgb->players - 1u) & 3u : 0;
  const bool* keys = gb->keys[player];
  uint8_t lines = 0;
  switch((joyp >> 4) & 3) {
  case 3:
    lines = gb->sgb && gb->sgb->players > 1 ? (uint8_t)(0x0F - player) : 0x0F;
    break;
  case 2: {
    bool pressed[4] = {keys[0], keys[1], keys[2], keys[3]};
    // Opposite directions never reach the game together: right beats left and up beats down.
    if(pressed[GB_KEY_RIGHT]) pressed[GB_KEY_LEFT] = false;
    if(pressed[GB_KEY_UP]) pressed[GB_KEY_DOWN] = false;
    for(unsigned i = 0; i < 4; i++) lines |= (uint8_t)(!pressed[i] << i);
    break;
  }
  case 1:
    for(unsigned i = 0; i < 4; i++) lines |= (uint8_t)(!keys[i + 4] << i);
    break;
  case 0:
    for(unsigned i = 0; i < 4; i++) lines |= (uint8_t)(!(keys[i] || keys[i + 4]) << i);
    break;
  }
  if(lines != old) gb->io_bytes[GB_IO_IF] |= GB_INT_JOYPAD;
  joyp = (uint8_t)((joyp & 0x30) | lines | 0xC0);
}

void GB_joypad_from_icd(GB_machine* gb, uint8_t lines) {
  uint8_t& joyp = gb->io_bytes[GB_IO_JOYP];
  uint8_t old = joyp & 0x0F;
  joyp = (uint8_t)((joyp & 0xF0) | (lines & 0x0F) | 0xC0);
  // Only a line falling from 1 to 0 interrupts: 0x0F to 0x0E does, the reverse does not.
  if(old & ~lines & 0x0F) gb->io_bytes[GB_IO_IF] |= GB_INT_JOYPAD;
}
