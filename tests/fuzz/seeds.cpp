#include "seeds.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <random>

#include <zlib.h>

#include <frontend-program/images.hpp>
#include <molv-decode/picture-writer.hpp>
#include <molv/encode/rle.hpp>
#include <molv/encode/zip.hpp>
#include <molv/file.hpp>
#include <molv/hash/crc32.hpp>
#include <molv/hash/sha256.hpp>
#include <superfamicom/cartridge/boards.hpp>

#include "chips.hpp"
#include "gameboy.hpp"
#include "patch-source.hpp"
#include "satellaview.hpp"
#include "program-game.hpp"
#include "scratch.hpp"
#include "seven-zip-writer.hpp"

namespace Fuzz {

namespace {
  auto bytes(const std::string& text) -> Bytes { return Bytes(text.begin(), text.end()); }
  auto bytes(const molv::vector<uint8_t>& data) -> Bytes { return Bytes(data.data(), data.data() + data.size()); }

  auto sample() -> Bytes {
    std::string text;
    for(uint32_t n = 0; n < 40; n++) text += "game board memory type ROM size 0x" + std::to_string(n * 997) + "\n";
    return bytes(text);
  }

  // Raw DEFLATE at the given level (0 gives stored blocks).
  auto deflateRaw(const Bytes& input, int level, int strategy = Z_DEFAULT_STRATEGY) -> Bytes {
    z_stream stream{};
    if(deflateInit2(&stream, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) return {};
    Bytes output(deflateBound(&stream, uLong(input.size())));
    stream.next_in = (Bytef*)input.data();
    stream.avail_in = uInt(input.size());
    stream.next_out = output.data();
    stream.avail_out = uInt(output.size());
    deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
  }

  auto crc32(const Bytes& data) -> uint32_t {
    molv::Hash::CRC32 hash;
    hash.input(data.data(), data.size());
    return hash.value();
  }

  auto little16(Bytes& out, uint32_t value) -> void { out.push_back(uint8_t(value)); out.push_back(uint8_t(value >> 8)); }
  auto little32(Bytes& out, uint32_t value) -> void { little16(out, value); little16(out, value >> 16); }

  // An archive through our own writer (stored entries), read back.
  auto storedArchive() -> Bytes {
    auto file = std::filesystem::temp_directory_path() / ("tarquil-fuzz-seed-" + std::to_string(std::random_device{}()) + ".zip");
    molv::string path = file.generic_string().c_str();
    {
      molv::Encode::ZIP zip(path);
      auto data = sample();
      zip.append("game.sfc", data.data(), uint32_t(data.size()));
      zip.append("folder/readme.txt", (const uint8_t*)"text", 4);
    }
    auto archive = bytes(molv::file::read(path));
    molv::file::remove(path);
    return archive;
  }

  // One deflated entry, written field by field.
  auto deflatedArchive() -> Bytes {
    auto data = sample();
    auto packed = deflateRaw(data, 9);
    std::string name = "game.sfc";
    Bytes zip;
    auto header = [&](bool central) {
      little32(zip, central ? 0x02014b50 : 0x04034b50);
      if(central) little16(zip, 20);
      little16(zip, 20);
      little16(zip, 0);
      little16(zip, 8);
      little32(zip, 0);
      little32(zip, crc32(data));
      little32(zip, uint32_t(packed.size()));
      little32(zip, uint32_t(data.size()));
      little16(zip, uint32_t(name.size()));
      little16(zip, 0);
      if(central) {
        little16(zip, 0);
        little16(zip, 0);
        little16(zip, 0);
        little32(zip, 0);
        little32(zip, 0);
      }
      zip.insert(zip.end(), name.begin(), name.end());
    };
    header(false);
    zip.insert(zip.end(), packed.begin(), packed.end());
    uint32_t directory = uint32_t(zip.size());
    header(true);
    uint32_t directorySize = uint32_t(zip.size()) - directory;
    little32(zip, 0x06054b50);
    little16(zip, 0);
    little16(zip, 0);
    little16(zip, 1);
    little16(zip, 1);
    little32(zip, directorySize);
    little32(zip, directory);
    little16(zip, 0);
    return zip;
  }

  auto pngs() -> std::vector<Bytes> {
    using tarquil::test::PngWriter;
    std::vector<Bytes> out;
    // 3x3 truecolour, every filter type in turn.
    Bytes rgb;
    for(uint32_t y = 0; y < 3; y++) {
      rgb.push_back(uint8_t(y + 1));
      for(uint32_t x = 0; x < 9; x++) rgb.push_back(uint8_t(x * 30 + y * 7));
    }
    out.push_back(PngWriter().header(3, 3, 8, 2).image(rgb).end().bytes);
    // Interlaced 16-bit grey with alpha.
    Bytes grey;
    for(uint32_t pass = 0; pass < 7; pass++) {
      grey.push_back(0);
      for(uint32_t n = 0; n < 4; n++) grey.push_back(uint8_t(n * 50 + pass));
    }
    out.push_back(PngWriter().header(1, 1, 16, 4, 1).image(Bytes(grey.begin(), grey.begin() + 5)).end().bytes);
    // Palette with transparency.
    Bytes indices = {0, 0x01, 0, 0x10};
    out.push_back(PngWriter().header(2, 2, 4, 3).chunk("PLTE", {255, 0, 0, 0, 255, 0}).chunk("tRNS", {128}).image(indices).end().bytes);
    return out;
  }

  auto bmps() -> std::vector<Bytes> {
    std::vector<uint32_t> pixels = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0x808080, 0x000000};
    return {tarquil::test::bmpFile(3, 2, 24, pixels), tarquil::test::bmpFile(2, -3, 32, pixels)};
  }

