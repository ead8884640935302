/*
 * Finds the media record behind a viewer entry and prepares its location for display.
 */
#include <frontend/tools/manifest-media.hpp>

#include <molv/path.hpp>

namespace ManifestMedia {

auto at(const molv::vector<Record>& records, uint32_t position) -> molv::maybe<Record> {
  if(records.empty()) return {};
  // The cartridge is returned even when its location is empty.
  if(position == 0) return records[0];
  uint32_t present = 0;
  for(uint32_t n = 1; n < records.size(); n++) {
    if(records[n].location.size() == 0) continue;
    // With only the cartridge and Sufami Turbo B present, position 1 returns records[4].
    if(++present == position) return records[n];
  }
  return {};
}

auto isFolder(const molv::string& location) -> bool { return location.endsWith("/"); }

auto shownLocation(const molv::string& location) -> molv::string {
  molv::string shown = location;
  shown.removeSuffix("/", 1);
  return shown.size() ? molv::Path::shown(shown) : shown;
}

}
