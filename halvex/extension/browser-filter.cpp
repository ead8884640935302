#include <halvex/extension/browser-filter.hpp>

namespace halvex::browser {

auto filterName(const molv::string& entry) -> molv::string {
  return entry.splitOnce("|")[0];
}

auto filterPatterns(const molv::string& entry) -> molv::vector<molv::string> {
  auto pieces = entry.splitOnce("|");
  return pieces[pieces.size() - 1].split(":");
}

auto matches(const molv::string& name, const molv::string& pattern) -> bool {
  // Iterative, with one backtrack point: the last "*" seen.
  const char* n = name.data();
  const char* nameEnd = n + name.size();
  const char* p = pattern.data();
  const char* patternEnd = p + pattern.size();
  const char* star = nullptr;
  const char* resume = nullptr;
  while(n < nameEnd) {
    if(p < patternEnd && *p == '*') {
      star = ++p;
      resume = n;
    } else if(p < patternEnd && (*p == '?' || *p == *n)) {
      p++;
      n++;
    } else if(star) {
      p = star;
      n = ++resume;
    } else {
      return false;
    }
  }
  while(p < patternEnd && *p == '*') p++;
  return p == patternEnd;
}

auto matchesAny(const molv::string& name, const molv::vector<molv::string>& patterns) -> bool {
  for(auto& pattern : patterns) if(matches(name, pattern)) return true;
  return false;
}

auto containsFolded(const molv::string& name, const molv::string& search) -> bool {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  if(search.size() > name.size()) return false;
  for(uint32_t start = 0; start + search.size() <= name.size(); start++) {
    uint32_t n = 0;
    while(n < search.size() && fold(name.data()[start + n]) == fold(search.data()[n])) n++;
    if(n == search.size()) return true;
  }
  return false;
}

}
