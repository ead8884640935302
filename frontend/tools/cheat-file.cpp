/*
 * Turns a game's cheats into markup text on disk and back. load() comes first: it keeps the path
 * and notes whether the file could be read and parsed, and save() acts on both, leaving a damaged
 * file alone and doing nothing without a path. text() builds the same nodes that load() looks up,
 * so the two must change together.
 */
#include <frontend/tools/cheat-file.hpp>

#include <molv/file-buffer.hpp>
#include <molv/file.hpp>
#include <molv/host.hpp>
#include <molv/markup/qel.hpp>

using molv::string;
using molv::vector;
using molv::Markup::Node;

auto CheatFile::load(const string& path) -> vector<Cheat> {
  _path = path;
  _damaged = false;
  vector<Cheat> cheats;
  if(!path.size()) return cheats;
  // A file that is there but cannot be read is never written over.
  string text;
  auto problem = molv::file::read(path, text, molv::file_buffer::MaximumSize - 1);
  if(problem != molv::file::problem::none && problem != molv::file::problem::missing) {
    _damaged = true;
    return cheats;
  }
  Node document;
  try {
    molv::qel::parseDocument(document, text, " ");
  } catch(const char*) {
    _damaged = true;
    return cheats;
  }
  for(auto& node : document->children) {
    if(node->name != "cheat") continue;
    Cheat cheat;
    cheat.name = node["name"].text();
    cheat.code = node["code"].text();
    // An enabled cheat is written with an enable node that has no value, so what counts here is
    // that the node exists.
    cheat.enable = bool(node["enable"]);
    cheats.append(cheat);
  }
  return cheats;
}

auto CheatFile::text(const vector<Cheat>& cheats) -> string {
  string text;
  for(auto& cheat : cheats) {
    Node node;
    node->name = "cheat";
    node("name")->value = cheat.name;
    node("code")->value = cheat.code;
    if(cheat.enable) node("enable");
    text.append(molv::qel::serialize(node, " "), '\n');
  }
  return text;
}

auto CheatFile::save(const vector<Cheat>& cheats) -> bool {
  if(_damaged) return false;
  if(!_path.size()) return true;
  if(!cheats.size()) {
    // No cheats and no file means nothing to delete, which counts as success.
    if(!molv::host::isFile(_path.data())) return true;
    return molv::host::removeFile(_path.data());
  }
  string text = CheatFile::text(cheats);
  molv::file_buffer fp;
  if(!fp.open(_path, molv::file_mode::write)) return false;
  for(char byte : text) fp.write(uint8_t(byte));
  fp.flush();
  return fp.close();
}
