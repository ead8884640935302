/*
 * Writes the shared head, a bare board line and one Flash memory as large as the whole image.
 */
#include <frontend/program/heuristics-bs-memory.hpp>

#include <frontend/program/heuristics.hpp>

namespace ManifestHeuristics {

auto BSMemory::manifest() const -> molv::string {
  if(data.size() < MinimumSize) return {};
  auto text = slotHead(data, location);
  text.append("  board\n");
  text.append(Memory{"Flash", data.size(), "Program"}.text());
  return text;
}

}
