#pragma once

// molv::vector<molv::string>: the string list, with splitting, joining,
// lookup by text and case-free sorting on top of the plain vector.

#include <molv/string/string.hpp>
#include <molv/vector.hpp>

namespace molv {

template<>
struct vector<string> : vector_base<string> {
  using vector_base<string>::vector_base;
  using vector_base<string>::find;

  // Replaces the list by the segments of source between separators; at most
  // limit splits, the last segment holding the unsplit rest.
  auto split(const string_view& source, const string_view& separator, int32_t limit = string::Unlimited) -> vector&;
  // The elements in order with the separator's C text between neighbours.
  auto join(const string_view& separator) const -> string;
  // Index of the first element with exactly these bytes.
  auto find(const string_view& text) const -> maybe<uint32_t>;
  auto find(const string& text) const -> maybe<uint32_t> { return find(string_view{text}); }
  auto find(const char* text) const -> maybe<uint32_t> { return find(string_view{text}); }
  // Sorts with A-Z folded to a-z; stable.
  auto isort() -> void { sort(&string::compareFolded); }
};

}
