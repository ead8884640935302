#pragma once

// A small folder tree per test, under the test's own name, removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <molv/string.hpp>

#if defined(_WIN32)
#include <windows.h>
#endif

struct BrowserTree : ::testing::Test {
  BrowserTree() {
    auto info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::path(::testing::TempDir()) / (std::string("halvex-browser-") + info->test_suite_name() + "-" + info->name());
    clear();
    std::filesystem::create_directories(root);
  }
  ~BrowserTree() override { clear(); }
  // Read-only entries (a test's, or a failed run's) are made writable first.
  auto clear() -> void {
    std::error_code ignored;
    for(auto it = std::filesystem::recursive_directory_iterator(root, ignored); it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::all, ignored);
    }
    std::filesystem::remove_all(root, ignored);
  }
  auto file(const std::string& name, const std::string& content = "x") -> void {
    std::filesystem::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << content;
  }
  auto folder(const std::string& name) -> void { std::filesystem::create_directories(root / name); }
  // Windows hides by attribute; elsewhere the name's leading "." does it.
  auto hide(const std::string& name) -> void {
#if defined(_WIN32)
    SetFileAttributesW((root / name).wstring().c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
    (void)name;
#endif
  }
  auto has(const std::string& name) const -> bool { return std::filesystem::exists(std::filesystem::symlink_status(root / name)); }
  // The tree's folder as the browser writes folders: "/" separators, trailing "/".
  auto path(const std::string& below = "") const -> molv::string {
    auto text = (root / below).generic_string();
    if(text.back() != '/') text += '/';
    return molv::string(text.c_str());
  }
  // A path inside the tree, as the browser writes it.
  auto at(const std::string& name) const -> molv::string { return molv::string{path(), name.c_str()}; }
  auto read(const std::string& name) const -> std::string {
    std::ifstream in(root / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path root;
};