  auto rles() -> std::vector<Bytes> {
    Bytes mixed;
    for(uint32_t n = 0; n < 300; n++) mixed.push_back(uint8_t(n < 100 ? 0 : n < 150 ? n : 0xaa));
    molv::array_view<uint8_t> view(mixed.data(), mixed.size());
    return {bytes(molv::Encode::RLE<1>(view)), bytes(molv::Encode::RLE<2>(view))};
  }

  auto ipses() -> std::vector<Bytes> {
    Bytes plain = {'P', 'A', 'T', 'C', 'H'};
    for(uint8_t byte : {0x00, 0x01, 0x00, 0x00, 0x03, 0xaa, 0xbb, 0xcc}) plain.push_back(byte);
    // A run of 0x20 bytes of 0x55.
    for(uint8_t byte : {0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x20, 0x55}) plain.push_back(byte);
    for(char c : std::string("EOF")) plain.push_back(uint8_t(c));
    Bytes truncated = plain;
    for(uint8_t byte : {0x00, 0x60, 0x00}) truncated.push_back(byte);  // the new size
    return {plain, truncated};
  }

  // A BPS patch from the common source to a changed copy of it.
  auto bpses() -> std::vector<Bytes> {
    auto number = [](Bytes& out, uint64_t value) {
      while(true) {
        uint8_t x = value & 0x7f;
        value >>= 7;
        if(!value) { out.push_back(0x80 | x); return; }
        out.push_back(x);
        value--;
      }
    };
    auto source = bytes(patchSource());
    Bytes target(source.begin(), source.begin() + 0x6000);
    Bytes patch = {'B', 'P', 'S', '1'};
    number(patch, source.size());
    number(patch, target.size());
    number(patch, 0);
    number(patch, (0x1000 - 1) << 2 | 0);       // source read
    const char* text = "TARQUIL";
    number(patch, (7 - 1) << 2 | 1);            // target read
    patch.insert(patch.end(), text, text + 7);
    for(uint32_t n = 0; n < 7; n++) target[0x1000 + n] = uint8_t(text[n]);
    number(patch, (0x2000 - 1) << 2 | 2);       // source copy from 0x3000
    number(patch, uint64_t(0x3000) << 1);
    for(uint32_t n = 0; n < 0x2000; n++) target[0x1007 + n] = source[0x3000 + n];
    number(patch, (0x6000 - 0x3007 - 1) << 2 | 3);  // target copy from the start
    number(patch, 0);
    for(uint32_t n = 0x3007; n < 0x6000; n++) target[n] = target[n - 0x3007];
    little32(patch, crc32(source));
    little32(patch, crc32(target));
    little32(patch, crc32(patch));
    return {patch};
  }

