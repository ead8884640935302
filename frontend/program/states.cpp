#include <frontend/program/program.hpp>

#include <frontend/program/file-time.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/decode/rle.hpp>
#include <molv/decode/zip.hpp>
#include <molv/directory.hpp>
#include <molv/encode/rle.hpp>
#include <molv/encode/zip.hpp>
#include <molv/file-buffer.hpp>
#include <molv/file-lock.hpp>
#include <molv/file.hpp>
#include <molv/host.hpp>
#include <molv/image/image.hpp>
#include <molv/location.hpp>

#include <cstring>

using molv::string;
using molv::vector;

// One member of a state archive, read into memory of its own so the
// archive can be closed before it is written anew.
struct ArchiveMember {
  string name;
  vector<uint8_t> data;
  time_t timestamp = 0;
};

namespace {

constexpr uint32_t StateTag = 0x5A220000;
constexpr uint32_t HeaderSize = 12;
constexpr uint32_t PreviewWidth = 256;
constexpr uint32_t PreviewHeight = 240;

enum class Archive : uint32_t { Missing, Read, Damaged };

// Every member of the archive at path. A file that is there but is no
// readable archive, or one whose member cannot be extracted, is Damaged:
// it is never replaced, so nothing of it is lost.
auto readArchive(const string& path, vector<ArchiveMember>& members) -> Archive {
  members.reset();
  if(!molv::file::exists(path)) return Archive::Missing;
  molv::Decode::ZIP zip;
  if(!zip.open(path)) return Archive::Damaged;
  for(auto& file : zip.file) {
    ArchiveMember member{file.name, zip.extract(file), file.timestamp};
    if(member.data.size() != file.size) return members.reset(), Archive::Damaged;
    members.append(std::move(member));
  }
  return Archive::Read;
}

auto read32(const uint8_t* data) -> uint32_t {
  return data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24;
}

auto append32(vector<uint8_t>& output, uint32_t value) -> void {
  for(uint32_t n = 0; n < 4; n++) output.append(uint8_t(value >> n * 8));
}

// A state name: a category and a name within it, neither of which may
// steer a path out of the states folder or hide in a control character.
auto safeStateName(const string& name) -> bool {
  auto slash = name.find("/");
  if(!slash || *slash == 0 || *slash + 1 >= name.size()) return false;
  string rest = molv::slice(name, int32_t(*slash + 1));
  if(rest.find("/") || name.find("\\") || name.find(":") || name.find("..")) return false;
  for(char c : name) {
    if(uint8_t(c) < 0x20 || uint8_t(c) == 0x7f) return false;
  }
  return true;
}

// Whether 1-byte-unit coded data holds packets for all of its stated
// length: a cut entry would otherwise load with zeros in place of the
// missing fields, which the core's header check cannot see.
auto complete(const uint8_t* data, uint64_t size) -> bool {
  if(size < 8) return false;
  uint64_t length = 0;
  for(uint32_t n = 0; n < 8; n++) length |= uint64_t(data[n]) << n * 8;
  uint64_t position = 8, produced = 0;
  while(produced < length) {
    if(position >= size) return false;
    uint8_t control = data[position++];
    uint64_t units = control < 0x80 ? control + 1 : 1;
    if(position + units > size) return false;
    position += units;
    produced += control < 0x80 ? units : (control & 0x7f) + 4;
  }
  return true;
}

auto stateFile(const string& folder, const string& name) -> string { return {folder, name, ".vkt"}; }

// Another instance's change of an archive takes a few milliseconds; one
// that holds the lock this long is stuck or far too slow to wait for.
constexpr uint32_t LockWait = 2000;

// One lock for the archives of a folder, in the folder where the archive's
// file is replaced (a link's file's, not the link's): a name of its own,
// which fits wherever an archive's name fits, and is never removed.
auto lockFile(const string& archive) -> string {
  return {molv::Location::folder(molv::host::rewriteTarget(archive.data())), ".vkz.lock"};
}

// The kept file that an archive's latest move aside made beside the
// archive's file (a link's file's): the last of the free names taken in
// turn; empty when there is none.
auto keptArchive(const string& path) -> string {
  string archive = molv::host::rewriteTarget(path.data()), kept;
  for(uint32_t n = 0; n < 100; n++) {
    string name = molv::file::asideName(archive, n);
    if(molv::host::isFile(name.data())) kept = name;
  }
  return kept;
}

// Every member name of the archive, read without the lock: a change puts a
// whole new archive in place.
auto memberNames(const string& path) -> vector<string> {
  vector<string> names;
  molv::Decode::ZIP zip;
  if(!molv::file::exists(path) || !zip.open(path)) return names;
  for(auto& file : zip.file) names.append(file.name);
  return names;
}

// The localisation key of why a lock file cannot be used.
auto refusalKey(molv::file_lock::refusal why) -> const char* {
  using refusal = molv::file_lock::refusal;
  switch(why) {
  case refusal::folder: return "States.lock.folder";
  case refusal::pipe: return "States.lock.pipe";
  case refusal::socket: return "States.lock.socket";
  case refusal::device: return "States.lock.device";
  case refusal::deadLink: return "States.lock.deadLink";
  case refusal::missing:
  case refusal::cannotMake: return "States.lock.cannotMake";
  case refusal::cannotLock: return "States.lock.cannotLock";
  default: return "States.lock.cannotOpen";
  }
}

// The lock's wait on the shell's clock and pause.
struct ShellClock : molv::file_lock::clock {
  explicit ShellClock(ProgramShell& shell) : shell(shell) {}
  auto milliseconds() -> uint64_t override { return shell.milliseconds(); }
  auto pause(uint32_t milliseconds) -> void override { shell.sleep(milliseconds * 1000); }
  ProgramShell& shell;
};

}

