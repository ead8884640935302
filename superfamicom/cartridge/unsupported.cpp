#include <superfamicom/cartridge/cartridge.hpp>

// Boards whose chips or slots this build does not emulate. Attaching one
// fails the load, naming the chip, so that no game runs against a half-built
// map; each chip's own attach and save replace the pair here. With no chip
// attached there is nothing of it to save, and an old save file stays as it is.

namespace SuperFamicom {

auto Cartridge::loadICD(Node) -> void { unsupported("Super Game Boy interface (ICD)"); }
auto Cartridge::loadMCC(Node) -> void { unsupported("Satellaview memory controller (MCC)"); }
auto Cartridge::loadBSMemory(Node) -> void { unsupported("BS Memory slot"); }
auto Cartridge::loadSufamiTurboA(Node) -> void { unsupported("Sufami Turbo slot A"); }
auto Cartridge::loadSufamiTurboB(Node) -> void { unsupported("Sufami Turbo slot B"); }
auto Cartridge::loadDIP(Node) -> void { unsupported("DIP switch register"); }
auto Cartridge::loadEvent(Node) -> void { unsupported("competition board chip (uPD78214)"); }
auto Cartridge::loadSA1(Node) -> void { unsupported("SA-1"); }
auto Cartridge::loadSuperFX(Node) -> void { unsupported("Super FX"); }
auto Cartridge::loaduPD7725(Node) -> void { unsupported("NEC DSP (uPD7725)"); }
auto Cartridge::loaduPD96050(Node) -> void { unsupported("NEC DSP (uPD96050)"); }
auto Cartridge::loadEpsonRTC(Node) -> void { unsupported("Epson real-time clock"); }
auto Cartridge::loadSharpRTC(Node) -> void { unsupported("Sharp real-time clock"); }
auto Cartridge::loadSPC7110(Node) -> void { unsupported("SPC7110"); }
auto Cartridge::loadSDD1(Node) -> void { unsupported("S-DD1"); }
auto Cartridge::loadOBC1(Node) -> void { unsupported("OBC1"); }
auto Cartridge::loadRVX1() -> void { unsupported("RVX1 streaming chip"); }

auto Cartridge::saveMCC(Node) -> void {}
auto Cartridge::saveSA1(Node) -> void {}
auto Cartridge::saveSuperFX(Node) -> void {}
auto Cartridge::saveuPD7725(Node) -> void {}
auto Cartridge::saveuPD96050(Node) -> void {}
auto Cartridge::saveEpsonRTC(Node) -> void {}
auto Cartridge::saveSharpRTC(Node) -> void {}
auto Cartridge::saveSPC7110(Node) -> void {}
auto Cartridge::saveOBC1(Node) -> void {}
auto Cartridge::saveGameBoy() -> void {}
auto Cartridge::saveCartridgeBSMemory(Node) -> void {}
auto Cartridge::saveCartridgeSufamiTurboA(Node) -> void {}
auto Cartridge::saveCartridgeSufamiTurboB(Node) -> void {}

}
