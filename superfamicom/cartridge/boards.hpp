#pragma once

// The built-in board database "boards.qel": every cartridge board layout by
// board id, served by the host as a file of the system folder (path id 0),
// where the cartridge's board lookup asks for it.

#include <string_view>

namespace SuperFamicom {

// The database text, built into the program from superfamicom/cartridge/boards.qel.
auto boardDatabase() -> std::string_view;

}
