#include <superfamicom/cartridge/cartridge.hpp>

// Boards whose chips or slots this build does not emulate. Attaching one
// fails the load, naming the chip, so that no game runs against a half-built
// map; each chip's own attach and save replace the pair here. With no chip
// attached there is nothing of it to save, and an old save file stays as it is.

namespace SuperFamicom {

auto Cartridge::loadICD(Node) -> void { unsupported("Super Game Boy interface (ICD)"); }
auto Cartridge::saveGameBoy() -> void {}

}
