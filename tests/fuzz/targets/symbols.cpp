// Symbol maps driven by any sequence of operations: inserts and lookups in
// four bank maps checked against a plain model, lookups by name, and bank
// maps destroyed or names cleared in any order. Each operation is 4 bytes
// (kind, bank, address low and high); an insert or name lookup then takes a
// length byte and that many name bytes.

#include "../target.hpp"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include <gb/Core/symbols.h>

namespace {
  struct Run {
    GB_symbol_map* maps[4] = {};
    std::map<uint16_t, std::string> model[4];
    GB_reversed_symbol_map reversed = {};
    std::map<std::string, std::pair<uint16_t, uint16_t>> latest;  // name: bank, address

    ~Run() {
      for(auto* map : maps) GB_symbols_destroy(map);
      GB_names_clear(&reversed);
    }

    auto insert(unsigned bank, uint16_t address, const std::string& name) -> void {
      if(!maps[bank]) maps[bank] = GB_symbols_create();
      const GB_symbol* symbol = GB_symbols_insert(maps[bank], address, name.c_str());
      bool fresh = model[bank].emplace(address, name).second;
      if(bool(symbol) != fresh) abort();
      if(!symbol) return;
      if(symbol->address != address || name != symbol->name) abort();
      GB_names_insert(&reversed, uint16_t(bank), symbol);
      latest[name] = {uint16_t(bank), address};
    }

    auto lookup(unsigned bank, uint16_t address) -> void {
      const GB_symbol* found = GB_symbols_lookup(maps[bank], address);
      auto& symbols = model[bank];
      auto at = symbols.lower_bound(address);
      const std::string* want = nullptr;
      if(at != symbols.end()) {
        if(at->first == address) want = &at->second;
        else if(at != symbols.begin()) want = &std::prev(at)->second;
      }
      if(bool(found) != bool(want)) abort();
      if(found && *want != found->name) abort();
    }

    auto lookupName(const std::string& name) -> void {
      const GB_named_symbol* found = GB_names_lookup(&reversed, name.c_str());
      auto at = latest.find(name);
      if(bool(found) != (at != latest.end())) abort();
      if(!found) return;
      if(name != found->name || found->bank != at->second.first || found->address != at->second.second) abort();
    }
  };
}

TARQUIL_FUZZ_TARGET("symbols") {
  Run run;
  size_t at = 0;
  while(size - at >= 4) {
    uint8_t kind = data[at] % 5;
    unsigned bank = data[at + 1] & 3;
    uint16_t address = uint16_t(data[at + 2] | data[at + 3] << 8);
    at += 4;
    std::string name;
    if(kind == 0 || kind == 2) {
      size_t length = at < size ? data[at++] : 0;
      if(length > size - at) length = size - at;
      name.assign((const char*)data + at, length);
      at += length;
      name = name.c_str();  // a name ends at its first zero
    }
    switch(kind) {
    case 0: run.insert(bank, address, name); break;
    case 1: run.lookup(bank, address); break;
    case 2: run.lookupName(name); break;
    case 3:
      GB_symbols_destroy(run.maps[bank]);
      run.maps[bank] = nullptr;
      run.model[bank].clear();
      break;
    case 4:
      GB_names_clear(&run.reversed);
      run.latest.clear();
      break;
    }
  }
}
