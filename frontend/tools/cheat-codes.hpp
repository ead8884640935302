#pragma once

// The cheat code forms a player may type: Game Genie, Pro Action Replay and
// GameShark codes are rewritten into the plain forms the core decodes
// ("aaaaaa=dd", "aaaaaa=cc?dd"; Game Boy "aaaa=dd", "aaaa=cc?dd"). Codes
// arrive trimmed and lower-cased; a hex digit is 0-9 or a-f only.

#include <molv/string.hpp>

namespace CheatCodes {

// True when code has an accepted form; a device form is rewritten in place.
// On false the text may already be shortened and must not be used.
auto normalizeSuperFamicomCode(molv::string& code) -> bool;
auto normalizeGameBoyCode(molv::string& code) -> bool;

// The code field as typed: letters lower-cased, "+" and line breaks between
// codes, each code trimmed and normalised for the medium, then joined with
// "+" into codes. False (codes untouched) when any code is refused.
auto normalizeField(const molv::string& field, bool gameBoy, molv::string& codes) -> bool;

// The accepted forms, appended to the refusal message.
extern const char* const SuperFamicomForms;
extern const char* const GameBoyForms;

}
