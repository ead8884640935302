#pragma once

// tarquil's own boot program for the sound CPU, the 64 bytes that the front
// end serves as the system file "ipl.rom". It speaks the console's upload
// protocol: the signature $AA $BB on ports 0-1, then blocks sent byte by
// byte and a jump, each step acknowledged on port 0. The source is
// ipl/ipl.asm; ipl.cpp is generated from it by ipl/assemble.py.

#include <cstdint>

namespace SuperFamicom {

extern const uint8_t IPLROM[64];

}
