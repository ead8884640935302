#include <frontend/presentation/window-size.hpp>

#include <molv/sort.hpp>

using molv::string;

namespace WindowSize {

auto multiplierCount(uint32_t tallest) -> uint32_t {
  return tallest < 240 ? 1 : tallest / 240;
}

auto multiplierLabel(uint32_t multiplier) -> string {
  return string{multiplier, "x (", 240 * multiplier, "p)"};
}

auto minimum(bool aspectCorrection, bool overscan, uint32_t statusHeight) -> Size {
  return {aspectCorrection ? 299u : 256u, (overscan ? 240u : 224u) + statusHeight};
}

auto window(bool aspectCorrection, bool overscan, uint32_t statusHeight, uint32_t multiplier) -> Size {
  uint32_t m = multiplier ? multiplier : 1;
  auto base = minimum(aspectCorrection, overscan, 0);
  return {base.width * m, base.height * m + statusHeight};
}

}

namespace ShaderList {

auto entries(const molv::vector<string>& folders) -> molv::vector<string> {
  molv::vector<string> names;
  for(auto& folder : folders) {
    if(folder.match("*.shader")) names.append(folder);
  }
  names.sort([](const string& a, const string& b) { return a < b; });
  for(auto& name : names) name.append("/");
  return names;
}

auto label(const string& entry) -> string {
  string text = entry;
  text.removeSuffix(".shader/", 1);
  return text;
}

auto selection(const string& setting, const string& location, const molv::vector<string>& entries) -> uint32_t {
  if(setting == "None") return 0;
  if(setting == "Blur") return 1;
  for(uint32_t n = 0; n < entries.size(); n++) {
    if(string{location, label(entries[n]), ".shader/"} == setting) return 2 + n;
  }
  return 0;
}

}
