#include <superfamicom/cartridge/cartridge.hpp>

// Boards whose chips or slots this build does not emulate. Attaching one
// fails the load, naming the chip, so that no game runs against a half-built
// map; each chip's own attach and save replace the pair here. With no chip
// attached there is nothing of it to save, and an old save file stays as it is.

namespace SuperFamicom {

auto Cartridge::loadMCC(Node) -> void { unsupported("Satellaview memory controller (MCC)"); }
auto Cartridge::loadBSMemory(Node) -> void { unsupported("BS Memory slot"); }
auto Cartridge::loadEpsonRTC(Node) -> void { unsupported("Epson real-time clock"); }
auto Cartridge::loadSPC7110(Node) -> void { unsupported("SPC7110"); }
auto Cartridge::loadRVX1() -> void { unsupported("RVX1 streaming chip"); }

auto Cartridge::saveMCC(Node) -> void {}
auto Cartridge::saveEpsonRTC(Node) -> void {}
auto Cartridge::saveSPC7110(Node) -> void {}
auto Cartridge::saveCartridgeBSMemory(Node) -> void {}

}
