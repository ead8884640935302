// The recent list's location keys under Windows (here Wine): the names by
// which one file is reached give one key, other files other keys.

#include <gtest/gtest.h>

#include <frontend/presentation/recent-games.hpp>

#include <windows.h>

#include <fstream>
#include <string>

namespace {

using molv::string;

auto narrow(const std::wstring& wide) -> std::string {
  std::string text;
  for(wchar_t unit : wide) text += char(unit);  // the test's paths are ASCII
  return text;
}

// Where Wine keeps a Windows path on the host; empty outside Wine.
auto unixPath(const std::wstring& path) -> std::string {
  using Call = char* (*)(const wchar_t*);
  auto call = (Call)(void*)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  if(!call) return {};
  char* name = call(path.c_str());
  if(!name) return {};
  std::string text = name;
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

auto slashed(std::string path) -> std::string {
  for(auto& c : path) c = c == '\\' ? '/' : c;
  return path;
}

TEST(RecentLocationKeys, OneFileOneKey) {
  wchar_t temporary[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temporary);
  std::wstring folder = std::wstring(temporary) + L"tarquil-recent-keys-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  CreateDirectoryW((folder + L"\\Game.sfc").c_str(), nullptr);
  CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
  std::ofstream(narrow(folder) + "\\x.sfc") << "x";
  std::ofstream(narrow(folder) + "\\y.sfc") << "y";
  std::string windows = narrow(folder);  // C:\users\...\Temp\tarquil-recent-keys-N
  std::string forward = slashed(windows);
  std::string host = unixPath(folder);
  if(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) ASSERT_FALSE(host.empty());
  // Unix paths name the current drive's folders: Z: is the host's root.
  SetCurrentDirectoryW(L"Z:\\");

  struct Pair {
    std::string a, b;
    bool same;
  };
  std::vector<Pair> pairs = {
    {forward + "/x.sfc", windows + "\\x.sfc", true},
    {forward + "/x.sfc", forward + "/X.SFC", true},
    {forward + "/x.sfc", forward + "/sub/../x.sfc", true},
    {forward + "/Game.sfc/", windows + "\\game.sfc\\", true},
    {forward + "/x.sfc", forward + "/y.sfc", false},
    {forward + "/Game.sfc/", forward + "/x.sfc", false},
    {forward + "/missing.sfc", windows + "\\MISSING.sfc", true},
  };
  if(host.size()) {
    pairs.push_back({"Z:" + host + "/x.sfc", forward + "/x.sfc", true});
    pairs.push_back({host + "/x.sfc", "Z:\\" + slashed(host).substr(1) + "/x.sfc", true});
    pairs.push_back({host + "/x.sfc", forward + "/x.sfc", true});
    pairs.push_back({host + "/Game.sfc/", forward + "/Game.sfc/", true});
  }
  for(auto& pair : pairs) {
    SCOPED_TRACE(pair.a + " / " + pair.b);
    auto a = RecentGames::locationKey(pair.a.c_str()), b = RecentGames::locationKey(pair.b.c_str());
    EXPECT_EQ(a == b, pair.same) << a.data() << " / " << b.data();
    EXPECT_FALSE(a.find("\\")) << a.data();
  }
  EXPECT_TRUE(RecentGames::locationKey((forward + "/Game.sfc/").c_str()).endsWith("/"));

  // The same game opened as Z:\... and as /... is one entry.
  molv::Markup::Node document;
  RecentGames::add(document, ("Auto;Z:" + host + "/x.sfc").c_str(), RecentGames::locationKey);
  RecentGames::add(document, ("Auto;" + host + "/x.sfc").c_str(), RecentGames::locationKey);
  EXPECT_EQ(RecentGames::place(document, 2), "");
  RecentGames::prune(document, RecentGames::exists, RecentGames::locationKey);
  EXPECT_EQ(RecentGames::place(document, 1), ("Auto;" + host + "/x.sfc").c_str());
  EXPECT_EQ(RecentGames::entries(document).size(), 1u);

  // The command line stores "Auto;/...", the dialog ";Z:/...": one entry,
  // in the form last opened, and a list holding both loses the older.
  RecentGames::add(document, (";Z:" + host + "/x.sfc").c_str(), RecentGames::locationKey);
  EXPECT_EQ(RecentGames::place(document, 1), (";Z:" + host + "/x.sfc").c_str());
  EXPECT_EQ(RecentGames::place(document, 2), "");
  document = {};
  document("Game/Recent/1")->value = ("Auto;" + host + "/x.sfc").c_str();
  document("Game/Recent/2")->value = (";Z:" + host + "/x.sfc").c_str();
  RecentGames::prune(document, RecentGames::exists, RecentGames::locationKey);
  EXPECT_EQ(RecentGames::place(document, 1), ("Auto;" + host + "/x.sfc").c_str());
  EXPECT_EQ(RecentGames::place(document, 2), "");

  DeleteFileW((folder + L"\\x.sfc").c_str());
  DeleteFileW((folder + L"\\y.sfc").c_str());
  RemoveDirectoryW((folder + L"\\Game.sfc").c_str());
  RemoveDirectoryW((folder + L"\\sub").c_str());
  RemoveDirectoryW(folder.c_str());
}

}
