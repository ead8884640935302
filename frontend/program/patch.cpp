#include <frontend/program/patch.hpp>

#include <molv/decode/zip.hpp>
#include <molv/file.hpp>

namespace Patch {

namespace {

auto lowered(molv::string text) -> molv::string { return text.lowercase(); }

// The first entry with the extension; the archive is closed on return.
auto fromArchive(const molv::string& location, const molv::string& extension) -> molv::vector<uint8_t> {
  molv::Decode::ZIP archive;
  if(!archive.open(location)) return {};
  for(auto& entry : archive.file) {
    if(lowered(entry.name).endsWith(extension)) return archive.extract(entry);  // later matches are not tried
  }
  return {};
}

}

auto find(const Storage::Folders& folders, const molv::string& location, const char* format) -> molv::vector<uint8_t> {
  molv::string extension{".", format};
  if(location.endsWith("/")) return molv::file::read(molv::string{location, "patch", extension});
  if(lowered(location).endsWith(".zip")) {
    if(auto patch = fromArchive(location, extension)) return patch;
  }
  return molv::file::read(Storage::path(folders, "Patches", location, extension));
}

}
