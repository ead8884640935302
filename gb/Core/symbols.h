#pragma once
// Symbol maps for naming code addresses: per memory bank, symbols sorted by
// address, finding the one that covers an address; and a reversed map from
// names to bank and address in 1024 hashed buckets. The reversed entries
// share the names of the symbols they were made from, so they stay valid
// after the symbol map is destroyed.

#include <stddef.h>
#include <stdint.h>

typedef struct GB_symbol_name GB_symbol_name;  // a name with its count of users

typedef struct {
  const char* name;
  uint16_t address;
  GB_symbol_name* shared;
} GB_symbol;

typedef struct {
  GB_symbol* symbols;  // sorted by address, no address twice
  size_t count;
  size_t capacity;
} GB_symbol_map;

typedef struct GB_named_symbol {
  struct GB_named_symbol* next;  // in the bucket
  const char* name;
  uint16_t bank;
  uint16_t address;
  GB_symbol_name* shared;
} GB_named_symbol;

enum { GB_SYMBOL_BUCKETS = 1024 };

// Zero-filled is empty; GB_names_clear frees the entries.
typedef struct {
  GB_named_symbol* buckets[GB_SYMBOL_BUCKETS];
} GB_reversed_symbol_map;

GB_symbol_map* GB_symbols_create(void);
void GB_symbols_destroy(GB_symbol_map* map);
// The new symbol (valid until the map's next insert), or null when the
// address has a symbol already or there is no name.
const GB_symbol* GB_symbols_insert(GB_symbol_map* map, uint16_t address, const char* name);
// The symbol at the address, else the nearest one below it inside the map;
// null below the first symbol and above the last.
const GB_symbol* GB_symbols_lookup(const GB_symbol_map* map, uint16_t address);

unsigned GB_symbol_name_bucket(const char* name);
void GB_names_insert(GB_reversed_symbol_map* reversed, uint16_t bank, const GB_symbol* symbol);
// The entry added last with that name, or null.
const GB_named_symbol* GB_names_lookup(const GB_reversed_symbol_map* reversed, const char* name);
void GB_names_clear(GB_reversed_symbol_map* reversed);
