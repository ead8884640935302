#pragma once

// Headless::loadSuperFamicom: what the front end's cartridge loader does with
// a game file, without the dialogs, archives, patches and game databases:
// the image is read, a copier header dropped, the header analysed into a
// manifest, and the ROM split into the files that the core asks for by name.

#include <cstdint>

#include <frontend/program/game-records.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace Headless {

// Smallest image the loader takes: one LoROM bank.
constexpr uint32_t MinimumImageSize = 0x8000;

// Fills the record from the image (the bytes lose any copier header). False,
// with the record left empty, for an image under MinimumImageSize bytes.
auto loadSuperFamicom(GameRecords::SuperFamicomGame& record, molv::vector<uint8_t> image,
                      const molv::string& location) -> bool;

}
