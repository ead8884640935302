#pragma once

// CRC-16/X-25 (also catalogued as CRC-16/IBM-SDLC): reflected 0x1021.

#include <molv/hash/crc.hpp>

namespace molv::Hash {

struct CRC16 final : ReflectedCRC<uint16_t, 0x8408> {};

}
