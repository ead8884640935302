/*
 * Lists the whole image as ROM, then the save RAM: a header byte of 4 gives 0x2000 bytes, and 0
 * gives no entry.
 */
#include <frontend/program/heuristics-sufami-turbo.hpp>

#include <frontend/program/heuristics.hpp>

namespace ManifestHeuristics {

auto SufamiTurbo::manifest() const -> molv::string {
  // This also keeps the header byte at 0x37 inside the data.
  if(data.size() < MinimumSize) return {};
  auto text = slotHead(data, location);
  text.append("  board\n");
  text.append(Memory{"ROM", data.size(), "Program"}.text());
  // The header's save RAM size, in 2 KiB units.
  if(uint32_t units = data[0x37]) text.append(Memory{"RAM", units * 0x800u, "Save"}.text());
  return text;
}

}
