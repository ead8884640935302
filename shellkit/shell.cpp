#include <shellkit/shell.hpp>

#include <vector>

#include <shellkit/text.hpp>

namespace shellkit {

auto shortcutSuffix(const std::map<std::string, bool>& shortcuts) -> std::string {
  std::vector<std::string> enabled;
  for(auto& [text, on] : shortcuts) {
    if(on) enabled.push_back(text);
  }
  if(enabled.empty()) return {};
  return "\t" + join(enabled, ", ");
}

auto openInShell(const std::string& target) -> void { openInShell(toUtf16(target)); }

}
