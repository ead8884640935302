// The rewind ring. Recording runs once per frame from the run loop; it
// allocates only the compressed frame it keeps (and, on the first frame, the
// ring and its work buffer).

#include "gb.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

enum { RUN_LIMIT = 0xFFFF };

// The work buffer holds one state, then the worst compressed form of one:
// a 2-byte count per run and runs as short as one byte, and a zero-length
// run after every run cut at the limit.
static size_t compressed_bound(size_t state_size) { return 3 * state_size + 16; }

static void put16(uint8_t* out, uint32_t value) {
  out[0] = (uint8_t)value;
  out[1] = (uint8_t)(value >> 8);
}

static size_t compress(const uint8_t* key, const uint8_t* state, size_t size, uint8_t* out) {
  size_t used = 2, count_at = 0, i = 0;
  uint32_t count = 0;
  bool equal = true;
  while(i < size) {
    bool same = key[i] == state[i];
    if(same == equal && count < RUN_LIMIT) {
      if(!equal) out[used++] = state[i];
      count++;
      i++;
      continue;
    }
    put16(out + count_at, count);
    count_at = used;
    used += 2;
    count = 0;
    equal = !equal;
  }
  put16(out + count_at, count);
  return used;
}

// False when the runs overrun the block or the state.
static bool expand(const uint8_t* key, const GB_history_delta* delta, size_t size, uint8_t* out) {
  size_t i = 0, at = 0;
  bool equal = true;
  while(i < size) {
    if(delta->size - at < 2) return false;
    size_t count = delta->bytes[at] | (size_t)delta->bytes[at + 1] << 8;
    at += 2;
    if(count > size - i) return false;
    if(equal) {
      memcpy(out + i, key + i, count);
    } else {
      if(count > delta->size - at) return false;
      memcpy(out + i, delta->bytes + at, count);
      at += count;
    }
    i += count;
    equal = !equal;
  }
  return true;
}

static void clear_sequence(GB_history_sequence* sequence) {
  free(sequence->base_state);
  sequence->base_state = nullptr;
  for(uint32_t n = 0; n < sequence->delta_used; n++) free(sequence->deltas[n].bytes);
  memset(sequence->deltas, 0, sizeof sequence->deltas);
  sequence->delta_used = 0;
}

void GB_history_release(GB_machine* gb) {
  if(gb->history_ring) {
    for(uint32_t n = 0; n < gb->history_length; n++) clear_sequence(&gb->history_ring[n]);
  }
  free(gb->history_ring);
  free(gb->history_scratch);
  gb->history_ring = nullptr;
  gb->history_scratch = nullptr;
  gb->history_state_size = 0;
  gb->history_position = 0;
}

void GB_history_codec_set(GB_machine* gb, const GB_state_codec* codec) {
  GB_history_release(gb);
  gb->history_codec = codec;
}

void GB_history_length_set(GB_machine* gb, double seconds) {
  GB_history_release(gb);
  gb->history_length = 0;
  if(!(seconds > 0)) return;  // also NaN
  // Frames at the DMG rate, whatever the model.
  double sequences = ceil(seconds * 4194304 / 70224 / (double)GB_HISTORY_FRAMES_PER_KEY);
  uint32_t most = GB_HISTORY_MAX_SEQUENCES;
  gb->history_length = sequences < most ? (uint32_t)sequences : most;
}

static bool allocate_ring(GB_machine* gb, size_t state_size) {
  gb->history_ring = (GB_history_sequence*)calloc(gb->history_length, sizeof(GB_history_sequence));
  gb->history_scratch = (uint8_t*)malloc(state_size + compressed_bound(state_size));
  gb->history_state_size = state_size;
  gb->history_position = 0;
  if(gb->history_ring && gb->history_scratch) return true;
  GB_history_release(gb);
  return false;
}

void GB_history_record(GB_machine* gb) {
  const GB_state_codec* codec = gb->history_codec;
  if(!gb->history_length || !codec) return;
  size_t size = codec->size(gb);
  // States of another size belong to another machine shape: start over.
  if(gb->history_ring && size != gb->history_state_size) GB_history_release(gb);
  if(!gb->history_ring && !allocate_ring(gb, size)) return;

  GB_history_sequence* sequence = &gb->history_ring[gb->history_position];
  if(sequence->delta_used == GB_HISTORY_FRAMES_PER_KEY) {
    gb->history_position = (gb->history_position + 1) % gb->history_length;
    sequence = &gb->history_ring[gb->history_position];
    clear_sequence(sequence);
  }
  if(!sequence->base_state) {
    sequence->base_state = (uint8_t*)malloc(size ? size : 1);
    if(sequence->base_state) codec->save(gb, sequence->base_state);
    return;
  }
  uint8_t* state = gb->history_scratch;
  uint8_t* packed = state + size;
  codec->save(gb, state);
  size_t length = compress(sequence->base_state, state, size, packed);
  uint8_t* kept = (uint8_t*)malloc(length);
  if(!kept) return;
  memcpy(kept, packed, length);
  sequence->deltas[sequence->delta_used++] = {kept, length};
}

static bool restore(GB_machine* gb, const uint8_t* state) {
  if(gb->history_codec->load(gb, state, gb->history_state_size) == 0) return true;
  // What is left was taken from the same machine and will not load either.
  GB_history_release(gb);
  GB_emit_log(gb, "Could not rewind: the recorded frame does not load into this machine.\n");
  return false;
}

bool GB_history_step_back(GB_machine* gb) {
  if(!gb->history_ring || !gb->history_codec) return false;
  GB_history_sequence* sequence = &gb->history_ring[gb->history_position];
  if(!sequence->base_state) return false;

  if(!sequence->delta_used) {
    uint8_t* key = sequence->base_state;
    sequence->base_state = nullptr;
    gb->history_position = (gb->history_position ? gb->history_position : gb->history_length) - 1;
    bool loaded = restore(gb, key);
    free(key);
    return loaded;
  }
  GB_history_delta delta = sequence->deltas[--sequence->delta_used];
  sequence->deltas[sequence->delta_used] = {nullptr, 0};
  bool expanded = expand(sequence->base_state, &delta, gb->history_state_size, gb->history_scratch);
  free(delta.bytes);
  if(!expanded) {
    GB_history_release(gb);
    GB_emit_log(gb, "Could not rewind: a recorded frame is damaged.\n");
    return false;
  }
  return restore(gb, gb->history_scratch);
}
