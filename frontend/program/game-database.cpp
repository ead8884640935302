/*
 * Caches parsed database files by path, and reads a file again only when its stamp has changed.
 * find returns the document and reports the outcome through problem, which messageKey turns into a
 * message key. Oversized and unreadable files are remembered as well, while a missing one is
 * looked for at each call.
 */
#include <frontend/program/game-database.hpp>

#include <molv/file.hpp>
#include <molv/host.hpp>

namespace GameDatabase {

auto Cache::find(const molv::string& path, Problem& problem) -> molv::Markup::Node {
  molv::host::Stamp stamp;
  bool present = molv::host::stamp(path.data(), stamp);
  // The shift binds before the exclusive or. The stamp is taken before reading, so a later change
  // to the file shows at the next call.
  uint64_t now[3] = {stamp.size, uint64_t(stamp.modified), uint64_t(stamp.changed) ^ stamp.identity << 1};
  Entry* entry = nullptr;
  for(auto& known : _entries) {
    if(known.path == path) entry = &known;
  }
  if(!entry) {
    _entries.append(Entry{path});
    entry = &_entries.last();
  } else if(present && entry->problem != Problem::Missing && entry->stamp[0] == now[0] && entry->stamp[1] == now[1] &&
            entry->stamp[2] == now[2]) {
    problem = entry->problem;
    return entry->document;
  }
  // Cleared first, so that a failed read can't return the previous document.
  entry->document = {};
  entry->problem = Problem::Missing;
  for(uint32_t n = 0; n < 3; n++) entry->stamp[n] = now[n];
  if(present) {
    _reads++;
    molv::string text;
    switch(molv::file::read(path, text, MaximumSize)) {
    case molv::file::problem::none: entry->problem = Problem::None; break;
    case molv::file::problem::missing: entry->problem = Problem::Missing; break;
    case molv::file::problem::tooLarge: entry->problem = Problem::TooLarge; break;
    case molv::file::problem::unreadable: entry->problem = Problem::Unreadable; break;
    }
    if(entry->problem == Problem::None) entry->document = molv::qel::unserialize(text, "");
  }
  problem = entry->problem;
  return entry->document;
}

auto messageKey(Problem problem) -> const char* {
  switch(problem) {
  case Problem::TooLarge: return "Program.Database.TooLarge";
  case Problem::Unreadable: return "Program.Database.Unreadable";
  default: return "";
  }
}

}