  auto headers() -> std::vector<Bytes> {
    tarquil::test::SuperFamicomImage lorom;
    tarquil::test::SuperFamicomImage hirom;
    hirom.size = 0x10000;
    hirom.header = 0xffb0;
    hirom.mapMode = 0x21;
    hirom.ramSize = 3;
    hirom.type = 0x02;
    tarquil::test::SuperFamicomImage extended;
    extended.developer = 0x33;
    extended.gameCode = "ATQJ";
    extended.type = 0x03;
    extended.copierHeader = true;
    return {bytes(lorom.build()), bytes(hirom.build()), bytes(extended.build()), Console::program()};
  }

  auto slotMedia() -> std::vector<Bytes> {
    tarquil::test::GameBoyImage gameBoy;
    gameBoy.type = 0x03;
    gameBoy.ramCode = 0x02;
    Bytes sufami(0x20000, 0);
    std::string title = "BANDAI SFC-ADX";
    memcpy(sufami.data(), title.data(), title.size());
    sufami[0x37] = 2;
    Bytes bs(0x8000, 0xff);
    for(uint32_t n = 0; n < 16; n++) bs[0x7fb0 + n] = uint8_t("BS TEST        "[n]);
    return {bytes(gameBoy.build()), sufami, bs};
  }

  auto states(bool fast) -> std::vector<Bytes> {
    auto& console = Console::instance();
    if(!console.ready(fast)) return {};
    return {console.genuine};
  }

  // Patch lists for the genuine state: one byte just past the header, kept
  // as it is, and one byte changed in each sixteenth of the state.
  auto statePatches(bool fast) -> std::vector<Bytes> {
    auto& console = Console::instance();
    if(!console.ready(fast)) return {};
    auto patch = [&](Bytes& list, uint32_t offset, uint8_t value) {
      for(uint32_t n = 0; n < 3; n++) list.push_back(uint8_t(offset >> n * 8));
      list.push_back(value);
    };
    uint32_t size = uint32_t(console.genuine.size());
    Bytes unchanged, spread;
    patch(unchanged, 538, console.genuine[538]);
    for(uint32_t n = 0; n < 16; n++) {
      uint32_t offset = 538 + (size - 538) / 16 * n;
      patch(spread, offset, uint8_t(console.genuine[offset] ^ 0x80));
    }
    return {unchanged, spread};
  }

