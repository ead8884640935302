#pragma once

// Files for the program's Windows tests: the temporary folder with forward
// slashes, and whole files read and written in binary.

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace testfiles {

inline auto temporaryFolder() -> std::string {
  wchar_t path[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, path);
  std::string text;
  for(wchar_t* c = path; *c; c++) text += *c == L'\\' ? '/' : char(*c);
  return text;
}

inline auto readFile(const std::string& path) -> std::string {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline auto writeFile(const std::string& path, const std::string& bytes) -> void {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

}