auto Program::gameLocation() const -> string {
  if(!emulator || !emulator->loaded()) return {};
  if(games.gameBoy.location.size()) return games.gameBoy.location;
  return games.superFamicom.location;
}

auto Program::statePath() const -> string { return Storage::statePath(folders(), gameLocation()); }

auto Program::lockStates(molv::file_lock& lock, const string& path, bool exclusive, bool create, const string& name)
  -> molv::file_lock::result {
  ShellClock clock{ui()};
  string lockName = lockFile(path);
  auto result = lock.acquire(lockName, exclusive, create, LockWait, clock);
  string message;
  if(result == molv::file_lock::result::busy) {
    message = filled(translate("States.tryAgainArchiveBusy"), {name, shownPath(path)});
  }
  // A reader goes on without the lock, as where no lock file was ever made.
  if(result == molv::file_lock::result::failed && create) {
    message = filled(translate("States.nothingDoneLockUnusable"),
                     {name, shownPath(lockName), translate(refusalKey(lock.refused()))});
  }
  if(message.size()) {
    // Said even for the hidden undo and redo saves: nothing was saved.
    auto hushed = _hush;
    _hush = 0;
    showMessage(message);
    _hush = hushed;
    if(hushed) _stateNotice = true;
  }
  return result;
}

auto Program::writeArchive(const string& path, const vector<ArchiveMember>& members) -> bool {
  molv::directory::create(molv::Location::folder(path));
  molv::Encode::ZIP zip(path);
  for(auto& member : members) zip.append(member.name, member.data.data(), member.data.size(), member.timestamp);
  return zip.finish();
}

auto Program::stateGameOpen() -> bool {
  if(emulator && emulator->loaded()) return true;
  showMessage(translate("States.NoGameOpen"));
  return false;
}

auto Program::stateTitle(const string& name) -> string {
  string title = molv::Location::file(name);
  if(name.beginsWith("Quick/")) title.replace("Slot", translate("Tools.SaveState.Slot"));
  return title;
}

