#pragma once

// The list of recently opened games, kept as settings nodes
// "Game/Recent/1" (most recent) to "Game/Recent/25". An entry text joins
// one part per medium with "|"; a part is the load option, ";" and the
// location.

#include <molv/function.hpp>
#include <molv/markup.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace RecentGames {

constexpr uint32_t Places = 25;

// One menu entry: its label (the names of its media, and the first one's
// folder when another entry has the same names), its parts for the game
// queue, and whether the first medium is a game folder (it gets the folder
// picture).
struct Entry {
  molv::string label;
  molv::vector<molv::string> parts;
  bool folder = false;
};

// What a location is compared by: two locations of one file give the same
// key. Empty: the location itself.
using Key = molv::function<molv::string(const molv::string&)>;

// Place n's text, trimmed; empty for a missing node.
auto place(const molv::Markup::Node& document, uint32_t n) -> molv::string;
// Puts text at place 1, moving the places before its old place (or before
// the first empty one) down by one. The old place is the first whose
// entry has, by key, the same locations, whatever its options.
auto add(molv::Markup::Node& document, const molv::string& text, const Key& key = {}) -> void;
// Drops every entry with a location that no longer exists, and every later
// copy of an entry by key, and closes the gaps, so the survivors fill
// places 1..m.
auto prune(molv::Markup::Node& document, const molv::function<bool(const molv::string&)>& exists,
           const Key& key = {}) -> void;
// The host's key: the full path of the file the location names, with the
// host's drive and separator and, where the file system ignores case, in
// lower case.
auto locationKey(const molv::string& location) -> molv::string;
// Whether a recent location is still there: a file, or a game folder
// (ending in "/").
auto exists(const molv::string& location) -> bool;
// The entries in place order, for the menu.
auto entries(const molv::Markup::Node& document) -> molv::vector<Entry>;
// Empties all 25 places.
auto clear(molv::Markup::Node& document) -> void;
// The location of one part: after its first ";", or the whole part.
auto location(const molv::string& part) -> molv::string;
// The game queue for a list of dropped paths: the first, opened as "Auto".
auto droppedQueue(const molv::vector<molv::string>& paths) -> molv::vector<molv::string>;

}
