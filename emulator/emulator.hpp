#pragma once

// The emulator's identity: what the windows show, and the version text that
// every save state carries and must match to be loaded.

#include <molv/string.hpp>

namespace Emulator {

inline const molv::string EmulatorName = "velkor";
inline const molv::string EmulatorVersion = "115+";
inline const molv::string EmulatorWebsite = "https://velkor.example/";
inline const molv::string GameBoyCoreName = "Pelvane";
// Bumped whenever the layout of a component's state changes.
inline const molv::string StateVersion = "115";

}
