#pragma once

// SuperFamicom::Cartridge: the game cartridge as the console sees it. Load
// asks the host for the medium and its "manifest.qel", picks the board
// description (the manifest's own, or the built-in database's by board id),
// settles the region and puts every memory and chip of the board on the bus.
// Save walks the same board again and writes the battery-backed memories
// back through the host. Everything runs on the emulation thread while the
// console is stopped.

#include <cstdint>
#include <type_traits>

#include <emulator/game.hpp>
#include <molv/function.hpp>
#include <molv/markup.hpp>
#include <molv/serializer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/memory/memory.hpp>

namespace SuperFamicom {

struct Cartridge {
  using Node = molv::Markup::Node;

  // Manifests and the board database are small texts; a larger file is no
  // manifest and is not read into memory.
  static constexpr uint32_t MaximumManifestSize = 0x100'0000;

  // The host's text for a localisation key. The region option "Auto" is
  // offered under the text returned for "Common.Auto"; unset, it is "Auto".
  static molv::function<molv::string (const molv::string& key)> translate;

  // True once a manifest was read and its board put on the bus. A failed
  // load leaves nothing mapped and nothing allocated.
  auto load() -> bool;
  // Writes every battery-backed memory of the board back through the host.
  auto save() -> void;
  // Frees the ROM and RAM; manifests, flags and board stay until the next load.
  auto unload() -> void;
  // The save RAM, as one array of its current size.
  auto serialize(molv::serializer& s) -> void;

  auto pathID() const -> uint32_t { return information.pathID; }
  auto region() const -> molv::string { return information.region; }

  // What the front end shows: the title of the loaded media, and the
  // labels, stated hashes and manifest texts of the game and its slots.
  auto title() const -> molv::string;
  auto titles() const -> molv::vector<molv::string>;
  auto hashes() const -> molv::vector<molv::string>;
  auto manifests() const -> molv::vector<molv::string>;

  ReadableMemory rom;
  WritableMemory ram;

  struct Information {
    uint32_t pathID = 0;  // the host's id of the game's files
    molv::string region;  // "Auto" while loading; "NTSC" or "PAL" after
  } information;

  // The chips and slots the board carries, set by their attach operations.
  struct Has {
    bool ICD = false;
    bool MCC = false;
    bool DIP = false;
    bool Event = false;
    bool SA1 = false;
    bool SuperFX = false;
    bool ArmDSP = false;
    bool HitachiDSP = false;
    bool NECDSP = false;
    bool EpsonRTC = false;
    bool SharpRTC = false;
    bool SPC7110 = false;
    bool SDD1 = false;
    bool OBC1 = false;
    bool RVX1 = false;
    bool Cx4 = false;
    bool DSP1 = false;
    bool DSP2 = false;
    bool DSP4 = false;
    bool ST0010 = false;
    bool GameBoySlot = false;
    bool BSMemorySlot = false;
    bool SufamiTurboSlotA = false;
    bool SufamiTurboSlotB = false;
  } has;

  Emulator::Game game;
  Emulator::Game slotGameBoy;
  Emulator::Game slotBSMemory;
  Emulator::Game slotSufamiTurboA;
  Emulator::Game slotSufamiTurboB;
  Node board;  // the board description in use

  // The board walk and its building blocks, shared by every chip's attach.

  // Maps the board of a manifest document; false (with the reason told to
  // the host) when the manifest or board cannot be used.
  auto loadCartridge(Node document) -> bool;
  // The built-in database's board for a board id; an empty node when none.
  auto loadBoard(molv::string id) -> Node;
  // The database as last parsed, and its text: every game reads the same
  // one, which is parsed again only when the text changed.
  molv::string boardsText;
  Node boards;
  // "NTSC" or "PAL" for a manifest's region text.
  static auto resolveRegion(const molv::string& region) -> molv::string;

  auto loadROM(Node memory) -> void;
  auto loadRAM(Node memory) -> void;
  // Sizes |memory| from the game memory that the board node describes and
  // fills it from the memory's file; without such a game memory, untouched.
  auto loadMemory(Memory& memory, Node node, bool required) -> void;
  // Writes |memory| to the file of the game memory the board node describes.
  auto saveMemory(Memory& memory, Node node) -> void;

