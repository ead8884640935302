#include <frontend/program/game-file.hpp>

#include <molv/decode/zip.hpp>
#include <molv/host.hpp>
#include <molv/location.hpp>
#include <shellkit/archive-entry.hpp>

#include <cstdio>
#include <cstring>

using molv::string;

namespace GameFile {

namespace {

// The length of a readable file; -1 when it cannot be opened.
auto fileSize(const string& path) -> int64_t {
  if(!molv::host::isFile(path.data())) return -1;
  FILE* fp = molv::host::openFile(path.data(), "rb");
  if(!fp) return -1;
  int64_t length = molv::host::fileLength(fp);
  std::fclose(fp);
  return length;
}

auto checkFolder(const string& location, uint64_t minimumSize) -> Problem {
  if(!molv::host::isFolder(location.data())) return Problem::Unreadable;
  // Every medium's folder holds its program as one of these.
  int64_t size = fileSize(string{location, "program.rom"});
  if(size < 0) size = fileSize(string{location, "program.flash"});
  if(size < 0) return Problem::NoGameInFolder;
  // The other parts of a folder game add to the program.
  return checkSize(uint64_t(size), size ? 1 : minimumSize);
}

auto checkZip(const string& location, uint64_t minimumSize) -> Problem {
  molv::Decode::ZIP archive;
  if(!archive.open(location)) return Problem::DamagedArchive;
  for(auto& entry : archive.file) {
    if(isGameName(entry.name)) return checkSize(entry.size, minimumSize);
  }
  return Problem::NoGameInArchive;
}

auto check7z(const string& location, uint64_t minimumSize, molv::vector<uint8_t>* decoded) -> Problem {
  std::string error, name;
  auto image = shellkit::extractFirstFileFrom7z(location, error, &name);
  if(image.size()) {
    auto problem = checkSize(image.size(), minimumSize);
    // Any file of a .7z may be its game, but one that is no game by its name
    // nor big enough for one leaves the archive without a game, as in a .zip.
    if(problem == Problem::TooSmall && !isGameName(string{name.c_str()})) return Problem::NoGameInArchive;
    if(problem == Problem::None && decoded) *decoded = std::move(image);
    return problem;
  }
  if(error == "the archive holds no file") return Problem::NoGameInArchive;
  if(error.find("larger than") != std::string::npos) return Problem::TooLarge;
  return Problem::DamagedArchive;
}

}

auto checkSize(uint64_t size, uint64_t minimumSize) -> Problem {
  if(size == 0) return Problem::Empty;
  if(size < minimumSize) return Problem::TooSmall;
  if(size > MaximumSize) return Problem::TooLarge;
  return Problem::None;
}

auto extension(string location) -> string {
  location.removeSuffix("/", 1);
  string name = molv::Location::file(location);
  int32_t last = -1;
  for(uint32_t n = 0; n < name.size(); n++) {
    if(name[n] == '.') last = int32_t(n);
  }
  if(last < 0) return {};
  string result = molv::slice(name, last);
  return result.lowercase();
}

auto isGameName(const string& name) -> bool {
  string suffix = extension(name);
  return suffix == ".sfc" || suffix == ".smc" || suffix == ".gb" || suffix == ".gbc" || suffix == ".bs" ||
         suffix == ".st";
}

auto check(const string& location, uint64_t minimumSize, molv::vector<uint8_t>* decoded) -> Problem {
  if(!location.size()) return Problem::Unreadable;
  if(location.endsWith("/")) return checkFolder(location, minimumSize);
  int64_t size = fileSize(location);
  if(size < 0) return Problem::Unreadable;
  // An archive's own size says nothing of the game inside.
  string suffix = extension(location);
  bool archive = suffix == ".zip" || suffix == ".7z";
  // Even stored without compression, a game's archive is barely larger
  // than the game.
  if(archive && uint64_t(size) > MaximumSize + (1 << 20)) return Problem::TooLarge;
  if(size > 0 && suffix == ".zip") return checkZip(location, minimumSize);
  if(size > 0 && suffix == ".7z") return check7z(location, minimumSize, decoded);
  return checkSize(uint64_t(size), minimumSize);
}

auto isGameBoyGame(const string& location, const molv::vector<uint8_t>* decoded) -> bool {
  string suffix = extension(location);
  if(suffix == ".gb" || suffix == ".gbc") return true;
  if(location.endsWith("/")) return false;
  if(suffix == ".zip") {
    molv::Decode::ZIP archive;
    if(!archive.open(location)) return false;
    for(auto& entry : archive.file) {
      if(isGameName(entry.name)) return isGameBoyGame(entry.name, nullptr);
    }
    return false;
  }
  // The boot code of every Game Boy model refuses a cartridge without the
  // logo, so its first 24 bytes mark the image whatever its name; a CGB
  // checks no more of it.
  static const uint8_t logo[24] = {0xce, 0xed, 0x66, 0x66, 0xcc, 0x0d, 0x00, 0x0b, 0x03, 0x73, 0x00, 0x83,
                                   0x00, 0x0c, 0x00, 0x0d, 0x00, 0x08, 0x11, 0x1f, 0x88, 0x89, 0x00, 0x0e};
  constexpr uint32_t at = 0x104;
  uint8_t header[sizeof(logo)] = {};
  if(decoded && decoded->size()) {
    if(decoded->size() < at + sizeof(logo)) return false;
    std::memcpy(header, decoded->data() + at, sizeof(logo));
  } else {
    if(suffix == ".7z") return false;
    FILE* fp = molv::host::openFile(location.data(), "rb");
    if(!fp) return false;
    bool read = molv::host::seekFile(fp, at) && std::fread(header, 1, sizeof(logo), fp) == sizeof(logo);
    std::fclose(fp);
    if(!read) return false;
  }
  return std::memcmp(header, logo, sizeof(logo)) == 0;
}

auto messageKey(Problem problem) -> const char* {
  switch(problem) {
  case Problem::None: return "";
  case Problem::Unreadable: return "Program.Open.Unreadable";
  case Problem::Empty: return "Program.Open.Empty";
  case Problem::TooSmall: return "Program.Open.TooSmall";
  case Problem::TooLarge: return "Program.Open.TooLarge";
  case Problem::DamagedArchive: return "Program.Open.DamagedArchive";
  case Problem::NoGameInArchive: return "Program.Open.NoGameInArchive";
  case Problem::NoGameInFolder: return "Program.Open.NoGameInFolder";
  }
  return "";
}

}
