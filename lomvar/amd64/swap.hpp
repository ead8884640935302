#pragma once

// The register exchange under lomvar_switch: saves the stack pointer and the
// non-volatile registers of the running thread into |previous|'s record,
// loads those of |next| and continues |next| where it was suspended (or at
// its entry function, the first time).

#include <lomvar/lomvar.hpp>

extern "C" auto lomvar_amd64_swap(lomvar_thread next, lomvar_thread previous) -> void;

// Where lomvar_crash goes, on a realigned stack: ends the process through the
// C runtime's failed assertion.
extern "C" [[noreturn]] void lomvar_amd64_crashed();