auto Program::saveState(const string& name) -> bool {
  if(!stateGameOpen()) return false;
  string shortName = stateTitle(name);
  if(!safeStateName(name)) {
    showMessage(string{translate("States.FailedToSave")}.replace("|", shortName));
    return false;
  }
  auto state = emulator->serialize(true);
  if(state.size() == 0) {
    showMessage(string{translate("States.FailedToSave")}.replace("|", shortName));
    return false;
  }
  auto codedState = molv::Encode::RLE<1>({state.data(), state.size()});

  vector<uint8_t> codedPreview;
  if(lastFrame.data && lastFrame.width && lastFrame.height) {
    molv::image preview;
    preview.transform(false, 15, 0x8000, 0x7c00, 0x03e0, 0x001f);
    preview.allocate(lastFrame.width, lastFrame.height);
    for(uint32_t y = 0; y < lastFrame.height; y++) {
      auto source = (const uint8_t*)lastFrame.data + uint64_t(y) * lastFrame.pitch;
      memcpy(preview.data() + y * preview.pitch(), source, lastFrame.width * 2);
    }
    if(preview.width() != PreviewWidth || preview.height() != PreviewHeight) {
      preview.scale(PreviewWidth, PreviewHeight, true);
    }
    codedPreview = molv::Encode::RLE<2>({preview.data(), uint32_t(preview.pitch() * preview.height())});
  }

  vector<uint8_t> entry;
  append32(entry, StateTag);
  append32(entry, codedState.size());
  append32(entry, codedPreview.size());
  entry.append(codedState);
  entry.append(codedPreview);

  string path = statePath();
  string keptAs;
  bool written = false;
  if(path.endsWith("/")) {
    string file = stateFile(path, name);
    molv::directory::create(molv::Location::folder(file));
    molv::file_buffer fp;
    if(fp.open(file, molv::file_mode::write)) {
      for(auto byte : entry) fp.write(byte);
      written = fp.close();
    }
  } else {
    string member{name, ".vkt"};
    // The archive is read, changed and written whole: another instance's
    // change in between would be lost.
    molv::directory::create(molv::Location::folder(path));
    molv::file_lock lock;
    if(lockStates(lock, path, true, true, shortName) != molv::file_lock::result::held) return false;
    // Through a link the link's file is the archive: it is the one moved
    // aside and written, the link stays, and the lock stands beside it.
    string file = molv::host::rewriteTarget(path.data());
    vector<ArchiveMember> members;
    auto archive = readArchive(file, members);
    // A pipe or device named as the archive is the user's own: left in place.
    if(archive == Archive::Damaged && molv::host::isRegularFile(file.data())) {
      // Never rewritten, never lost: the damaged archive is kept under a
      // free name beside it, and the states go to a new one.
      keptAs = molv::file::asideName(file);
      if(keptAs.size() && molv::host::rename(file.data(), keptAs.data()) == 0) archive = Archive::Missing;
      else keptAs.reset();
    }
    if(archive != Archive::Damaged) {
      vector<ArchiveMember> kept;
      for(auto& old : members) {
        if(old.name.endsWith(".vkt") && old.name != member) kept.append(std::move(old));
      }
      kept.append(ArchiveMember{member, std::move(entry), 0});
      written = writeArchive(file, kept);
    }
  }
  if(!written && keptAs.size()) {
    // The states are in the kept file: say where, also for the hidden saves.
    auto hushed = _hush;
    _hush = 0;
    showMessage(filled(translate("States.notSavedDamagedArchiveKept"), {shortName, shownPath(keptAs)}));
    _hush = hushed;
    if(hushed) _stateNotice = true;
    return false;
  }
  if(!written) {
    showMessage(string{translate("States.UnableToWriteToDisk")}.replace("|", shortName));
    return false;
  }

  if(name.beginsWith("Quick/")) ui().updateStateMenus();
  ui().stateEvent(name);
  if(keptAs.size()) {
    // Said even for the hidden undo and redo saves: a file was moved.
    auto hushed = _hush;
    _hush = 0;
    showMessage(filled(translate("States.savedDamagedArchiveKept"), {shortName, shownPath(keptAs)}));
    _hush = hushed;
    if(hushed) _stateNotice = true;
  } else {
    showMessage(string{translate("States.Saved")}.replace("|", shortName));
  }
  return true;
}

auto Program::readState(const string& name) -> vector<uint8_t> {
  if(!emulator || !emulator->loaded() || !safeStateName(name)) return {};
  string path = statePath();
  // Shared with other readers: no change between the archive's open and
  // the member's extraction. An archive without a lock file beside it is
  // read as it is (a rename puts a whole new archive in place).
  molv::file_lock lock;
  ShellClock clock{ui()};
  if(!path.endsWith("/") && lock.acquire(lockFile(path), false, false, LockWait, clock) == molv::file_lock::result::busy) {
    return {};
  }
  return readEntry(path, name);
}

auto Program::readEntry(const string& path, const string& name) -> vector<uint8_t> {
  vector<uint8_t> bytes;
  if(path.endsWith("/")) {
    bytes = molv::file::read(stateFile(path, name));
  } else if(molv::file::exists(path)) {
    molv::Decode::ZIP zip;
    if(zip.open(path)) {
      string member{name, ".vkt"};
      for(auto& file : zip.file) {
        if(file.name == member) {
          bytes = zip.extract(file);
          break;
        }
      }
    }
  }
  if(bytes.size() < HeaderSize || read32(bytes.data()) != StateTag) return {};
  return bytes;
}

