// 7z archives in memory: opened, listed, every entry extracted (as far as
// a game image may lie into its solid block), then the game chosen as the
// loader chooses it.

#include "../target.hpp"

#include <cstdlib>

#include <shellkit/archive-entry.hpp>
#include <shellkit/seven-zip/archive.hpp>

TARQUIL_FUZZ_TARGET("seven-zip") {
  shellkit::sevenzip::Archive archive;
  if(!archive.open(data, size).empty()) return;
  std::vector<uint8_t> output;
  uint32_t extracted = 0;
  for(uint64_t n = 0; n < archive.entries().size() && extracted < 64; n++) {
    auto& entry = archive.entries()[n];
    if(entry.offset > shellkit::archiveEntryLimit || entry.size > shellkit::archiveEntryLimit) continue;
    extracted++;
    if(archive.extract(n, output).empty() && output.size() != (entry.hasStream ? entry.size : 0)) abort();
  }
  std::string error;
  auto game = shellkit::extractGameFrom7z(data, size, error);
  if(game.size() > shellkit::archiveEntryLimit) abort();
  if(game.empty() && error.empty()) abort();  // no game without a reason
}
