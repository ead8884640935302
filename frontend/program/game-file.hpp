#pragma once

// What keeps a file or folder from being a game, found before the running
// game is closed for it: every check reads sizes and archive directories
// only, except for .7z archives, which have to be decoded to be known.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace GameFile {

enum class Problem : uint32_t {
  None,
  Unreadable,       // missing, or cannot be opened
  Empty,            // no bytes at all
  TooSmall,         // fewer bytes than the medium's smallest image
  TooLarge,         // more than any medium's image
  DamagedArchive,   // a .zip or .7z whose directory or data is broken
  NoGameInArchive,  // an archive without a game file
  NoGameInFolder,   // a folder without the files of a game folder
};

// No image of any medium is larger: copier header and firmware included.
constexpr uint64_t MaximumSize = 32ull << 20;

// Whether an archive entry's name has a game extension.
auto isGameName(const molv::string& name) -> bool;
// The lower-cased extension of a location's last part, with its dot; a
// game folder's trailing "/" is passed over.
auto extension(molv::string location) -> molv::string;
// A location's problem for a medium whose images have at least
// minimumSize bytes. Folders end in "/". A .7z is decoded to be checked;
// its game goes into *decoded when that is given, so that the load need
// not decode it again.
auto check(const molv::string& location, uint64_t minimumSize, molv::vector<uint8_t>* decoded = nullptr) -> Problem;
// The problem of an image of `size` bytes.
auto checkSize(uint64_t size, uint64_t minimumSize) -> Problem;
// Whether a location holds a Game Boy game: by its name, the name of an
// archive's game, or the logo in its header. A .7z is judged by *decoded,
// the image its check decoded.
auto isGameBoyGame(const molv::string& location, const molv::vector<uint8_t>* decoded = nullptr) -> bool;
// The translation key of a problem's message; its text takes the path
// where it holds "|".
auto messageKey(Problem problem) -> const char*;

}