  // Symbol map operations: inserts in two banks, an address taken twice, a
  // name in two banks, lookups between and past the symbols, then a bank map
  // destroyed before its names are looked up.
  auto symbolOperations() -> std::vector<Bytes> {
    auto operation = [](Bytes& out, uint8_t kind, uint8_t bank, uint16_t address, const std::string& name = {}) {
      out.push_back(kind);
      out.push_back(bank);
      little16(out, address);
      if(kind == 0 || kind == 2) {
        out.push_back(uint8_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
      }
    };
    Bytes inserts, lifetime;
    operation(inserts, 0, 0, 0x0100, "start");
    operation(inserts, 0, 0, 0x0200, "main");
    operation(inserts, 0, 0, 0x0200, "again");
    operation(inserts, 0, 1, 0x4000, "main");
    operation(inserts, 0, 1, 0x4010, "b`");
    operation(inserts, 0, 1, 0x4020, "ab");
    for(uint16_t address : {0x0050, 0x0100, 0x0150, 0x0200, 0x0250}) operation(inserts, 1, 0, address);
    operation(inserts, 2, 0, 0, "main");
    operation(inserts, 2, 0, 0, "ab");
    operation(inserts, 2, 0, 0, "none");
    lifetime = inserts;
    operation(lifetime, 3, 1, 0);
    operation(lifetime, 2, 0, 0, "b`");
    operation(lifetime, 1, 1, 0x4010);
    operation(lifetime, 4, 0, 0);
    operation(lifetime, 2, 0, 0, "start");
    return {inserts, lifetime};
  }
}

namespace {

// Chip inputs: memories and a chip state from the bytes, then register
// accesses in pairs (operation, value).
auto spc7110Inputs() -> std::vector<Bytes> {
  // A transfer from table entry 0, the tile bytes read, a multiply and a
  // divide, the data port stepped; then the same with a loaded state.
  Bytes transfer = {0x4f};
  for(uint8_t reg : {0x01, 0x02, 0x03, 0x04, 0x06}) transfer.push_back(uint8_t(0x40 | reg)), transfer.push_back(0);
  for(uint32_t n = 0; n < 40; n++) transfer.push_back(0x00), transfer.push_back(0);
  for(uint8_t reg : {0x20, 0x21, 0x24, 0x25, 0x26, 0x27}) transfer.push_back(uint8_t(0x40 | reg)), transfer.push_back(0x81);
  for(uint8_t reg : {0x18, 0x11, 0x16}) transfer.push_back(uint8_t(0x40 | reg)), transfer.push_back(0x1f);
  for(uint32_t n = 0; n < 20; n++) transfer.push_back(0x10), transfer.push_back(0);
  Bytes state = transfer;
  state[0] = 0xcd;
  Bytes pixels = {0x43};
  for(uint32_t n = 0; n < 256; n++) pixels.push_back(uint8_t(n * 37 + (n >> 3)));
  return {transfer, state, pixels};
}

// A host time, a clock block (its stamp also past the signed range), then
// port accesses in pairs.
auto sharpInputs() -> std::vector<Bytes> {
  Bytes input = {0x00, 0xf1, 0x53, 0x65, 0, 0, 0, 0};
  for(uint8_t byte : {0x54, 0x43, 0x42, 0x71, 0x72, 0x44, 0x02, 0x0a}) input.push_back(byte);
  for(uint8_t byte : {0x00, 0x00, 0x53, 0x65, 0, 0, 0, 0}) input.push_back(byte);
  const uint8_t accesses[][2] = {{0x01, 0x0d}, {0x01, 0x0e}, {0x01, 0x00}, {0x01, 0x05}, {0x80, 0x00},
                                 {0x01, 0x0e}, {0x01, 0x04}, {0x80, 0x00}, {0x80, 0x00}, {0x81, 0x00}};
  for(auto& access : accesses) input.push_back(access[0]), input.push_back(access[1]);
  Bytes far = input;
  for(uint32_t n = 16; n < 24; n++) far[n] = n == 23 ? 0x80 : 0;
  return {input, far};
}

// A host time, a clock block, the control byte, then accesses in pairs.
auto epsonInputs() -> std::vector<Bytes> {
  Bytes input = {0x00, 0xf1, 0x53, 0x65, 0, 0, 0, 0};                            // host time
  for(uint8_t byte : {0x58, 0x59, 0x23, 0x28, 0x02, 0x24, 0x26, 0x44}) input.push_back(byte);
  for(uint8_t byte : {0x00, 0x00, 0x53, 0x65, 0, 0, 0, 0}) input.push_back(byte);  // saved earlier
  input.push_back(0x00);
  const uint8_t accesses[][2] = {{0x00, 0x01}, {0x01, 0x0c}, {0xc0, 0x08}, {0x01, 0x00}, {0xc0, 0x08},
                                 {0x41, 0x00}, {0x8d, 0x01}, {0xc4, 0x80}, {0x8d, 0x00}, {0xff, 0x7f}};
  for(auto& access : accesses) input.push_back(access[0]), input.push_back(access[1]);
  Bytes state = input;
  state[24] = 0x80;
  return {input, state};
}

