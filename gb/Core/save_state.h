#pragma once
// Save states: a header, eight length-prefixed sections that are byte images
// of the record's saved part, the Super Game Boy record for the models that
// have one, then cartridge RAM, work RAM and VRAM.
//
// A state loads only into the machine it fits (same VRAM and RAM sizes, no
// more cartridge RAM than the machine has, same console side); the machine
// keeps its own model and memory sizes. A refused state leaves the machine
// as it was.

size_t GB_state_size(GB_machine* gb);
void GB_state_to_bytes(GB_machine* gb, uint8_t* buffer);
// 0, or -1 when the bytes are short, damaged or from another machine.
int GB_state_from_bytes(GB_machine* gb, const uint8_t* buffer, size_t length);
// The compatibility test, logging the reason for a refusal.
bool GB_state_matches_machine(GB_machine* gb, const GB_machine* loaded);
// 0 or the system's error number; the reader gives 5 for short data and -1
// for a refused state.
int GB_state_to_file(GB_machine* gb, const char* path);
int GB_state_from_file(GB_machine* gb, const char* path);

// The saved sections in stream order: offset in the record and length.
typedef struct { size_t offset, length; } GB_state_section;
enum { GB_STATE_SECTIONS = 8 };
extern const GB_state_section GB_state_sections[GB_STATE_SECTIONS];
