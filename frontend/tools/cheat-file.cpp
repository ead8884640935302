#include <frontend/tools/cheat-file.hpp>

#include <cstdio>

#include <molv/file-buffer.hpp>
#include <molv/host.hpp>
#include <molv/markup/qel.hpp>

using molv::string;
using molv::vector;
using molv::Markup::Node;

namespace {

// The whole file; false when it exists but cannot be read through.
auto readAll(const string& path, string& text) -> bool {
  text.reset();
  if(!molv::host::isFile(path.data())) return !molv::host::isFolder(path.data());
  FILE* fp = molv::host::openFile(path.data(), "rb");
  if(!fp) return false;
  int64_t length = molv::host::fileLength(fp);
  bool ok = length >= 0 && length < int64_t(molv::file_buffer::MaximumSize);
  if(ok && length > 0) {
    text.resize(uint32_t(length));
    ok = std::fread(text.writableData(), 1, size_t(length), fp) == size_t(length);
  }
  std::fclose(fp);
  if(!ok) text.reset();
  return ok;
}

}

auto CheatFile::load(const string& path) -> vector<Cheat> {
  _path = path;
  _damaged = false;
  vector<Cheat> cheats;
  if(!path.size()) return cheats;
  string text;
  if(!readAll(path, text)) {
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
