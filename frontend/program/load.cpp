/*
 * Brings a game from a file, archive, folder or queue entry into its record. A load picks the
 * medium's row, settles option and location, checks the game, then reads, trims and patches the
 * image before hashing it. The digest is looked up in the databases; a match replaces a manifest
 * found beside the game, and one is built from the image when neither exists. Super Famicom images
 * are finally cut into program, data, expansion and firmware, while slot media keep theirs whole.
 */
#include <frontend/program/program.hpp>

#include <cstring>

#include <frontend/program/game-database.hpp>
#include <frontend/program/game-file.hpp>
#include <frontend/program/medium.hpp>
#include <frontend/program/hacks.hpp>
#include <frontend/program/heuristics-bs-memory.hpp>
#include <frontend/program/heuristics-game-boy.hpp>
#include <frontend/program/heuristics-sufami-turbo.hpp>
#include <frontend/program/heuristics-super-famicom.hpp>
#include <frontend/program/patch-bps.hpp>
#include <frontend/program/patch-ips.hpp>
#include <frontend/program/patch.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/decode/zip.hpp>
#include <molv/directory.hpp>
#include <molv/file.hpp>
#include <molv/hash/sha256.hpp>
#include <molv/location.hpp>
#include <molv/markup.hpp>
#include <shellkit/archive-entry.hpp>

using molv::string;
using Bytes = molv::vector<uint8_t>;

namespace {

auto append(Bytes& image, const Bytes& bytes) -> void {
  image.append(bytes);
}

// Hashes the bytes as they are now, so callers must finish trimming and patching first for the
// digest to match a database entry.
auto sha256(const Bytes& image) -> string {
  molv::Hash::SHA256 hash;
  hash.input(image.data(), image.size());
  return hash.digest();
}

}

// The extension alone decides how the file is read. An archive that cannot be opened, or a ZIP
// without a game name in it, gives an empty image, which the minimum size test in readMedium then
// turns down.
auto Program::readGameFile(const string& location) -> Bytes {
  string extension = GameFile::extension(location);
  if(extension == ".zip") {
    molv::Decode::ZIP archive;
    if(!archive.open(location)) return {};
    for(auto& entry : archive.file) {
      // The first entry with a game name wins; later ones are not looked at.
      if(GameFile::isGameName(entry.name)) return archive.extract(entry);
    }
    return {};
  }
  if(extension == ".7z") {
    // Decoded once, by the check before the load.
    for(uint32_t n = 0; n < _checked.size(); n++) {
      if(_checked[n].location != location) continue;
      // The decoded image is moved out and its entry removed, so it serves one load. A further
      // load of the same location decodes the archive again unless a new check has stored it.
      auto image = std::move(_checked[n].image);
      _checked.remove(n);
      return image;
    }
    return shellkit::extractFirstFileFrom7z(location);
  }
  return molv::file::read(location);
}

auto Program::readMedium(const Medium& medium, GameRecords::Game& record, const string& location, Bytes& image,
                         string& manifest) -> bool {
  // The folder branch below appends to the image, so leftovers from the caller would end up in
  // front of the game.
  image.reset();
  // A manifest that is there but cannot be read is passed over, and said.
  auto readManifest = [&](const string& path) {
    auto problem = molv::file::read(path, manifest, string::MaximumSize);
    if(problem == molv::file::problem::unreadable || problem == molv::file::problem::tooLarge) reportUnreadable(path);
  };
  if(location.endsWith("/")) {
    readManifest(string{location, "manifest.qel"});
    // Files are joined in the order of the medium's list, which ends at the first null. For Super
    // Famicom that order puts program, data and expansion before firmware, matching the order in
    // which loadSuperFamicom cuts them apart.
    for(auto name : medium.folderFiles) {
      if(!name) break;
      if(string{name}.find("*")) {
        for(auto& file : molv::directory::sortedFiles(location, name)) append(image, molv::file::read(string{location, file}));
      } else {
        append(image, molv::file::read(string{location, name}));
      }
    }
  } else {
    readManifest(string{molv::Location::notsuffix(location), ".qel"});
    image = readGameFile(location);
  }
  // Tested before trimming and patching, so a file that is too short never leads to a patch
  // prompt.
  if(image.size() < medium.minimumSize) return false;
  // A remainder of 0x200 over whole 0x8000 blocks marks a copier header: 0x8200 & 0x7fff is 0x200,
  // leaving 0x8000 bytes. As the size was at least 0x8000 already, the trimmed image still meets
  // the minimum. It has to go before patching, which works on offsets in the image.
  if(medium.dropHeader && (image.size() & 0x7fff) == 0x200) image.removeLeft(0x200);
  if(!medium.dropHeader || !record.patched) {
    // BPS is tried only when no IPS patch was applied, so the two are never stacked.
    bool applied = patchIPS(image, location, medium.minimumSize) || patchBPS(image, location, medium.minimumSize);
    record.patched = applied;
  }
  return true;
}

