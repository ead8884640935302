// Symbol maps and the reversed name map. Names are shared blocks counted by
// their users (the symbol and every reversed entry made from it), so neither
// map can be left holding a freed name.

#include "symbols.h"

#include <stdlib.h>
#include <string.h>

// Keeps symbols in an array ordered by address and searched by halving, and finds names again
// through hashed buckets of linked entries. GB_symbols_insert copies the caller's text into one
// block together with its count; GB_names_insert raises that count instead of copying. Destroying
// the one map and clearing the other each give back their own share, in either order. The count is
// a plain integer, so maps that share names must not be changed from two threads at once.
struct GB_symbol_name {
  uint32_t users;
  char text[];
};

static GB_symbol_name* name_copy(const char* text) {
  size_t length = strlen(text);
  GB_symbol_name* name = (GB_symbol_name*)malloc(sizeof(GB_symbol_name) + length + 1);
  if(!name) return nullptr;
  name->users = 1;
  memcpy(name->text, text, length + 1);
  return name;
}

static void name_release(GB_symbol_name* name) {
  if(name && --name->users == 0) free(name);
}

GB_symbol_map* GB_symbols_create(void) { return (GB_symbol_map*)calloc(1, sizeof(GB_symbol_map)); }

void GB_symbols_destroy(GB_symbol_map* map) {
  if(!map) return;
  for(size_t n = 0; n < map->count; n++) name_release(map->symbols[n].shared);
  free(map->symbols);
  free(map);
}

// The first position whose address is not below the given one.
static size_t position_of(const GB_symbol_map* map, uint16_t address) {
  size_t low = 0, high = map->count;
  // Everything before low is below the address and everything from high on is not. With 0x100,
  // 0x200 and 0x300, a search for 0x250 ends at 2; an empty map gives 0.
  while(low < high) {
    size_t middle = low + (high - low) / 2;
    if(map->symbols[middle].address < address) low = middle + 1;
    else high = middle;
  }
  return low;
}

const GB_symbol* GB_symbols_insert(GB_symbol_map* map, uint16_t address, const char* name) {
  if(!map || !name) return nullptr;
  size_t at = position_of(map, address);
  if(at < map->count && map->symbols[at].address == address) return nullptr;
  if(map->count == map->capacity) {
    size_t capacity = map->capacity ? map->capacity * 2 : 16;  // at most 65536: one per address
    // The result goes to a separate pointer because a failed realloc leaves the old array alive
    // and still owned by the map.
    GB_symbol* grown = (GB_symbol*)realloc(map->symbols, capacity * sizeof(GB_symbol));
    if(!grown) return nullptr;
    map->symbols = grown;
    map->capacity = capacity;
  }
  // The copy is made before anything shifts, so running out of memory leaves the symbols as they
  // were.
  GB_symbol_name* shared = name_copy(name);
  if(!shared) return nullptr;
  memmove(&map->symbols[at + 1], &map->symbols[at], (map->count - at) * sizeof(GB_symbol));
  map->symbols[at] = {shared->text, address, shared};
  map->count++;
  return &map->symbols[at];
}

const GB_symbol* GB_symbols_lookup(const GB_symbol_map* map, uint16_t address) {
  if(!map) return nullptr;
  size_t at = position_of(map, address);
  if(at >= map->count) return nullptr;
  if(map->symbols[at].address == address) return &map->symbols[at];
  // With symbols at 0x100 and 0x200, 0x180 finds the first one and 0x80 finds nothing.
  return at ? &map->symbols[at - 1] : nullptr;
}

unsigned GB_symbol_name_bucket(const char* name) {
  // Unsigned bytes keep the hash the same whether or not plain char is signed.
  const unsigned char* c = (const unsigned char*)name;
  if(!*c) return 0;
  uint32_t h = *c++;
  // When bit 9 is set, the shift moves it to bit 10, and 0x401 clears it there and brings it back
  // in at bit 0. "AB" gives 0x82 + 0x42 = 0xC4.
  for(; *c; c++) h = ((h & 0x200) ? (h << 1) ^ 0x401 : h << 1) + *c;
  return h & (GB_SYMBOL_BUCKETS - 1);
}

void GB_names_insert(GB_reversed_symbol_map* reversed, uint16_t bank, const GB_symbol* symbol) {
  if(!reversed || !symbol || !symbol->shared) return;
  GB_named_symbol* entry = (GB_named_symbol*)malloc(sizeof(GB_named_symbol));
  if(!entry) return;
  GB_named_symbol** head = &reversed->buckets[GB_symbol_name_bucket(symbol->name)];
  // The share is taken only once the entry exists, so a failed allocation leaves the count right.
  symbol->shared->users++;
  *entry = {*head, symbol->name, bank, symbol->address, symbol->shared};
  *head = entry;
}

const GB_named_symbol* GB_names_lookup(const GB_reversed_symbol_map* reversed, const char* name) {
  if(!reversed || !name) return nullptr;
  for(const GB_named_symbol* entry = reversed->buckets[GB_symbol_name_bucket(name)]; entry; entry = entry->next) {
    if(strcmp(entry->name, name) == 0) return entry;
  }
  return nullptr;
}

void GB_names_clear(GB_reversed_symbol_map* reversed) {
  if(!reversed) return;
  for(GB_named_symbol*& head : reversed->buckets) {
    while(head) {
      GB_named_symbol* next = head->next;
      // The name is released first because its pointer is stored in the entry about to be freed.
      name_release(head->shared);
      free(head);
      head = next;
    }
  }
}
