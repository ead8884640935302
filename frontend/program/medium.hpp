#pragma once

// One medium the core asks for: its names, its file dialog, the smallest
// image it takes, the files of its game folders and its game databases.

#include <frontend/program/program.hpp>

struct Program::Medium {
  uint32_t id;
  const char* name;
  const char* type;
  const char* title;
  const char* filterName;
  const char* patterns;
  molv::string* recentFolder;
  const char* slot;           // " A", " B" or empty: added to the dialog title
  uint64_t minimumSize;
  bool dropHeader;
  const char* folderFiles[7];  // exact names, then patterns of files to append
  const char* databases[3];
};