auto Program::loadState(const string& name) -> bool {
  if(!stateGameOpen()) return false;
  string shortName = stateTitle(name);
  vector<uint8_t> bytes;
  if(safeStateName(name)) {
    string path = statePath();
    bool archive = !path.endsWith("/");
    molv::file_lock lock;
    if(archive && lockStates(lock, path, false, false, shortName) == molv::file_lock::result::busy) return false;
    bytes = readEntry(path, name);
    vector<ArchiveMember> members;
    if(!bytes.size() && archive) {
      if(readArchive(path, members) == Archive::Damaged) {
        showMessage(filled(translate("States.notLoadedDamagedArchive"), {shortName, shownPath(path)}));
        return false;
      }
      // The state may be among those of a damaged archive moved aside.
      if(string kept = keptArchive(path); kept.size()) {
        showMessage(filled(translate("States.NotFoundKept"), {shortName, shownPath(kept)}));
        return false;
      }
    }
  }
  if(!bytes.size()) {
    showMessage(string{translate("States.NotFound")}.replace("|", shortName));
    return false;
  }
  _stateNotice = false;
  if(name == "Quick/Undo") saveRedoState();
  else saveUndoState();
  // What the hidden save told (an archive moved aside) stays in view.
  bool notice = _stateNotice;
  _stateNotice = false;

  const uint8_t* coded = bytes.data() + HeaderSize;
  uint64_t codedSize = bytes.size() - HeaderSize;
  molv::vector<uint8_t> decoded;
  if(complete(coded, codedSize)) decoded = molv::Decode::RLE<1>({coded, uint32_t(codedSize)});
  molv::serializer state(decoded.data(), decoded.size());
  // A file is never this process's own unsynchronized state.
  if(decoded.size() && emulator->unserialize(state, false)) {
    showStatePreview(bytes);
    runner.rewindReset();
    // A state from elsewhere breaks the movie's log of polls.
    movieStop();
    if(!notice) showMessage(string{translate("States.Loaded")}.replace("|", stateTitle(name)));
    return true;
  }
  showMessage(string{translate("States.incompatibleFormat")}.replace("|", shortName));
  return false;
}

auto Program::statePreview(const vector<uint8_t>& entry) -> vector<uint8_t> {
  if(entry.size() < HeaderSize || read32(entry.data()) != StateTag) return {};
  uint64_t stateSize = read32(entry.data() + 4), previewSize = read32(entry.data() + 8);
  if(previewSize == 0 || HeaderSize + stateSize + previewSize > entry.size()) return {};
  auto preview = molv::Decode::RLE<2>({entry.data() + HeaderSize + stateSize, uint32_t(previewSize)});
  if(preview.size() != PreviewWidth * PreviewHeight * 2) return {};
  return preview;
}

// The load powers the core's picture off: a paused game would show black.
auto Program::showStatePreview(const vector<uint8_t>& entry) -> void {
  auto preview = statePreview(entry);
  if(preview.size() != PreviewWidth * PreviewHeight * 2) return;
  loadedPicture.resize(PreviewWidth * PreviewHeight);
  for(uint32_t n = 0; n < PreviewWidth * PreviewHeight; n++) {
    loadedPicture[n] = uint16_t(preview[n * 2] | preview[n * 2 + 1] << 8);
  }
  lastFrame = {loadedPicture.data(), PreviewWidth * 2, PreviewWidth, PreviewHeight, 1};
}

auto Program::saveUndoState() -> bool {
  _hush++;
  bool saved = saveState("Quick/Undo");
  _hush--;
  return saved;
}

auto Program::saveRedoState() -> bool {
  _hush++;
  bool saved = saveState("Quick/Redo");
  _hush--;
  return saved;
}

auto Program::removeState(const string& name) -> bool {
  vector<string> names;
  names.append(name);
  return removeStates(names) > 0;
}

