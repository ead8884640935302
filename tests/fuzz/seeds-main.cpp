// Writes every target's seeds into DIRECTORY/TARGET/seed-N.

#include <cstdio>
#include <string>

#include <filesystem>

#include "seeds.hpp"

// Builds the seeds of each named target in memory and writes them as numbered files, one folder to
// a target. A target without seeds, or a file that can't be opened or fully written, sets the exit
// status to 1 and the loop goes on.
int main(int argc, char** argv) {
  if(argc < 3) {
    fprintf(stderr, "usage: %s DIRECTORY TARGET...\n", argv[0]);
    return 2;
  }
  std::string root = argv[1];
  int status = 0;
  for(int n = 2; n < argc; n++) {
    std::string target = argv[n];
    auto list = Fuzz::seeds(target);
    if(list.empty()) {
      fprintf(stderr, "no seeds for %s\n", target.c_str());
      status = 1;
      continue;
    }
    auto folder = std::filesystem::path(root) / target;
    std::filesystem::create_directories(folder);
    for(size_t index = 0; index < list.size(); index++) {
      auto path = folder / ("seed-" + std::to_string(index));
      FILE* file = fopen(path.string().c_str(), "wb");
      if(!file) { status = 1; continue; }
      if(fwrite(list[index].data(), 1, list[index].size(), file) != list[index].size()) status = 1;
      // Closing flushes buffered bytes, so a full disk may show only here.
      if(fclose(file) != 0) status = 1;
    }
  }
  return status;
}
