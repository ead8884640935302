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

// The patch file's bytes; a file there that cannot be read (a pipe, a
// device) is named in *unreadable.
auto fromFile(const molv::string& path, molv::string* unreadable) -> molv::vector<uint8_t> {
  molv::vector<uint8_t> bytes;
  auto problem = molv::file::read(path, bytes, 0x7fff'ffff);
  if(problem == molv::file::problem::unreadable && unreadable) *unreadable = path;
  return bytes;
}

}

auto find(const Storage::Folders& folders, const molv::string& location, const char* format,
          molv::string* unreadable) -> molv::vector<uint8_t> {
  molv::string extension{".", format};
  if(location.endsWith("/")) return fromFile(molv::string{location, "patch", extension}, unreadable);
  if(lowered(location).endsWith(".zip")) {
    if(auto patch = fromArchive(location, extension)) return patch;
  }
  return fromFile(Storage::path(folders, "Patches", location, extension), unreadable);
}

}