  // The file a 1 MiB pack writes, and one with an unlocked, often erased block.
  auto bsMemoryMetadata() -> std::vector<Bytes> {
    std::string text = "flash\n  vendor: 0x00b0\n  device: 0x66a8\n  serial: 0x000123456789\n";
    std::string edited = text;
    for(uint32_t n = 0; n < 16; n++) {
      std::string id = std::to_string(n);
      text += "  block\n    id: " + id + "\n    erased: 1\n    locked: true\n";
      edited += "  block\n    id: " + id + "\n    erased: " + (n == 3 ? "4294967295" : "1") + "\n    locked: " +
                (n == 3 ? "false" : "true") + "\n";
    }
    return {bytes(text), bytes(edited)};
  }

  // Patches for the pack's genuine state: none, and one byte in each of the
  // last 2 KiB's sixteenths, where the chips' fields lie.
  auto bsMemoryStatePatches() -> std::vector<Bytes> {
    auto& state = Satellaview::genuine();
    uint32_t size = uint32_t(state.size());
    Bytes spread;
    for(uint32_t n = 0; n < 16; n++) {
      uint32_t offset = size - 0x800 + n * 0x80;
      for(uint32_t k = 0; k < 3; k++) spread.push_back(uint8_t(offset >> k * 8));
      spread.push_back(uint8_t(state[offset] ^ 0x81));
    }
    return {Bytes{}, spread};
  }

  // Small games with a mapper, battery RAM and a clock (MBC3), and their
  // backups: whole, cut short, and one with a clock block too long.
  auto gameBoyCartridges() -> std::vector<Bytes> {
    std::vector<Bytes> result;
    for(uint8_t mapper : {0x03, 0x10, 0x1b}) {
      Bytes image(0x8000, 0);
      image[0x147] = mapper;
      image[0x148] = 0x00;
      image[0x149] = 0x02;
      const uint8_t code[] = {0x3E, 0x0A, 0xEA, 0x00, 0x00, 0x21, 0x00, 0xA0, 0x34, 0x18, 0xFD};
      for(uint32_t n = 0; n < sizeof code; n++) image[0x100 + n] = code[n];
      for(size_t backup : {size_t(0x2000), size_t(0x2000 + 48), size_t(0x1000), size_t(0x2000 + 200)}) {
        Bytes input = {mapper, uint8_t(image.size() / 4), uint8_t(image.size() / 4 >> 8)};
        input.insert(input.end(), image.begin(), image.end());
        for(size_t n = 0; n < backup; n++) input.push_back(uint8_t(n * 7));
        result.push_back(std::move(input));
      }
    }
    return result;
  }

  // Translation files: plain, with a byte-order mark, cut inside a text,
  // and with lines the reader stops at.
  auto translationFiles() -> std::vector<Bytes> {
    return {bytes("Common.Error = \"Fehler\"\nStates.Saved = \"Gespeichert [|]\"\n"),
            bytes("\xEF\xBB\xBF" "Common.Error = \"Erreur\"\r\nStates.Saved = \"\"\r\n"),
            bytes("Common.Error = \"cut"), bytes("= \"no key\"\nCommon.Error \"no sign\"\n")};
  }

