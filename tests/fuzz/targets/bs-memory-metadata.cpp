// A BS Memory pack's metadata file from outside: the pack loads with it,
// runs a frame and writes its records back.

#include "../satellaview.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("bs-memory-metadata") {
  if(!Fuzz::Satellaview::boot(data, size)) abort();
  Fuzz::Console::instance().emulator.run();
  Fuzz::Console::instance().emulator.unload();
}
