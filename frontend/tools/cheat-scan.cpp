/*
 * Searches memory through the read callback, which must be set before a scan is stepped. start()
 * picks the candidates, either the addresses of the last matches or a whole range, and step()
 * tests them and collects hits in _found. These replace _matches when the scan ends, so the old
 * results stay readable while it runs. The static helpers turn text into numbers and matches into
 * table cells and codes.
 */
#include <frontend/tools/cheat-scan.hpp>

#include <molv/string/number.hpp>

using molv::string;

auto CheatScan::parseValue(const string& text, uint32_t size) -> uint32_t {
  string value = text;
  value.replace("0x", "$").replace("#", "");
  uint32_t result;
  // A minus sign gives the two's complement, which is cut to the size below: "-1" becomes
  // 0xffffffff and then 0xff for a byte.
  if(value.beginsWith("+")) result = uint32_t(molv::toNatural(molv::slice(value, 1)));
  else if(value.beginsWith("-")) result = 0u - uint32_t(molv::toNatural(molv::slice(value, 1)));
  else result = uint32_t(molv::toNatural(value));
  if(size == 0) return result & 0xff;
  if(size == 1) return result & 0xffff;
  return result & 0xffffff;
}

auto CheatScan::examined(uint32_t address, uint32_t region) -> bool {
  // Offsets $4000-$5fff of banks $00-$3f and $80-$bf are registers; below
  // them lie the work RAM mirror and more registers.
  if((address & 0x40e000) == 0x004000) return false;
  // The mask keeps bit 22 and the top two offset bits: 0x002100 gives 0 and is skipped, while
  // 0x008000 and 0x7e0000 pass.
  if((address & 0x40c000) == 0) return false;
  if(region == 0) return address >= 0x7e0000 && address <= 0x7fffff;
  return true;
}

auto CheatScan::compare(uint32_t mode, uint32_t value, uint32_t search) -> bool {
  switch(mode) {
  case 0: return value == search;
  case 1: return value != search;
  case 2: return value >= search;
  case 3: return value <= search;
  case 4: return value > search;
  case 5: return value < search;
  }
  return false;
}

auto CheatScan::readValue(uint32_t size, uint32_t address) -> uint32_t {
  uint32_t value = read(address & 0xffffff);
  if(size >= 1) value |= uint32_t(read((address + 1) & 0xffffff)) << 8;
  if(size >= 2) value |= uint32_t(read((address + 2) & 0xffffff)) << 16;
  return value;
}

auto CheatScan::start(uint32_t search, uint32_t size, uint32_t mode, uint32_t region) -> void {
  _search = search, _size = size, _mode = mode, _region = region;
  _found.reset();
  _found.reserve(Limit);
  // A scan that found nothing leaves no matches, so the next one starts over on the whole range.
  _narrowing = _matches.size() > 0;
  if(_narrowing) {
    _first = 0, _end = uint32_t(_matches.size());
  } else {
    // Work RAM alone starts at its first address; nothing below it passes.
    _first = region == 0 ? 0x7e0000 : 1;
    _end = region == 0 ? 0x800000 : 0x1000000;
  }
  _next = _first;
  _scanning = true;
}

auto CheatScan::step(uint32_t count) -> bool {
  if(!_scanning) return true;
  // Skipped addresses use up count too, which bounds the work of a step even where nothing is
  // read.
  for(; count && _next < _end && _found.size() < Limit; count--) {
    uint32_t address = _narrowing ? _matches[_next].address : _next;
    _next++;
    if(!examined(address, _region)) continue;
    uint32_t value = readValue(_size, address);
    if(compare(_mode, value, _search)) _found.append({address, value, _size, _mode, _region});
  }
  // Reaching Limit ends the scan as well; the addresses after that point are not examined.
  if(_next < _end && _found.size() < Limit) return false;
  _matches = std::move(_found);
  _found = {};
  _scanning = false;
  return true;
}

auto CheatScan::progress() const -> uint32_t {
  if(!_scanning || _end <= _first) return 100;
  // For work RAM with _next at 0x7f0000 this is 65536 * 100 / 131072 = 50.
  return uint32_t(uint64_t(_next - _first) * 100 / (_end - _first));
}

auto CheatScan::scan(uint32_t search, uint32_t size, uint32_t mode, uint32_t region) -> void {
  start(search, size, mode, region);
  while(!step()) {}
}

auto CheatScan::clear() -> void {
  _matches.reset();
  _found.reset();
  _scanning = false;
}

auto CheatScan::addressText(const Match& match) -> string {
  return {"0x", molv::hex(match.address, 6)};
}

auto CheatScan::valueText(const Match& match) -> string {
  int32_t digits = match.size == 0 ? 2 : match.size == 1 ? 4 : 6;
  return {"0x", molv::hex(match.data, digits), " (", match.data, ")"};
}

auto CheatScan::codes(const string& addressCell, const string& valueCell) -> string {
  string address = addressCell;
  address.removePrefix("0x");
  uint32_t base = uint32_t(molv::hexToNatural(address));
  string digits = valueCell;
  digits.removePrefix("0x");
  if(auto space = digits.find(" ")) digits = molv::slice(digits, 0, int32_t(*space));
  uint32_t bytes = digits.size() / 2;
  if(digits.size() % 2 || bytes < 1 || bytes > 3) return {};
  string codes;
  // For "0x7e0010" and "0x0105 (261)" the digits are "0105": n = 0 takes "05" and gives 7e0010=05,
  // n = 1 takes "01" and gives 7e0011=01.
  for(uint32_t n = 0; n < bytes; n++) {
    // The lowest byte is the last pair of digits.
    uint32_t at = (bytes - 1 - n) * 2;
    codes.append(n ? "\n" : "", molv::hex(base + n, 6), "=", molv::slice(digits, int32_t(at), 2));
  }
  return codes;
}