auto Program::removeStates(const vector<string>& names) -> uint32_t {
  if(!stateGameOpen()) return 0;
  string path = statePath();
  vector<string> removed;
  if(path.endsWith("/")) {
    for(auto& name : names) {
      if(safeStateName(name) && molv::file::remove(stateFile(path, name))) removed.append(name);
    }
  } else {
    vector<string> wanted;
    for(auto& name : names) {
      if(safeStateName(name)) wanted.append(string{name, ".vkt"});
    }
    if(!wanted.size() || !molv::host::isTaken(path.data())) return 0;
    // The name a wait is announced with. Only a name the archive holds is
    // worth the wait, where a look without the lock is harmless: where the
    // host refuses to replace a file open elsewhere, that look would make
    // the holder's own change fail, so there the wait comes first.
    auto waitingFor = [&]() -> string {
      if(molv::host::renameWaitsForReaders()) return wanted[0];
      for(auto& member : memberNames(path)) {
        if(wanted.find(member)) return member;
      }
      return {};
    };
    // Mostly no other instance is at the archive: the lock at once, and the
    // archive read under it.
    molv::file_lock lock;
    ShellClock clock{ui()};
    if(lock.acquire(lockFile(path), true, true, 0, clock) != molv::file_lock::result::held) {
      string first = waitingFor();
      if(!first.size()) return 0;
      first.removeSuffix(".vkt", 1);
      if(lockStates(lock, path, true, true, molv::Location::file(first)) != molv::file_lock::result::held) return 0;
    }
    vector<ArchiveMember> members;
    if(readArchive(path, members) != Archive::Read) return 0;
    vector<ArchiveMember> kept;
    for(auto& old : members) {
      if(!wanted.find(old.name)) {
        kept.append(std::move(old));
        continue;
      }
      string name = old.name;
      name.removeSuffix(".vkt", 1);
      if(!removed.find(name)) removed.append(name);
    }
    // The last state takes the archive's file with it (a link's file, and
    // the link stays for the next save); never the lock's file.
    bool changed = removed.size() && (kept.size() ? writeArchive(path, kept)
                                                    : molv::file::remove(molv::host::rewriteTarget(path.data())));
    if(!changed) removed.reset();
  }
  if(removed.size()) {
    ui().updateStateMenus();
    for(auto& name : removed) ui().stateEvent(name);
  }
  return removed.size();
}

auto Program::renameState(const string& from, const string& to) -> bool {
  if(!stateGameOpen() || !safeStateName(from) || !safeStateName(to)) return false;
  string path = statePath();
  bool renamed = false;
  // A rename never replaces a state: the host's rename would, and an
  // archive holding one name twice is damaged as a whole.
  auto taken = [&] {
    showMessage(string{translate("States.nameTaken")}.replace("|", molv::Location::file(to)));
    return false;
  };
  if(path.endsWith("/")) {
    string source = stateFile(path, from), target = stateFile(path, to);
    if(from != to && molv::host::isTaken(target.data())) return taken();
    renamed = molv::host::rename(source.data(), target.data()) == 0;
  } else {
    if(!molv::host::isTaken(path.data())) return false;
    molv::file_lock lock;
    if(lockStates(lock, path, true, true, molv::Location::file(from)) != molv::file_lock::result::held) return false;
    vector<ArchiveMember> members;
    if(readArchive(path, members) != Archive::Read) return false;
    string source{from, ".vkt"}, target{to, ".vkt"};
    for(auto& member : members) {
      if(member.name == target && from != to) return taken();
    }
    for(auto& member : members) {
      if(member.name == source) member.name = target, renamed = true;
    }
    // Nothing changes on disk when nothing was renamed.
    if(renamed) renamed = writeArchive(path, members);
  }
  if(renamed) ui().stateEvent(to);
  return renamed;
}

auto Program::availableStates(const string& prefix) -> vector<State> {
  vector<State> states;
  if(!emulator || !emulator->loaded()) return states;
  string path = statePath();
  if(path.endsWith("/")) {
    auto files = molv::directory::files(string{path, prefix}, "*.vkt");
    files.isort();
    for(auto& file : files) {
      string name{prefix, file};
      name.removeSuffix(".vkt", 1);
      states.append(State{name, fileModificationTime(string{path, prefix, file})});
    }
  } else if(molv::file::exists(path)) {
    molv::Decode::ZIP zip;
    if(!zip.open(path)) return states;
    string pattern{prefix, "*.vkt"};
    for(auto& file : zip.file) {
      if(!file.name.match(pattern.data())) continue;
      string name = file.name;
      name.removeSuffix(".vkt", 1);
      states.append(State{name, int64_t(file.timestamp)});
    }
  }
  return states;
}

auto Program::hasState(const string& name) -> bool {
  if(!emulator || !emulator->loaded()) return false;
  string path = statePath();
  if(path.endsWith("/")) return molv::host::isFile(stateFile(path, name).data());
  string category;
  if(auto slash = name.find("/")) category = molv::slice(name, 0, int32_t(*slash + 1));
  else category = {name, "/"};
  for(auto& state : availableStates(category)) {
    if(state.name == name) return true;
  }
  return false;
}