  // Each board with its files at their own sizes, one shorter, one longer.
  auto memoryFiles() -> std::vector<Bytes> {
    std::vector<Bytes> result;
    auto file = [](Bytes& input, uint8_t name, uint32_t length) {
      for(uint8_t byte : {name, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16)}) input.push_back(byte);
      for(uint32_t n = 0; n < length; n++) input.push_back(uint8_t(n * 29 + name));
    };
    for(int32_t change : {0, -1, 7}) {
      Bytes saveRam = {0};
      file(saveRam, 0, 0x2000 + change);
      file(saveRam, 5, 0x40 + change);
      file(saveRam, 6, 0x100);
      Bytes dsp = {1};
      file(dsp, 1, 0x1800 * 3 / 2 + change);
      file(dsp, 2, 0x800 * 2 / 2 + change);
      file(dsp, 3, 0x200 + change);
      Bytes clock = {0x82};
      file(clock, 0, 0x2000 + change);
      file(clock, 4, 16 + change);
      for(auto* input : {&saveRam, &dsp, &clock}) result.push_back(*input);
    }
    return result;
  }

  // A state archive of three states (of another game: they list, read and
  // are refused), and the same with its second record pointing past the
  // end and with a wrong count.
  auto stateArchives() -> std::vector<Bytes> {
    auto& console = Fuzz::Console::instance();
    if(!console.ready(false)) return {};
    auto coded = molv::Encode::RLE<1>({console.genuine.data(), uint32_t(console.genuine.size())});
    Bytes entry;
    for(uint32_t value : {0x5A220000u, uint32_t(coded.size()), 0u}) {
      for(uint32_t n = 0; n < 4; n++) entry.push_back(uint8_t(value >> n * 8));
    }
    entry.insert(entry.end(), coded.data(), coded.data() + coded.size());
    Fuzz::ScratchFile file("seed.vkz");
    std::error_code ignored;
    std::filesystem::create_directories(file.folder, ignored);
    {
      molv::Encode::ZIP zip(file.path.c_str());
      for(auto name : {"Quick/Slot 1.vkt", "Managed/Boss.vkt", "Managed/Cave.vkt"}) zip.append(name, entry.data(), uint32_t(entry.size()));
      if(!zip.finish()) return {};
    }
    Bytes whole = file.read();
    size_t end = whole.size() - 22;
    size_t first = whole[end + 16] | whole[end + 17] << 8 | whole[end + 18] << 16 | size_t(whole[end + 19]) << 24;
    size_t second = first + 46 + 16;
    Bytes pastEnd = whole;
    pastEnd[second + 45] = 0x7f;
    Bytes miscounted = whole;
    miscounted[end + 8] = miscounted[end + 10] = 2;
    return {whole, pastEnd, miscounted};
  }

  // Movies from power-on with a gamepad, a mouse and a multitap each, one
  // with a state of another game (refused), and files too short to be one.
  auto movies() -> std::vector<Bytes> {
    std::vector<Bytes> result;
    for(uint8_t device : {1, 2, 3, 4, 6}) {
      Bytes movie = {device, uint8_t(device == 3 ? 1 : device), 1, 'V', 'K', 'V', '1', 0, 0, 0, 0};
      for(uint32_t n = 0; n < 600; n++) movie.push_back(uint8_t(n * 5)), movie.push_back(uint8_t(n >> 3));
      result.push_back(std::move(movie));
    }
    auto& console = Fuzz::Console::instance();
    if(console.ready(false)) {
      Bytes withState = {1, 1, 0, 'V', 'K', 'V', '1'};
      uint32_t size = uint32_t(console.genuine.size());
      for(uint32_t n = 0; n < 4; n++) withState.push_back(uint8_t(size >> n * 8));
      withState.insert(withState.end(), console.genuine.begin(), console.genuine.end());
      for(uint32_t n = 0; n < 64; n++) withState.push_back(uint8_t(n));
      result.push_back(std::move(withState));
    }
    result.push_back({1, 1, 0, 'V', 'K', 'V'});
    return result;
  }

