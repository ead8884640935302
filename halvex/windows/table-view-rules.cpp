#include <halvex/windows/table-view-rules.hpp>

namespace halvex::tableview {

auto shareWidths(const molv::vector<int32_t>& widths, const molv::vector<bool>& expandable, int32_t available) -> molv::vector<int32_t> {
  int64_t total = 0;
  int32_t expanding = 0;
  for(uint64_t n = 0; n < widths.size(); n++) {
    total += widths[n];
    if(n < expandable.size() && expandable[n]) expanding++;
  }
  int64_t extra = expanding > 0 && total < available ? (available - total) / expanding : 0;
  molv::vector<int32_t> result;
  for(uint64_t n = 0; n < widths.size(); n++) {
    bool grows = n < expandable.size() && expandable[n];
    result.append(int32_t(widths[n] + (grows ? extra : 0)));
  }
  return result;
}

auto headerWidth(bool exists, bool icon, int32_t text, bool sorted) -> int32_t {
  if(!exists) return 12;
  return (icon ? 40 : 12) + text + (sorted ? 12 : 0);
}

auto cellWidth(bool exists, bool checkable, bool icon, int32_t text) -> int32_t {
  if(!exists) return 6;
  return 6 + (checkable ? 18 : 0) + (icon ? 18 : 0) + text;
}

auto textPlacement(Alignment alignment) -> Placement {
  if(!alignment) alignment = {0, 0.5};
  auto place = [](double value) {
    if(value < 0.333) return Place::Start;
    if(value > 0.666) return Place::End;
    return Place::Middle;
  };
  return {place(alignment.horizontal()), place(alignment.vertical())};
}

}