auto Program::reportUnreadable(const string& path) -> void {
  string text{translate("Program.Open.Unreadable")};
  ui().showError(text.replace("|", shownPath(path)), translate("Common.Error"));
}

// The manifest is written only on a match, so without one the caller keeps whatever it read from
// beside the game.
auto Program::lookUp(const string& digest, const Medium& medium, string& manifest) -> bool {
  bool found = false;
  for(auto name : medium.databases) {
    if(!name) break;
    string path = locate(name);
    auto problem = GameDatabase::Problem::None;
    auto database = databases.find(path, problem);
    if(*GameDatabase::messageKey(problem)) {
      // Passed over, said each time: the game still opens, by its header.
      string text{translate(GameDatabase::messageKey(problem))};
      ui().showError(text.replace("|", shownPath(path)), translate("Common.Error"));
    }
    if(!database) continue;
    auto game = database[string{"game(sha256=", digest, ")"}];
    if(!game) continue;
    manifest = molv::qel::serialize(game, "");
    // The loop goes on after a match, so if several databases know the digest, the last one listed
    // supplies the manifest.
    found = true;
  }
  return found;
}

// Rows stand in id order because the lookup indexes by id - 1. The table is static, so the
// returned pointer stays valid after the call; both Sufami Turbo slots share name, type and
// database but keep separate recent folders and title suffixes.
auto Program::medium(uint32_t id) -> const Medium* {
  static const Medium table[] = {
    {1, "Super Famicom", "sfc", "Browser.OpenSnesRom", "Browser.SnesRoms",
     "*.sfc:*.smc:*.zip:*.7z:*.SFC:*.SMC:*.ZIP:*.7Z:*.Sfc:*.Smc:*.Zip", &settings.path.recent.superFamicom, "",
     0x8000, true, {"program.rom", "data.rom", "expansion.rom", "*.boot.rom", "*.program.rom", "*.data.rom"},
     {"Database/Super Famicom.qel"}},
    {2, "Game Boy", "gb", "Program.Load.LoadGameBoyRom", "Program.Load.GameBoyRoms",
     "*.gb:*.gbc:*.zip:*.7z:*.GB:*.GBC:*.ZIP:*.7Z:*.Gb:*.Gbc:*.Zip", &settings.path.recent.gameBoy, "",
     0x4000, false, {"program.rom"}, {"Database/Game Boy.qel", "Database/Game Boy Color.qel"}},
    {3, "BS Memory", "bs", "Program.Load.LoadBsMemoryRom", "Program.Load.BsMemoryRoms",
     "*.bs:*.zip:*.7z:*.BS:*.ZIP:*.7Z:*.Bs:*.Zip", &settings.path.recent.bsMemory, "",
     0x8000, false, {"program.rom", "program.flash"}, {"Database/BS Memory.qel"}},
    {4, "Sufami Turbo", "st", "Program.Load.LoadSufamiTurboRom", "Program.Load.SufamiTurboRoms",
     "*.st:*.zip:*.7z:*.ST:*.ZIP:*.7Z:*.St:*.Zip", &settings.path.recent.sufamiTurboA, " A",
     0x20000, false, {"program.rom"}, {"Database/Sufami Turbo.qel"}},
    {5, "Sufami Turbo", "st", "Program.Load.LoadSufamiTurboRom", "Program.Load.SufamiTurboRoms",
     "*.st:*.zip:*.7z:*.ST:*.ZIP:*.7Z:*.St:*.Zip", &settings.path.recent.sufamiTurboB, " B",
     0x20000, false, {"program.rom"}, {"Database/Sufami Turbo.qel"}},
  };
  // Ids 1 to 5 map to rows 0 to 4; 0, 6 and anything above give null.
  return id >= 1 && id <= 5 ? &table[id - 1] : nullptr;
}

