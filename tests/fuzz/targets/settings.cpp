// The settings file from outside: read, bound, clamped and saved back. A
// file that loads is written back in a form that loads to the same file.

#include "../scratch.hpp"
#include "../target.hpp"

#include <cstdlib>

#include <frontend/settings/settings.hpp>

TARQUIL_FUZZ_TARGET("settings") {
  if(size > (1 << 16)) return;
  static Fuzz::ScratchFile file(Settings::FileName);
  if(!file.write(data, size)) abort();
  Settings first;
  first.location = file.path.c_str();
  first.load();
  if(first.video.multiplier > Settings::MultiplierLimit) abort();
  auto saved = file.read();
  if(saved.empty()) abort();

  Settings second;
  second.location = file.path.c_str();
  second.load();
  if(second.takeMessage().key.size()) abort();
  if(file.read() != saved) abort();
  file.clear();
}
