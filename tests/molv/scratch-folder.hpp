#pragma once

// A private folder under the system's temporary folder for tests that touch
// the disk, emptied and removed after each test. Files are made and checked
// through the standard library, independently of the code under test.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include <molv/string.hpp>

namespace tarquil::test {

class ScratchFolder : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device entropy;
    auto name = "tarquil-files-" + std::to_string(entropy()) + std::to_string(entropy());
    _root = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(_root);
    auto generic = _root.generic_u8string();
    _text.assign((const char*)generic.data(), generic.size());
    _text += "/";
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }

  // The scratch folder (ending in "/") or a path below it, UTF-8 with "/".
  auto at(std::string_view relative = {}) const -> molv::string {
    return molv::string{(_text + std::string(relative)).c_str()};
  }

  auto native(std::string_view relative) const -> std::filesystem::path {
    std::u8string text((const char8_t*)relative.data(), relative.size());
    return _root / std::filesystem::path(text);
  }

  auto put(std::string_view relative, const std::string& bytes) const -> void {
    std::ofstream stream(native(relative), std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), (std::streamsize)bytes.size());
  }

  auto contents(std::string_view relative) const -> std::string {
    std::ifstream stream(native(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
  }

  auto present(std::string_view relative) const -> bool {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(native(relative), ignored));
  }

  auto folder(std::string_view relative) const -> void {
    std::filesystem::create_directories(native(relative));
  }

  // Entries directly in the scratch folder, for checking that nothing was left behind.
  auto entries() const -> size_t {
    size_t count = 0;
    for(auto& entry : std::filesystem::directory_iterator(_root)) (void)entry, count++;
    return count;
  }

private:
  std::filesystem::path _root;
  std::string _text;
};

// Bytes that differ from page to page and within a page, so that a page
// loaded at the wrong offset shows.
inline auto pattern(size_t length) -> std::string {
  std::string bytes(length, 0);
  for(size_t n = 0; n < length; n++) bytes[n] = char((n * 7 + n / 4096 * 13 + 1) & 0xff);
  return bytes;
}

}