auto Program::load(uint32_t id, const string& name, const string& type, const molv::vector<string>& options)
  -> Load {
  auto row = medium(id);
  // The name and type must agree with the row as well as the id, otherwise nothing is loaded and
  // no dialog opens.
  if(!row || name != row->name || type != row->type) return {};
  // This order must follow the medium ids, just like the table's rows, since the same id - 1 picks
  // the record.
  GameRecords::Game* records[] = {&games.superFamicom, &games.gameBoy, &games.bsMemory, &games.sufamiTurboA,
                                  &games.sufamiTurboB};
  auto& record = *records[id - 1];
  if(gameQueue.size()) {
    string entry = gameQueue.takeLeft();
    // A queue entry is an option, a semicolon and a location. For "Auto;/games/a.sfc" the split is
    // at 4, so the option is "Auto" and the location starts at 5. Later semicolons stay in the
    // location if the search finds the first.
    auto split = entry.find(";");
    record.option = split ? molv::slice(entry, 0, int32_t(*split)) : entry;
    record.location = split ? molv::slice(entry, int32_t(*split + 1)) : string{};
  } else {
    auto choice = gameDialog(*row, options);
    record.location = choice.path;
    record.option = choice.option;
    if(!record.location.size()) {
      // Leaving the dialog without a path is recorded apart from other failures, which return the
      // same empty result.
      _openCancelled = true;
      return {};
    }
  }
  // The recent folder is updated only once the check has passed, though the load itself can still
  // fail afterwards.
  if(!checkGame(record.location, row->minimumSize)) return {};
  *row->recentFolder = molv::Location::parent(record.location);

  bool loaded = false;
  switch(id) {
  case Emulator::Medium::SuperFamicom: loaded = loadSuperFamicom(record.location); break;
  case Emulator::Medium::GameBoy: loaded = loadGameBoy(record.location); break;
  case Emulator::Medium::BSMemory: loaded = loadBSMemory(record.location); break;
  case Emulator::Medium::SufamiTurboA: loaded = loadSufamiTurboA(record.location); break;
  case Emulator::Medium::SufamiTurboB: loaded = loadSufamiTurboB(record.location); break;
  }
  if(!loaded) return {};
  return {true, id, record.option};
}

auto Program::loadSuperFamicom(const string& location) -> bool {
  auto& row = *medium(Emulator::Medium::SuperFamicom);
  auto& record = games.superFamicom;
  Bytes image;
  string manifest;
  if(!readMedium(row, record, location, image, manifest)) return false;

  // The constructor may shorten the image, and the object keeps a reference to it, so image has to
  // stay alive and in place until the last size has been read below.
  ManifestHeuristics::SuperFamicom heuristics{image, location};
  record.title = heuristics.title();
  record.region = heuristics.region();
  // Hashed after the constructor, so that a copier header it removed does not enter the digest.
  heuristics.digest = sha256(image);
  if(lookUp(heuristics.digest, row, manifest)) {
    record.verified = true;
    // The verified manifest carries the title read from the header.
    manifest.append("  title: ", record.title, "\n");
  }
  // The builder is the last resort, used when neither a database nor a file beside the game
  // supplied any text.
  if(!manifest.size()) manifest = heuristics.manifest();

  record.manifest = manifest;
  // Done after hashing, so the lookup sees the unfixed image, and before cutting, so the parts
  // receive the fixed bytes.
  Hacks::fixSatellaviewImage(image, record.title);
  record.document = molv::qel::unserialize(manifest, "");
  record.location = location;
  uint64_t offset = 0;
  // Takes the next size bytes into target. With offset 0x100000, size 0x100000 and an image of
  // 0x180000 bytes, end becomes 0x180000 and the target gets 0x80000 bytes. A size of zero empties
  // the target and leaves the offset alone.
  auto cut = [&](Bytes& target, uint64_t size) {
    target.reset();
    if(!size) return;
    // Sizes beyond the image are cut to what it holds.
    uint64_t end = offset + size < image.size() ? offset + size : image.size();
    if(offset < end) {
      target.resize(end - offset);
      memcpy(target.data(), image.data() + offset, size_t(end - offset));
    }
    // Advances by the size the header claims, not by what was copied. In the example above offset
    // becomes 0x200000, past the end, so the parts that follow come out empty.
    offset += size;
  };
  // The calls share offset, so their order is the layout of the image and cannot be changed
  // freely.
  cut(record.program, heuristics.programSize());
  cut(record.data, heuristics.dataSize());
  cut(record.expansion, heuristics.expansionSize());
  cut(record.firmware, heuristics.firmwareSize());
  return true;
}

