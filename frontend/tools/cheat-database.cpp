/*
 * Finds the loaded game's entry in the text of the cheat database and turns it into a Game. read
 * fetches the text and messageKey names the message for a failed read; find then parses the text
 * and passes each code through convertCode.
 */
#include <frontend/tools/cheat-database.hpp>

#include <molv/markup/qel.hpp>

namespace CheatDatabaseLookup {

using molv::string;
using molv::vector;

auto read(const string& path, string& text) -> molv::file::problem {
  return molv::file::read(path, text, MaximumSize);
}

auto messageKey(molv::file::problem problem) -> const char* {
  switch(problem) {
  case molv::file::problem::tooLarge: return "Tools.CheatEditor.databaseTooLarge";
  case molv::file::problem::unreadable: return "Tools.CheatEditor.databaseUnreadable";
  // Covers both success and a missing file, neither of which is reported.
  default: return "";
  }
}

auto find(const string& database, const vector<string>& hashes) -> molv::maybe<Game> {
  string first = hashes.size() > 0 ? hashes[0] : string{"none"};
  string second = hashes.size() > 1 ? hashes[1] : string{"none"};
  auto document = molv::qel::unserialize(database, "");
  for(auto& cartridge : document->children) {
    if(cartridge->name != "cartridge") continue;
    string sha256 = cartridge["sha256"].text();
    if(sha256 != first && sha256 != second) continue;
    Game game;
    game.title = cartridge["name"].text();
    for(auto& cheat : cartridge->children) {
      if(cheat->name != "cheat") continue;
      game.cheats.append({cheat["description"].text(), convertCode(cheat["code"].text()), false});
    }
    // The first matching cartridge wins; later ones with the same hash are not looked at.
    return game;
  }
  return {};
}

auto convertCode(const string& code) -> string {
  string codes;
  auto pieces = code.split("+");
  for(uint32_t n = 0; n < pieces.size(); n++) {
    string piece = pieces[n];
    piece.strip();
    // Each call replaces one slash. The first slash is already "=" when the second call runs, so
    // that call meets the next one and makes it "?".
    piece.replace("/", "=", 1).replace("/", "?", 1);
    codes.append(n ? "+" : "", piece);
  }
  return codes;
}

}
