// Splitting and joining string lists.

#include <molv/string/list.hpp>
#include <molv/string/search.hpp>

namespace molv {

auto vector<string>::split(const string_view& source, const string_view& separatorView, int32_t limit) -> vector& {
  // Built aside and moved in at the end: source or separator may borrow the
  // text of an element of this very list.
  vector segments;
  // A limit of 0 or less, or an empty separator, gives an empty list, not the whole text as one
  // piece.
  if(limit > 0 && separatorView.size() > 0) {
    string separator{separatorView};
    uint32_t length = separator.size();
    uint32_t size = (uint32_t)source.size();
    const char* text = source.data();
    uint32_t base = 0, taken = 0;
    // The limit counts cuts, not pieces: "a,b,c" split at "," with limit 1 gives "a" and "b,c".
    for(uint32_t n = detail::findBytes(text, size, 0, separator.data(), length); n < size && taken < (uint32_t)limit;
        n = detail::findBytes(text, size, base, separator.data(), length)) {
      segments.append(slice(source, (int32_t)base, (int32_t)(n - base)));
      taken++;
      base = n + length;
    }
    // The rest after the last cut is added even when empty, so "a," gives "a" and ""; text without
    // the separator comes back as one piece.
    segments.append(slice(source, (int32_t)base));
  }
  *this = std::move(segments);
  return *this;
}

auto vector<string>::join(const string_view& separator) const -> string {
  string result;
  for(uint64_t n = 0; n < _size; n++) {
    result.append(_pool[n]);
    // Separators go only between elements, so an empty list gives empty text.
    if(n + 1 < _size) result.append(separator.data());
  }
  return result;
}

auto vector<string>::find(const string_view& text) const -> maybe<uint32_t> {
  for(uint64_t n = 0; n < _size; n++) {
    if(_pool[n] == text) return (uint32_t)n;
  }
  return nothing;
}

auto string::split(const string_view& separator, int32_t limit) const -> vector<string> {
  vector<string> list;
  list.split(*this, separator, limit);
  return list;
}

auto string::splitOnce(const string_view& separator) const -> vector<string> {
  return split(separator, 1);
}

}
