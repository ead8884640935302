#pragma once
// A small JSON reader for the third-party processor suites, and a gzip file loader.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarquil::test {

struct Json {
  enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;                           // Array
  std::vector<std::pair<std::string, Json>> fields;  // Object, in file order

  bool isNull() const { return type == Type::Null; }
  // Object member by key; a shared null value when absent.
  const Json& operator[](std::string_view key) const;
  // Array element; a shared null value when out of range.
  const Json& operator[](size_t index) const;
  size_t size() const { return type == Type::Array ? items.size() : fields.size(); }
  int64_t integer() const { return (int64_t)number; }
  uint32_t u32() const { return (uint32_t)(int64_t)number; }
};

// Parses a whole document; nothing on malformed text (with the reason in *error when given).
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);

// Reads a file, inflating it (with our own inflate) when it is gzip-compressed;
// nothing when it cannot be read.
std::optional<std::string> readMaybeGzipFile(const std::string& path);

// The shared test-data folder (../shared/testdata from the project root).
std::string testdataPath(std::string_view relative);

}  // namespace tarquil::test
