#pragma once

// The game image inside a ".7z" archive: the first file with a game
// extension (.sfc .smc .gb .gbc .bs .st), else the first non-empty file.
// Folders, anti-items and empty files are passed over.

#include <cstdint>
#include <string>
#include <vector>

#include <molv/string.hpp>
#include <molv/vector.hpp>

#include <shellkit/seven-zip/archive.hpp>

namespace shellkit {

// As for patches: a larger entry is no game image of any medium.
inline constexpr uint64_t archiveEntryLimit = 32 << 20;
// Candidates tried when an entry fails to decode.
inline constexpr uint32_t archiveCandidateLimit = 4;

// Empty on every failure; the file is not kept open afterwards.
auto extractFirstFileFrom7z(molv::string_view path) -> molv::vector<uint8_t>;
// The same, with the reason of a failure in `error`; `name`, when given,
// gets the name of the file extracted.
auto extractFirstFileFrom7z(molv::string_view path, std::string& error, std::string* name = nullptr)
  -> molv::vector<uint8_t>;
// From archive bytes in memory.
auto extractGameFrom7z(const uint8_t* data, uint64_t size, std::string& error, std::string* name = nullptr)
  -> std::vector<uint8_t>;
// The entries to try, in order.
auto chooseArchiveEntries(const std::vector<sevenzip::Entry>& entries) -> std::vector<uint64_t>;

}
