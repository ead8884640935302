#pragma once

// CRC-32 of ISO 3309 / ITU-T V.42, as ZIP and PNG use it.

#include <molv/hash/crc.hpp>

namespace molv::Hash {

struct CRC32 final : ReflectedCRC<uint32_t, 0xedb88320> {};

}
