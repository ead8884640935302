/*
 * Ranks the entries of a 7z archive and decodes them in turn until one succeeds. The path
 * overloads map the file and pass its bytes to the in-memory function, which does the work.
 * Failure gives an empty result with a reason in the error string; success leaves that string
 * empty.
 */
#include <shellkit/archive-entry.hpp>

#include <molv/file-map.hpp>

#include <shellkit/text.hpp>

namespace shellkit {

namespace {

auto hasGameExtension(const std::string& name) -> bool {
  auto dot = name.rfind('.');
  // A dot before the last slash belongs to a folder, so "v1.2/readme" has no extension.
  if(dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  auto extension = toLower(name.substr(dot));
  for(auto known : {".sfc", ".smc", ".gb", ".gbc", ".bs", ".st"}) {
    if(extension == known) return true;
  }
  return false;
}

}

auto chooseArchiveEntries(const std::vector<sevenzip::Entry>& entries) -> std::vector<uint64_t> {
  std::vector<uint64_t> games, others;
  for(uint64_t n = 0; n < entries.size(); n++) {
    auto& entry = entries[n];
    // Skipping empty files also lets an empty result stand for failure.
    if(entry.isDirectory || entry.isAnti || !entry.hasStream || entry.size == 0) continue;
    (hasGameExtension(entry.name) ? games : others).push_back(n);
  }
  games.insert(games.end(), others.begin(), others.end());
  // The limit applies to the joined list: two games leave room for two other files, and four or
  // more games leave none.
  if(games.size() > archiveCandidateLimit) games.resize(archiveCandidateLimit);
  return games;
}

auto extractGameFrom7z(const uint8_t* data, uint64_t size, std::string& error, std::string* name)
  -> std::vector<uint8_t> {
  std::vector<uint8_t> result;
  sevenzip::Archive archive;
  error = archive.open(data, size);
  if(!error.empty()) return result;
  auto candidates = chooseArchiveEntries(archive.entries());
  if(candidates.empty()) {
    error = "the archive holds no file";
    return result;
  }
  for(auto index : candidates) {
    // An entry of exactly 32 MiB passes. An oversized one still uses up one of the four tries, and
    // its message remains if no later candidate replaces it.
    if(archive.entries()[index].size > archiveEntryLimit) {
      error = "the archive's file is larger than 32 MiB";
      continue;
    }
    error = archive.extract(index, result);
    if(error.empty()) {
      if(name) *name = archive.entries()[index].name;
      return result;
    }
  }
  // Drops whatever a failed extraction may have left in the buffer.
  result.clear();
  return result;
}

auto extractFirstFileFrom7z(molv::string_view path, std::string& error, std::string* name) -> molv::vector<uint8_t> {
  molv::vector<uint8_t> result;
  molv::file_map file;
  if(!path.data() || !file.open(path)) {
    error = "the archive cannot be opened";
    return result;
  }
  auto bytes = extractGameFrom7z(file.data(), file.size(), error, name);
  file.close();
  result.reserve(bytes.size());
  for(auto byte : bytes) result.append(byte);
  return result;
}

auto extractFirstFileFrom7z(molv::string_view path) -> molv::vector<uint8_t> {
  std::string error;
  return extractFirstFileFrom7z(path, error);
}

}
