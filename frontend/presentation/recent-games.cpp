#include <frontend/presentation/recent-games.hpp>

#include <molv/directory.hpp>
#include <molv/file.hpp>
#include <molv/location.hpp>
#include <molv/path.hpp>

using molv::Markup::Node;
using molv::string;

namespace RecentGames {

namespace {

auto key(uint32_t n) -> string { return string{"Game/Recent/", n}; }

// One file is one entry however it was opened: the command line, a drop
// and the dialog store other options for it, so only locations count.
auto entryKey(const string& text, const Key& locationKey) -> string {
  if(!locationKey) return text;
  string result;
  for(auto& part : text.split("|")) result.append(locationKey(location(part)), "|");
  return result;
}

// A folder as the system writes it, without its last separator unless it
// is a root ("/", "C:\\").
auto shownFolder(const string& folder) -> string {
  string shown = molv::Path::shown(folder);
  bool root = shown.size() <= 1 || shown.endsWith(":/") || shown.endsWith(":\\");
  if(!root && (shown.endsWith("/") || shown.endsWith("\\"))) shown.resize(shown.size() - 1);
  return shown;
}

}

auto place(const Node& document, uint32_t n) -> string {
  return document[key(n)].text();
}

auto location(const string& part) -> string {
  if(auto split = part.find(";")) return molv::slice(part, int32_t(*split + 1));
  return part;
}

auto add(Node& document, const string& text, const Key& locationKey) -> void {
  string wanted = entryKey(text, locationKey);
  uint32_t k = 1;
  while(k <= Places) {
    string current = place(document, k);
    if(current.size() == 0 || current == text || entryKey(current, locationKey) == wanted) break;
    k++;
  }
  for(uint32_t i = k; i >= 2; i--) {
    if(i <= Places) document(key(i))->value = place(document, i - 1);
  }
  document(key(1))->value = text;
}

auto prune(Node& document, const molv::function<bool(const string&)>& exists, const Key& locationKey) -> void {
  // Survivors are rewritten to places 1..m in their order, so an entry that
  // stood after a gap is kept rather than lost.
  molv::vector<string> kept, keys;
  for(uint32_t n = 1; n <= Places; n++) {
    string text = place(document, n);
    if(text.size() == 0) continue;
    bool present = true;
    for(auto& part : text.split("|")) present = present && exists(location(part));
    if(!present) continue;
    string same = entryKey(text, locationKey);
    bool copy = false;
    for(auto& earlier : keys) copy = copy || earlier == same;
    if(copy) continue;
    kept.append(text);
    keys.append(same);
  }
  for(uint32_t n = 1; n <= Places; n++) {
    string value = n <= kept.size() ? kept[n - 1] : string{};
    if(auto node = document[key(n)]) node->value = value;
    else if(value.size()) document(key(n))->value = value;
  }
}

auto exists(const string& location) -> bool {
  if(location.endsWith("/")) return molv::directory::exists(location);
  return molv::file::exists(location);
}

auto entries(const Node& document) -> molv::vector<Entry> {
  molv::vector<Entry> result;
  for(uint32_t n = 1; n <= Places; n++) {
    string text = place(document, n);
    if(text.size() == 0) continue;
    Entry entry;
    entry.parts = text.split("|");
    for(auto& part : entry.parts) entry.label.append(molv::Location::prefix(location(part)), " + ");
    entry.label.removeSuffix(" + ", 1);
    entry.folder = entry.parts.first().endsWith("/");
    result.append(std::move(entry));
  }
  // Entries of the same names are told apart by where the first one lives.
  molv::vector<string> labels;
  for(auto& entry : result) labels.append(entry.label);
  for(uint32_t n = 0; n < result.size(); n++) {
    uint32_t same = 0;
    for(auto& label : labels) same += label == labels[n];
    if(same < 2) continue;
    result[n].label.append(" (", shownFolder(molv::Location::parent(location(result[n].parts.first()))), ")");
  }
  return result;
}

auto clear(Node& document) -> void {
  for(uint32_t n = 1; n <= Places; n++) document(key(n))->value.reset();
}

auto droppedQueue(const molv::vector<string>& paths) -> molv::vector<string> {
  molv::vector<string> queue;
  if(paths.size()) queue.append(string{"Auto;", paths.first()});
  return queue;
}

}
