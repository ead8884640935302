/*
 * Renders memory, oscillator and game head records as manifest text, with each line ended by a
 * line feed so that builders can append one node after another. The digest in the head covers the
 * image exactly as passed, so any byte dropped or patched beforehand changes it.
 */
#include <frontend/program/heuristics.hpp>

#include <molv/hash/sha256.hpp>
#include <molv/location.hpp>

namespace ManifestHeuristics {

auto Memory::text() const -> molv::string {
  molv::string text{"    memory\n"};
  text.append("      type: ", type, '\n');
  text.append("      size: 0x", molv::hex(size), '\n');
  text.append("      content: ", content, '\n');
  // An empty optional field leaves out its whole line, so the manifest never shows an attribute
  // without a value.
  if(manufacturer.size()) text.append("      manufacturer: ", manufacturer, '\n');
  if(architecture.size()) text.append("      architecture: ", architecture, '\n');
  if(identifier.size()) text.append("      identifier: ", identifier, '\n');
  if(isVolatile) text.append("      volatile\n");
  return text;
}

auto Oscillator::text() const -> molv::string {
  return molv::string{"    oscillator\n      frequency: ", frequency, '\n'};
}

auto slotHead(const molv::vector<uint8_t>& data, const molv::string& location) -> molv::string {
  auto name = molv::Location::prefix(location);
  molv::string text{"game\n"};
  text.append("  sha256: ", sha256(data), '\n');
  text.append("  label:  ", name, '\n');
  text.append("  name:   ", name, '\n');
  return text;
}

auto sha256(const molv::vector<uint8_t>& data) -> molv::string {
  molv::Hash::SHA256 hash;
  hash.input(data.data(), data.size());
  return hash.digest();
}

}