  // A database naming the program's game by its SHA-256: as a plain LoROM
  // game, with save RAM and a clock, and an entry without a board.
  auto databases() -> std::vector<Bytes> {
    auto image = Fuzz::ProgramGame::image();
    molv::Hash::SHA256 hash;
    hash.input(image);
    std::string digest = hash.digest().data();
    auto entry = [&](const std::string& board) {
      return "game\n  sha256: " + digest + "\n  label:  Game\n  name:   Game\n  title:  GAME\n  region: SHVC-GAME-JPN\n" +
             board;
    };
    std::string rom = "    memory\n      type: ROM\n      size: 0x8000\n      content: Program\n";
    std::string ram = "    memory\n      type: RAM\n      size: 0x2000\n      content: Save\n";
    return {bytes("database\n  revision: 2026-12-29\n\n" + entry("  board:  SHVC-1A0N-01\n" + rom)),
            bytes(entry("  board:  SHVC-1A3B-20\n" + rom + ram) + "\n" + entry("  board:  LOROM\n" + rom)),
            bytes(entry(""))};
  }

  // For each model: a state at power-on and one after the game ran a while.
  auto gameBoyStates() -> std::vector<Bytes> {
    std::vector<Bytes> result;
    for(uint8_t model = 0; model < 3; model++) {
      for(uint32_t steps : {0u, 50000u}) {
        auto gb = std::make_unique<GB_machine>();
        Fuzz::gameBoyMachine(gb.get(), model);
        for(uint32_t n = 0; n < steps; n++) GB_step_machine(gb.get());
        Bytes state(1 + GB_state_size(gb.get()));
        state[0] = model;
        GB_state_to_bytes(gb.get(), state.data() + 1);
        GB_release_machine(gb.get());
        result.push_back(std::move(state));
      }
    }
    return result;
  }
}

namespace {

  // A solid block of LZMA2 with a stored header, two entries over Delta and
  // LZMA1 with a packed header, and a stored block of two entries.
  auto sevenZips() -> std::vector<Bytes> {
    namespace Z = SevenZip;
    std::vector<Z::File> files = {{"game.sfc", Console::program()}, {"folder/readme.txt", bytes(std::string("Read me.\n"))}};
    lzma_options_lzma lz, lz1;
    lzma_options_delta delta;
    return {Z::archive({files[0]}, {Z::lzma2(lz)}, false), Z::archive(files, {Z::delta(delta, 2), Z::lzma1(lz1)}, true),
            Z::archive(files, {Z::copy()}, false)};
  }

  // Settings files: every section, values out of their ranges, entries of
  // other units, and a byte-order mark.
  auto settingsFiles() -> std::vector<Bytes> {
    std::string file =
      "Video\n  Driver: OpenGL 3.2\n  Multiplier: 99\n  Shader: None\n  Luminance: 250\n"
      "Audio\n  Frequency: 1\n  Skew: -5000\n  Volume: 300\n"
      "Input\n  Frequency: 0\n  Defocus: Block\n"
      "Path\n  Games: /games/\n  Recent\n    SuperFamicom: /games/a.sfc\n"
      "Emulator\n  AutoSaveMemory\n    Interval: 0\n  Hack\n    CPU\n      Overclock: 1000\n"
      "Recent\n  Game\n    path: /games/a.sfc\n"
      "Input\n  Mapping\n    Controller\n      Up: 0x1/0/0\n";
    return {bytes(file), bytes("\xef\xbb\xbf" + file)};
  }

  // Cheat files: an enabled cheat and one whose name and code take lines.
  auto cheatFiles() -> std::vector<Bytes> {
    return {bytes(std::string("cheat\n  name: Jump\n  code: 7e0dbe=09\n  enable\n\n"
                              "cheat\n  name\n    :Two\n    :lines\n  code: 7e0010=05+7e0011=06\n\n"))};
  }

