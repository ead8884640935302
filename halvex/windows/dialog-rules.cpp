#include <halvex/windows/dialog-rules.hpp>

namespace halvex::dialogs {

auto filterList(const molv::vector<molv::string>& filters) -> molv::string {
  molv::string list;
  for(auto& filter : filters) {
    auto parts = filter.splitOnce("|");
    if(parts.size() < 2) continue;
    // The system matches without regard to case: the case variants the
    // toolkit's own browser needs are listed once.
    molv::vector<molv::string> seen;
    molv::string patterns;
    for(auto& pattern : parts[1].split(":")) {
      auto folded = molv::string{pattern}.lowercase();
      bool listed = false;
      for(auto& other : seen) listed |= other == folded;
      if(listed) continue;
      seen.append(folded);
      if(patterns.size()) patterns.append(";");
      patterns.append(pattern);
    }
    auto name = parts[0].size() ? molv::string{parts[0], " (", patterns, ")"} : patterns;
    list.append(name, "\t", patterns, "\t");
  }
  return list;
}

auto filePath(molv::string path) -> molv::string { return path.replace("\\", "/"); }

auto folderPath(molv::string path) -> molv::string {
  if(!path.size()) return path;
  path.replace("\\", "/");
  if(!path.endsWith("/")) path.append("/");
  return path;
}

auto nativePath(molv::string path) -> molv::string { return path.replace("/", "\\"); }

auto response(uint32_t buttons, int answer) -> uint32_t {
  enum : uint32_t { Ok, Cancel, Yes, No };
  switch(answer) {
  case 1: return Ok;
  case 2: return Cancel;
  case 6: return Yes;
  case 7: return No;
  }
  static const uint32_t fallback[] = {Ok, Cancel, No, Cancel};
  return buttons < 4 ? fallback[buttons] : Ok;
}

}