  // A window over a memory block: the window's size (the memory's size when
  // the node gives none, never more than it) mirrors into the block.
  // Program ROM and RAM are plain memory to the bus; other blocks (flash)
  // keep their handlers.
  template<typename M> auto loadMap(Node map, M& memory) -> void {
    Bus::Plain plain;
    if constexpr(std::is_same_v<M, ReadableMemory> || std::is_same_v<M, WritableMemory>) {
      plain = {memory.data(), memory.size(), std::is_same_v<M, WritableMemory>};
    }
    mapMemory(map, memory.size(),
      [&memory](unsigned int address, unsigned char data) -> unsigned char { return memory.M::read(address, data); },
      [&memory](unsigned int address, unsigned char data) -> void { memory.M::write(address, data); }, plain);
  }
  // A window served by a chip's handlers; the node's numbers go unchanged.
  auto loadMap(Node map, const Bus::Reader& reader, const Bus::Writer& writer) -> void;

  // The 16-byte block of a clock memory node's file. False, leaving the
  // block zeroed, when there is no such file or it is shorter than a block.
  auto loadClock(Node memory, uint8_t (&block)[16]) -> bool;
  // A chip's firmware: count little-endian words of width bytes from the
  // file of the memory node below node into words (each word's place in a
  // 32-bit cell). NoMemory when the node or its game memory is absent (the
  // words stay as they are), NoFile when the file did not open.
  enum class Firmware { Read, NoMemory, NoFile };
  auto loadFirmware(Node node, const char* query, uint32_t* words, uint32_t width, uint32_t count, bool required)
    -> Firmware;
  auto loadFirmware(Node node, const char* query, uint16_t* words, uint32_t count, bool required) -> Firmware;
  // A chip's battery-backed memory under path id 1, when the manifest gives
  // it a file (a volatile memory has none).
  auto saveChipMemory(Node node, const char* query, const molv::vector<uint8_t>& bytes) -> void;
  // Writes |size| bytes as the named file; a failure is told to the host.
  auto saveFile(uint32_t pathID, const molv::string& name, const uint8_t* data, uint32_t size) -> void;

  // The attach operations the board walk calls, in the walk's order.
  auto loadICD(Node node) -> void;
  auto loadMCC(Node node) -> void;
  auto loadBSMemory(Node node) -> void;
  auto loadSufamiTurboA(Node node) -> void;
  auto loadSufamiTurboB(Node node) -> void;
  auto loadDIP(Node node) -> void;
  auto loadEvent(Node node) -> void;
  auto loadSA1(Node node) -> void;
  auto loadSuperFX(Node node) -> void;
  auto loadArmDSP(Node node) -> void;
  auto loadHitachiDSP(Node node) -> void;
  auto loaduPD7725(Node node) -> void;
  auto loaduPD96050(Node node) -> void;
  auto loadEpsonRTC(Node node) -> void;
  auto loadSharpRTC(Node node) -> void;
  auto loadSPC7110(Node node) -> void;
  auto loadSDD1(Node node) -> void;
  auto loadOBC1(Node node) -> void;
  auto loadRVX1() -> void;

  // The save walk: the board's memories, then the slot media.
  auto saveCartridge() -> void;
  auto saveRAM(Node node) -> void;
  auto saveMCC(Node node) -> void;
  auto saveSA1(Node node) -> void;
  auto saveSuperFX(Node node) -> void;
  auto saveArmDSP(Node node) -> void;
  auto saveHitachiDSP(Node node) -> void;
  auto saveuPD7725(Node node) -> void;
  auto saveuPD96050(Node node) -> void;
  auto saveEpsonRTC(Node node) -> void;
  auto saveSharpRTC(Node node) -> void;
  auto saveSPC7110(Node node) -> void;
  auto saveOBC1(Node node) -> void;
  auto saveGameBoy() -> void;
  auto saveCartridgeBSMemory(Node document) -> void;
  auto saveCartridgeSufamiTurboA(Node document) -> void;
  auto saveCartridgeSufamiTurboB(Node document) -> void;

  // Marks the load as failed and tells the host why.
  auto fail(const molv::string& message) -> void;
  // An attach this build has no chip for: the load fails naming it.

private:
  auto mapMemory(Node map, uint32_t memorySize, const Bus::Reader& reader, const Bus::Writer& writer, const Bus::Plain& plain) -> void;
  auto map(const Bus::Reader& reader, const Bus::Writer& writer, const molv::string& address,
           uint32_t size, uint32_t base, uint32_t mask, const Bus::Plain& plain = {}) -> void;
  // Returns every window this load mapped to open bus.
  auto unmapAll() -> void;

  bool failed = false;
  molv::vector<molv::string> windows;  // address patterns mapped by this load
};

extern Cartridge cartridge;

}