  // A shader folder's manifest, then after a zero byte a pass's source.
  auto shaderManifests() -> std::vector<Bytes> {
    std::string manifest =
      "settings\n  curvature: 0.5\n  mask: 3\n"
      "input\n  history: 4\n  format: rgba16f\n  filter: nearest\n  wrap: edge\n"
      "output\n  width: 200%\n  height: 1080\n"
      "program\n  width: 50%\n  height: 50%\n  modulo: 600\n  format: rgb10a2\n  fragment: pass.glsl\n"
      "  pixmap: mask.png\n    filter: nearest\n"
      "program\n  width: 640\n  filter: nearest\n  wrap: repeat\n";
    std::string source = "#version 150\n#in curvature\n  #in mask // the pattern\n#in missing\nvoid main() {}\n";
    Bytes both = bytes(manifest);
    both.push_back(0);
    auto tail = bytes(source);
    both.insert(both.end(), tail.begin(), tail.end());
    return {both, bytes(std::string("input\n  history: 9\n"))};
  }

  // A chip board's genuine state as it is, and with one byte changed in
  // each sixteenth of the chip's part.
  auto chipStates(uint8_t board) -> std::vector<Bytes> {
    Bytes spread;
    auto& state = Chips::genuine(board);
    auto window = Chips::game(board).window;
    for(uint32_t n = 0; n < 16; n++) {
      uint32_t within = window.length * n / 16 + window.length / 32;
      uint32_t offset = 0x800000 | within;
      for(uint32_t k = 0; k < 3; k++) spread.push_back(uint8_t(offset >> k * 8));
      spread.push_back(uint8_t(state[window.offset + within] ^ 0x81));
    }
    return {Bytes{}, spread};
  }
}

auto seeds(const std::string& target) -> std::vector<Bytes> {
  if(target == "qel") {
    auto database = SuperFamicom::boardDatabase();
    return {bytes(Console::manifest()), Bytes(database.begin(), database.begin() + std::min<size_t>(database.size(), 4096)),
            bytes("root: value\n  child=\"quoted\" other\n    leaf\n      :multi\n      :line\n")};
  }
  if(target == "inflate") return {deflateRaw(sample(), 9), deflateRaw(sample(), 0), deflateRaw(sample(), 6, Z_FIXED), deflateRaw(sample(), 9, Z_RLE)};
  if(target == "zip") return {storedArchive(), deflatedArchive()};
  if(target == "png") return pngs();
  if(target == "bmp") return bmps();
  if(target == "rle") return rles();
  if(target == "ips") return ipses();
  if(target == "bps") return bpses();
  if(target == "header") return headers();
  if(target == "slot-media") return slotMedia();
  if(target == "manifest") return {bytes(Console::manifest())};
  if(target == "cheat") return {bytes("7E0010=05\n7e0020?00?01+00C000=EA\n$7E0DBE/0x1FF\n")};
  if(target == "spc7110") return spc7110Inputs();
  if(target == "epson-rtc") return epsonInputs();
  if(target == "sharp-rtc") return sharpInputs();
  if(target == "gb-state") return gameBoyStates();
  if(target == "gb-cartridge") return gameBoyCartridges();
  if(target == "translation") return translationFiles();
  if(target == "memory-files") return memoryFiles();
  if(target == "state-archive") return stateArchives();
  if(target == "movie") return movies();
  if(target == "database") return databases();
  if(target == "state-dot") return states(false);
  if(target == "state-fast") return states(true);
  if(target == "state-patch-dot") return statePatches(false);
  if(target == "state-patch-fast") return statePatches(true);
  if(target == "symbols") return symbolOperations();
  if(target == "bs-memory-metadata") return bsMemoryMetadata();
  if(target == "state-bs-memory") return bsMemoryStatePatches();
  if(target == "seven-zip") return sevenZips();
  if(target == "settings") return settingsFiles();
  if(target == "cheat-file") return cheatFiles();
  if(target == "shader-manifest") return shaderManifests();
  if(target == "state-superfx") return chipStates(Chips::SuperFX);
  if(target == "state-sa1") return chipStates(Chips::SA1);
  if(target == "state-dsp1") return chipStates(Chips::DSP1);
  if(target == "state-hitachi-dsp") return chipStates(Chips::HitachiDSP);
  if(target == "state-cx4") return chipStates(Chips::Cx4);
  return {};
}

}
