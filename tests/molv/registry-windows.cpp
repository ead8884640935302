/*
 * Gives each test a small registry tree under the current user, has molv::registry::remove act on
 * a textual name, then inspects the tree with direct Windows calls, so the checks do not rest on
 * the code under test. Paths are derived from base, which SetUp fills before the helpers use it.
 */
#include <gtest/gtest.h>

#include <molv/registry.hpp>

#include <windows.h>

#include <string>

namespace {

// A key of its own under the current user, removed again at the end.
class Registry : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps two runs at the same time apart. The wide form goes to the Windows
    // calls, the narrow one into names for remove.
    base = L"Software\\tarquil-registry-test-" + std::to_wstring(GetCurrentProcessId());
    baseName = "Software\\tarquil-registry-test-" + std::to_string(GetCurrentProcessId());
    HKEY key;
    // Creating the deepest key also creates its missing parents, so the second call below finds
    // Sub already there and opens it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (base + L"\\Sub\\Deeper").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (base + L"\\Sub").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    DWORD value = 42;
    RegSetValueExW(key, L"Answer", 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    RegSetValueExW(key, L"Other", 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    RegCloseKey(key);
  }

  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
  }

  auto hasKey(const std::wstring& path) -> bool {
    HKEY key;
    if(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

  auto hasValue(const wchar_t* name) -> bool {
    return RegGetValueW(HKEY_CURRENT_USER, (base + L"\\Sub").c_str(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  }

  std::wstring base;
  std::string baseName;
};

TEST_F(Registry, RemovesOneValue) {
  molv::registry::remove(("HKCU\\" + baseName + "\\Sub\\Answer").c_str());
  EXPECT_FALSE(hasValue(L"Answer"));
  EXPECT_TRUE(hasValue(L"Other"));
  EXPECT_TRUE(hasKey(base + L"\\Sub"));
}

TEST_F(Registry, ANameEndingInABackslashRemovesTheKeyAndItsSubkeys) {
  molv::registry::remove(("HKCU\\" + baseName + "\\Sub\\").c_str());
  EXPECT_FALSE(hasKey(base + L"\\Sub"));
  EXPECT_TRUE(hasKey(base));
}

TEST_F(Registry, UnknownRootsAndBareRootsDoNothing) {
  // The second name differs from a working one only in its lower-case root, which pins the root as
  // case-sensitive.
  for(auto name : {"HKXX\\" + baseName + "\\Sub\\", "hkcu\\" + baseName + "\\Sub\\", std::string("HKCU\\"), std::string("HKCU"), std::string("")}) {
    molv::registry::remove(name.c_str());
  }
  EXPECT_TRUE(hasKey(base + L"\\Sub\\Deeper"));
  EXPECT_TRUE(hasValue(L"Answer"));
}

}
