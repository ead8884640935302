#pragma once
// The rewind ring: one state per frame, kept as the differences from the key
// state of its sequence (a key and up to 255 frames after it), in a ring of
// sequences sized in seconds. Off until a length is set; a cartridge load, a
// model change and the machine's release drop the history.

// How the ring takes and restores whole machine states: the save-state
// format's three calls. Without one the ring records nothing.
typedef struct GB_state_codec {
  size_t (*size)(GB_machine* gb);
  void (*save)(GB_machine* gb, uint8_t* buffer);
  int (*load)(GB_machine* gb, const uint8_t* buffer, size_t length);  // 0, or -1 leaving the machine unchanged
} GB_state_codec;

enum { GB_HISTORY_FRAMES_PER_KEY = 255, GB_HISTORY_MAX_SEQUENCES = 4096 };

// A compressed state: from the key's first byte, alternating u16 counts of
// equal bytes and of differing bytes, each differing count followed by those
// bytes, until the state's length is covered.
typedef struct {
  uint8_t* bytes;
  size_t size;
} GB_history_delta;

typedef struct GB_history_sequence {
  uint8_t* base_state;  // the key state; null while the sequence is empty
  GB_history_delta deltas[GB_HISTORY_FRAMES_PER_KEY];
  uint32_t delta_used;
} GB_history_sequence;

void GB_history_codec_set(GB_machine* gb, const GB_state_codec* codec);
// Drops the history; a positive length keeps about that many seconds of
// frames (at most GB_HISTORY_MAX_SEQUENCES sequences), anything else turns it off.
void GB_history_length_set(GB_machine* gb, double seconds);
void GB_history_record(GB_machine* gb);
// Restores the previous frame. False when there is none, or when it does not
// load (logged; the history is dropped, the machine keeps its state).
bool GB_history_step_back(GB_machine* gb);
void GB_history_release(GB_machine* gb);