// Common path for the slot media. The caller passes the record's own program buffer as the target,
// and it is replaced only when reading succeeded.
auto Program::slotMedium(GameRecords::Game& record, Bytes& program, const Medium& medium, const string& location)
  -> bool {
  Bytes image;
  string manifest;
  if(!readMedium(medium, record, location, image, manifest)) return false;
  if(lookUp(sha256(image), medium, manifest)) record.verified = true;
  if(!manifest.size()) {
    if(medium.id == Emulator::Medium::GameBoy) manifest = ManifestHeuristics::GameBoy{image, location}.manifest();
    if(medium.id == Emulator::Medium::BSMemory) manifest = ManifestHeuristics::BSMemory{image, location}.manifest();
    // Both Sufami Turbo slots use the same builder, hence the comparison by range; it relies on
    // their ids being the highest.
    if(medium.id >= Emulator::Medium::SufamiTurboA) manifest = ManifestHeuristics::SufamiTurbo{image, location}.manifest();
  }
  record.manifest = manifest;
  record.document = molv::qel::unserialize(manifest, "");
  record.location = location;
  // Moved last, because the digest and the manifest builders above still read the image.
  program = std::move(image);
  return true;
}

auto Program::loadGameBoy(const string& location) -> bool {
  return slotMedium(games.gameBoy, games.gameBoy.program, *medium(Emulator::Medium::GameBoy), location);
}

auto Program::loadBSMemory(const string& location) -> bool {
  return slotMedium(games.bsMemory, games.bsMemory.program, *medium(Emulator::Medium::BSMemory), location);
}

auto Program::loadSufamiTurboA(const string& location) -> bool {
  return slotMedium(games.sufamiTurboA, games.sufamiTurboA.program, *medium(Emulator::Medium::SufamiTurboA), location);
}

auto Program::loadSufamiTurboB(const string& location) -> bool {
  return slotMedium(games.sufamiTurboB, games.sufamiTurboB.program, *medium(Emulator::Medium::SufamiTurboB), location);
}

auto Program::patchIPS(Bytes& image, const string& location, uint64_t minimumSize) -> bool {
  string unreadable;
  auto patch = Patch::find(folders(), location, "ips", &unreadable);
  // An unreadable patch is reported but does not stop the load: with nothing found, the image goes
  // on unpatched.
  if(unreadable.size()) reportUnreadable(unreadable);
  if(!patch.size()) return false;
  // IPS cannot say whether it was made for an image with a copier header.
  bool headered = ui().askYesNo(translate("Patch.ipsWarning"), string{molv::Location::prefix(location), ".ips"});
  return bool(Patch::applyIPS(image, patch, headered, minimumSize));
}

auto Program::patchBPS(Bytes& image, const string& location, uint64_t minimumSize) -> bool {
  string unreadable;
  auto patch = Patch::find(folders(), location, "bps", &unreadable);
  if(unreadable.size()) reportUnreadable(unreadable);
  if(!patch.size()) return false;
  auto result = Patch::applyBPS(image, patch, minimumSize);
  // A message appears only when the failure comes with text; otherwise the patch counts as not
  // applied without a word, and the game still loads.
  if(!result && result.failure.size()) {
    ui().showError(string{result.failure, "\n\n", translate("Patch.ensureHeaderless")}, translate("Common.Error"));
  }
  return bool(result);
}
