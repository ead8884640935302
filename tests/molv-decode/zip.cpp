/*
 * Tests the ZIP writer and reader against hand-built bytes, against each other and against
 * external tools. Writer tests create an archive in a temporary folder, let the writer finish,
 * then compare the file or read it back. Reader tests mostly assemble an archive in memory with
 * buildArchive, change chosen bytes at known record offsets, and check whether open refuses it or
 * extract gives an empty result. An in-memory archive has to stay alive as long as the reader's
 * entries are used, because they point into it. Tests that need zip, unzip or python3 are skipped
 * when the tool does not answer.
 */
#include "molv/decode/zip.hpp"
#include "molv/encode/zip.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "picture-writer.hpp"

#if defined(TARQUIL_HAVE_ZLIB)
#include <zlib.h>
#endif

using tarquil::test::Bytes;
using tarquil::test::crc32;
using tarquil::test::putLE16;
using tarquil::test::putLE32;

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty, so a missing output shows up as a failed comparison
// with the expected bytes. Binary mode keeps line ends unchanged on Windows.
auto readFile(const fs::path& path) -> Bytes {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the parent folders first, since an ofstream does not make them. The stream closes on
// return, so the caller can read the file or hand it to a tool at once.
void writeFile(const fs::path& path, const Bytes& data) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

auto text(const std::string& s) -> Bytes { return Bytes(s.begin(), s.end()); }

// The same seed gives the same bytes on each run, so a failure repeats. Such data hardly
// compresses, which makes it a good opposite to the long runs of one value used elsewhere.
auto noise(size_t size, uint32_t seed) -> Bytes {
  std::mt19937 random(seed);
  Bytes b(size);
  for(auto& byte : b) byte = uint8_t(random());
  return b;
}

auto operator+(Bytes a, const Bytes& b) -> Bytes {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

auto toBytes(const molv::vector<uint8_t>& v) -> Bytes { return Bytes(v.begin(), v.end()); }

// Runs a harmless version query and takes exit status 0 as proof that the tool exists. On Windows
// the answer is false, so the tests built on shell commands are skipped there.
auto haveTool(const char* command) -> bool {
#if defined(_WIN32)
  (void)command;
  return false;
#else
  return std::system((std::string(command) + " > /dev/null 2>&1").c_str()) == 0;
#endif
}

auto run(const std::string& command) -> int { return std::system(command.c_str()); }

// Declare it before the readers and writers of a test: locals are destroyed in reverse order, so
// those let go of their files before the folder is removed.
struct TempFolder {
  fs::path path;
  TempFolder() {
    // The random suffix keeps test runs at the same time from sharing a folder.
    path = fs::temp_directory_path() / ("tarquil-zip-" + std::to_string(std::random_device()()));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which inside a
    // destructor would end the program.
    fs::remove_all(path, ignored);
  }
  auto operator/(const std::string& name) const -> fs::path { return path / name; }
};

// A test-side archive builder for crafted and hostile archives.
struct ArchiveEntry {
  std::string name;
  Bytes stored;  // the bytes as they stand in the archive
  // 0 is stored and 8 is DEFLATE. Method, size and crc are written into both headers as they
  // stand, without a check against the stored bytes, so a test can make an entry that lies about
  // its contents.
  uint32_t method = 0;
  uint32_t size = 0;  // uncompressed
  uint32_t crc = 0;
  // Kept apart from the central extra field because the two may differ in length, and the data
  // starts after the local one.
  Bytes localExtra;
  Bytes centralExtra;
  std::string comment;
};

// Size and CRC-32 come from the uncompressed data, while the compressed size is taken later from
// stored.
auto entry(const std::string& name, const Bytes& stored, uint32_t method, const Bytes& data) -> ArchiveEntry {
  ArchiveEntry e;
  e.name = name;
  e.stored = stored;
  e.method = method;
  e.size = uint32_t(data.size());
  e.crc = crc32(data.data(), data.size());
  return e;
}

auto storedEntry(const std::string& name, const Bytes& data) -> ArchiveEntry {
  return entry(name, data, 0, data);
}

// A raw DEFLATE stream of one stored block.
auto deflatedEntry(const std::string& name, const Bytes& data) -> ArchiveEntry {
  // 0x01 marks the final block and block type 0, stored. The length and its complement follow, low
  // byte first: 13 bytes of data give 01 0D 00 F2 FF, so the stream is five bytes longer than the
  // data. The 16-bit length limits the data to 65535 bytes.
  Bytes d = {0x01};
  putLE16(d, uint32_t(data.size()));
  putLE16(d, uint32_t(~data.size() & 0xFFFF));
  d.insert(d.end(), data.begin(), data.end());
  return entry(name, d, 8, data);
}

// Writes the local headers with their data, then the central directory, then the end record.
// Offsets are counted from the start of the result, so bytes put in front of it later are not
// accounted for.
auto buildArchive(const std::vector<ArchiveEntry>& entries, const std::string& comment = "") -> Bytes {
  Bytes b;
  std::vector<uint32_t> offsets;
  for(const auto& e : entries) {
    // Remembered here because the central record of this entry must point back to its local
    // header.
    offsets.push_back(uint32_t(b.size()));
    putLE32(b, 0x04034B50);
    // Version needed, flags, method, time and date. Date 0x21 is 1 << 5 | 1, the first of January
    // 1980, as the year counts from 1980.
    putLE16(b, 20), putLE16(b, 0), putLE16(b, e.method), putLE16(b, 0), putLE16(b, 0x21);
    putLE32(b, e.crc), putLE32(b, uint32_t(e.stored.size())), putLE32(b, e.size);
    putLE16(b, uint32_t(e.name.size())), putLE16(b, uint32_t(e.localExtra.size()));
    b.insert(b.end(), e.name.begin(), e.name.end());
    b.insert(b.end(), e.localExtra.begin(), e.localExtra.end());
    b.insert(b.end(), e.stored.begin(), e.stored.end());
  }
  uint32_t start = uint32_t(b.size());
  for(size_t n = 0; n < entries.size(); n++) {
    const auto& e = entries[n];
    putLE32(b, 0x02014B50);
    // The central record starts with one version field more than the local header, so the fields
    // after it sit two bytes further on: flags at 8 instead of 6, for example.
    putLE16(b, 20), putLE16(b, 20), putLE16(b, 0), putLE16(b, e.method), putLE16(b, 0), putLE16(b, 0x21);
    putLE32(b, e.crc), putLE32(b, uint32_t(e.stored.size())), putLE32(b, e.size);
    putLE16(b, uint32_t(e.name.size())), putLE16(b, uint32_t(e.centralExtra.size())), putLE16(b, uint32_t(e.comment.size()));
    // Disk number, internal and external attributes, and last the local header's offset, at bytes
    // 42 to 45 of the record. The damage tests below change that field.
    putLE16(b, 0), putLE16(b, 0), putLE32(b, 0), putLE32(b, offsets[n]);
    b.insert(b.end(), e.name.begin(), e.name.end());
    b.insert(b.end(), e.centralExtra.begin(), e.centralExtra.end());
    b.insert(b.end(), e.comment.begin(), e.comment.end());
  }
  // Taken before the end record is added, so that end - start is the size of the directory alone.
  uint32_t end = uint32_t(b.size());
  putLE32(b, 0x06054B50);
  putLE16(b, 0), putLE16(b, 0), putLE16(b, uint32_t(entries.size())), putLE16(b, uint32_t(entries.size()));
  putLE32(b, end - start), putLE32(b, start), putLE16(b, uint32_t(comment.size()));
  b.insert(b.end(), comment.begin(), comment.end());
  return b;
}

// The reader works on the caller's bytes, so pass an archive that outlives the entries, not a
// temporary whose entries are used afterwards.
auto list(molv::Decode::ZIP& zip, const Bytes& archive) -> bool { return zip.open(archive.data(), uint32_t(archive.size())); }

// Every entry's name and extracted bytes.
auto contents(const molv::Decode::ZIP& zip) -> std::vector<std::pair<std::string, Bytes>> {
  std::vector<std::pair<std::string, Bytes>> out;
  // The name is copied by its length. An entry that extract refuses gives empty bytes just like an
  // empty entry, so callers compare with the expected data.
  for(const auto& f : zip.file) out.push_back({std::string(f.name.data(), f.name.size()), toBytes(zip.extract(f))});
  return out;
}

// Packs a time as the pair of DOS time and date in local time. Hours start at bit 11, minutes at
// bit 5, and seconds are halved to fit five bits. The date 2023-11-14 becomes 43 << 9 | 11 << 5 |
// 14 = 22382. The result of localtime is copied at once because later calls may overwrite it.
auto localDosFields(time_t t) -> std::pair<uint32_t, uint32_t> {
  std::tm tm = *std::localtime(&t);
  return {uint32_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2),
          uint32_t((tm.tm_year + 1900 - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday)};
}

// The odd second makes rounding visible: an archive gives back 1700000000.
const time_t someTime = 1700000001;  // 2023-11-14, an odd second

}  // namespace

TEST(ZIPWriter, WritesTheRecordsByteForByte) {
  TempFolder temp;
  fs::path path = temp / "one.zip";
  Bytes data = text("hello");
  {
    // The inner scope matters: the writer completes the file when it is destroyed, and the file is
    // read right after.
    molv::Encode::ZIP zip(path.string().c_str());
    // The backslash must come out as a slash in both copies of the name.
    zip.append("dir\\hi.txt", data.data(), uint32_t(data.size()), someTime);
  }
  auto [time, date] = localDosFields(someTime);
  uint32_t crc = crc32(data.data(), data.size());
  Bytes expected;
  putLE32(expected, 0x04034B50);
  // Version 20, no flags, method 0 for stored, then the time and date computed by the test itself
  // rather than by the writer.
  putLE16(expected, 20), putLE16(expected, 0), putLE16(expected, 0), putLE16(expected, time), putLE16(expected, date);
  putLE32(expected, crc), putLE32(expected, 5), putLE32(expected, 5), putLE16(expected, 10), putLE16(expected, 0);
  for(char c : std::string("dir/hi.txt")) expected.push_back(uint8_t(c));
  expected.insert(expected.end(), data.begin(), data.end());
  putLE32(expected, 0x02014B50);
  putLE16(expected, 20), putLE16(expected, 20), putLE16(expected, 0), putLE16(expected, 0);
  putLE16(expected, time), putLE16(expected, date);
  putLE32(expected, crc), putLE32(expected, 5), putLE32(expected, 5);
  putLE16(expected, 10), putLE16(expected, 0), putLE16(expected, 0), putLE16(expected, 0), putLE16(expected, 0);
  // The external attributes are zero, and so is the offset, since the only local header begins the
  // file.
  putLE32(expected, 0), putLE32(expected, 0);
  for(char c : std::string("dir/hi.txt")) expected.push_back(uint8_t(c));
  putLE32(expected, 0x06054B50);
  putLE16(expected, 0), putLE16(expected, 0), putLE16(expected, 1), putLE16(expected, 1);
  // The directory is one 46-byte record plus the 10-byte name. It starts after the 30-byte local
  // header, the name and the 5 data bytes, at offset 45.
  putLE32(expected, 46 + 10), putLE32(expected, 30 + 10 + 5), putLE16(expected, 0);
  EXPECT_EQ(readFile(path), expected);
}

TEST(ZIPWriter, ArchivesReopenWithEveryEntryInOrder) {
  TempFolder temp;
  fs::path path = temp / "states.zip";
  Bytes big = noise(10000, 1);  // crosses the file buffer's pages
  Bytes small = text("quick state");
  // Taken before the writer exists, as the lower bound for the entry that gets the default time.
  time_t before = std::time(nullptr);
  {
    molv::Encode::ZIP zip(path.string().c_str());
    zip.append("Quick/Slot 1.bst", big.data(), uint32_t(big.size()), someTime);
    zip.append("Quick\\Undo.bst", small.data(), uint32_t(small.size()), someTime + 3600);
    zip.append("empty", nullptr, 0, 0);  // default time: when the writer was made
    zip.append("old", small.data(), 1, 86400);  // 1970: before DOS time begins
  }
  molv::Decode::ZIP zip;
  ASSERT_TRUE(zip.open(path.string().c_str()));
  // An ASSERT, because the indexing below would run past a shorter list.
  ASSERT_EQ(zip.file.size(), 4u);
  auto all = contents(zip);
  EXPECT_EQ(all[0].first, "Quick/Slot 1.bst");
  EXPECT_EQ(all[0].second, big);
  EXPECT_EQ(all[1].first, "Quick/Undo.bst");
  EXPECT_EQ(all[1].second, small);
  EXPECT_EQ(all[2].first, "empty");
  EXPECT_TRUE(all[2].second.empty());
  // DOS times hold even seconds.
  EXPECT_EQ(zip.file[0].timestamp, someTime - 1);
  EXPECT_EQ(zip.file[1].timestamp, someTime + 3600 - 1);
  // Rounding to an even second can put the stored time one second before the real one, so the
  // lower bound is loosened by two.
  EXPECT_GE(zip.file[2].timestamp, before - 2);
  EXPECT_LE(zip.file[2].timestamp, std::time(nullptr));
  EXPECT_EQ(zip.file[0].method, 0u);
  // The CRC-32 of no data is 0.
  EXPECT_EQ(zip.file[2].crc32, 0u);
  // Times before 1980 are held to the first DOS time.
  time_t oldest = zip.file[3].timestamp;
  std::tm tm = *std::localtime(&oldest);
  EXPECT_EQ(tm.tm_year + 1900, 1980);
  EXPECT_EQ(tm.tm_mon, 0);
  EXPECT_EQ(tm.tm_mday, 1);
  // Only one byte of the text was passed to append.
  EXPECT_EQ(all[3].second, text("q"));
}

TEST(ZIPWriter, OutputPassesUnzipAndPython) {
  if(!haveTool("unzip -v") || !haveTool("python3 --version")) GTEST_SKIP() << "needs unzip and python3";
  TempFolder temp;
  fs::path path = temp / "out.zip";
  std::vector<std::pair<std::string, Bytes>> entries = {
    {"a.txt", text("first entry\n")}, {"folder/b.bin", noise(70000, 2)}, {"folder\\c.bin", noise(3, 3)}, {"z", {}}};
  {
    molv::Encode::ZIP zip(path.string().c_str());
    // Mixes an empty entry, a binary one above 64 KB and a name with a backslash, and the writer
    // has to finish before unzip runs below.
    for(const auto& [name, data] : entries) zip.append(name.c_str(), data.data(), uint32_t(data.size()), someTime);
  }
  std::string archive = "'" + path.string() + "'";
  EXPECT_EQ(run("unzip -tq " + archive + " > /dev/null"), 0) << "unzip's own test, CRCs included";
  // -o overwrites without asking, so the command cannot stop at a prompt.
  ASSERT_EQ(run("unzip -qo " + archive + " -d '" + (temp / "out").string() + "'"), 0);
  // Taken by value, because the loop below rewrites the name to the path unzip creates:
  // folder\\c.bin is found as folder/c.bin.
  for(auto [name, data] : entries) {
    for(auto& c : name) c = c == '\\' ? '/' : c;
    EXPECT_EQ(readFile(temp / "out" / name), data) << name;
  }
  // Python's reader: names, CRCs and the DOS time in local time.
  std::tm tm = *std::localtime(&someTime);
  char stamp[64];
  // Dividing and multiplying by 2 drops the odd second, as the archive does: 21 becomes 20.
  std::snprintf(stamp, sizeof stamp, "(%d, %d, %d, %d, %d, %d)", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec / 2 * 2);
  // testzip returns None when all entries read back with the right CRC-32. A failed assert ends
  // Python with a nonzero status, which run passes on to the test.
  std::string script = "import sys, zipfile\n"
                       "z = zipfile.ZipFile(sys.argv[1])\n"
                       "assert z.testzip() is None\n"
                       "assert z.namelist() == ['a.txt', 'folder/b.bin', 'folder/c.bin', 'z'], z.namelist()\n"
                       "assert all(i.date_time == " + std::string(stamp) + " for i in z.infolist()), z.infolist()[0].date_time\n";
  // A script file avoids quoting the Python code for the shell.
  writeFile(temp / "check.py", text(script));
  EXPECT_EQ(run("python3 '" + (temp / "check.py").string() + "' " + archive), 0);
}

TEST(ZIPReader, ReadsArchivesOfTheZipTool) {
  if(!haveTool("zip -v")) GTEST_SKIP() << "needs zip";
  TempFolder temp;
  std::vector<std::pair<std::string, Bytes>> files = {
    {"game.sfc", noise(131072, 4)}, {"readme.txt", text(std::string(5000, 'x') + "end\n")}, {"sub/empty.dat", {}}};
  for(const auto& [name, data] : files) writeFile(temp / "in" / name, data);
  // Level 0 stores everything, while 1 and 9 give the fastest and the strongest DEFLATE streams.
  for(const char* level : {"-0", "-1", "-9"}) {
    SCOPED_TRACE(level);
    fs::path path = temp / (std::string("t") + level + ".zip");
    // zip runs inside the input folder, so names are stored relative to it. The files are named in
    // the order of the list above, which the comparison by index relies on.
    ASSERT_EQ(run("cd '" + (temp / "in").string() + "' && zip -q " + level + " -r '" + path.string() +
                  "' game.sfc readme.txt sub/empty.dat"), 0);
    molv::Decode::ZIP zip;
    ASSERT_TRUE(zip.open(path.string().c_str()));
    auto all = contents(zip);
    ASSERT_EQ(all.size(), files.size());
    for(size_t n = 0; n < files.size(); n++) {
      EXPECT_EQ(all[n].first, files[n].first);
      EXPECT_EQ(all[n].second, files[n].second) << files[n].first;
    }
    // Checked on readme.txt alone, because its 5000 equal letters surely shrink. zip may store
    // noise and empty files even when asked to compress.
    uint32_t expectedMethod = std::string(level) == "-0" ? 0 : 8;
    EXPECT_EQ(zip.file[1].method, expectedMethod);
  }
  // Zipped from a pipe: the local header leaves the sizes to a ZIP64 extra.
  fs::path piped = temp / "piped.zip";
  ASSERT_EQ(run("zip -q - - < '" + (temp / "in" / "game.sfc").string() + "' > '" + piped.string() + "'"), 0);
  molv::Decode::ZIP zip;
  ASSERT_TRUE(zip.open(piped.string().c_str()));
  ASSERT_EQ(zip.file.size(), 1u);
  EXPECT_EQ(toBytes(zip.extract(zip.file[0])), files[0].second);
}

TEST(ZIPReader, ReadsArchivesOfPythonZipfile) {
  if(!haveTool("python3 --version")) GTEST_SKIP() << "needs python3";
  TempFolder temp;
  // Half noise and half one repeated value, so a stream has stretches that do not compress as well
  // as long matches.
  Bytes payload = noise(40000, 5);
  payload.insert(payload.end(), 40000, 0x11);
  writeFile(temp / "payload.bin", payload);
  fs::path path = temp / "py.zip";
  // The archive comment contains an end record signature, so a search from the back meets a false
  // one before the real one. Levels 0 to 9 cover streams from plain stored blocks to the strongest
  // compression.
  std::string script = "import sys, zipfile\n"
                       "data = open(sys.argv[1], 'rb').read()\n"
                       "with zipfile.ZipFile(sys.argv[2], 'w') as z:\n"
                       "  z.comment = b'an archive comment with PK\\x05\\x06 inside and a tail longer than an end record'\n"
                       "  z.writestr(zipfile.ZipInfo('stored.bin', (2001, 2, 3, 4, 5, 6)), data, zipfile.ZIP_STORED)\n"
                       "  for level in range(10):\n"
                       "    z.writestr('deflated%d.bin' % level, data, zipfile.ZIP_DEFLATED, level)\n"
                       "  z.writestr('tiny.txt', b'x', zipfile.ZIP_DEFLATED)\n";
  writeFile(temp / "make.py", text(script));
  ASSERT_EQ(run("python3 '" + (temp / "make.py").string() + "' '" + (temp / "payload.bin").string() + "' '" + path.string() + "'"), 0);

  molv::Decode::ZIP zip;
  ASSERT_TRUE(zip.open(path.string().c_str()));
  // One stored entry, ten deflated ones and tiny.txt.
  ASSERT_EQ(zip.file.size(), 12u);
  for(const auto& f : zip.file) {
    std::string name(f.name.data(), f.name.size());
    SCOPED_TRACE(name);
    EXPECT_EQ(toBytes(zip.extract(f)), name == "tiny.txt" ? text("x") : payload);
    // Level 0 still counts as method 8: its data is a DEFLATE stream that happens to use stored
    // blocks.
    EXPECT_EQ(f.method, name == "stored.bin" ? 0u : 8u);
  }
  std::tm tm = {};
  time_t stamp = zip.file[0].timestamp;
  tm = *std::localtime(&stamp);
  EXPECT_EQ(tm.tm_year + 1900, 2001);
  EXPECT_EQ(tm.tm_mon + 1, 2);
  EXPECT_EQ(tm.tm_mday, 3);
  EXPECT_EQ(tm.tm_hour, 4);
  EXPECT_EQ(tm.tm_min, 5);
  // The second is even, so it survives the two-second steps of DOS time exactly.
  EXPECT_EQ(tm.tm_sec, 6);
}

#if defined(TARQUIL_HAVE_ZLIB)
TEST(ZIPReader, ExtractsZlibDeflatedEntries) {
  Bytes data = noise(3000, 6);
  data.insert(data.end(), 5000, 'q');
  Bytes packed(compressBound(uLong(data.size())));
  z_stream z{};
  // Window bits of -15 ask zlib for raw DEFLATE without its own header and checksum, which is the
  // form a ZIP entry holds.
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  z.next_in = data.data(), z.avail_in = uInt(data.size());
  z.next_out = packed.data(), z.avail_out = uInt(packed.size());
  // Z_STREAM_END from the single call shows that the whole stream fitted into the buffer.
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // Cut to the real length, because buildArchive writes the size of these bytes as the compressed
  // size.
  packed.resize(z.total_out);
  deflateEnd(&z);
  Bytes archive = buildArchive({entry("d.bin", packed, 8, data)});
  molv::Decode::ZIP zip;
  ASSERT_TRUE(list(zip, archive));
  EXPECT_EQ(toBytes(zip.extract(zip.file[0])), data);
}
#endif

TEST(ZIPReader, FindsTheEndRecordOnlyWhereItsCommentEnds) {
  std::vector<ArchiveEntry> one = {storedEntry("a", text("abc"))};
  struct Case {
    const char* name;
    Bytes archive;
    bool opens;
  };
  // The end record promises 7 comment bytes but 8 follow, so its comment no longer ends with the
  // archive.
  Bytes appended = buildArchive(one, "comment");
  appended.push_back('!');
  // A fake end record inside the comment, whose own comment length is wrong.
  Bytes fake = {0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 'x'};
  // An end record without a comment takes 22 bytes, so 21 cannot hold one. In the shifted cases
  // the empty directory's offset stays 0 while the record moves, and they must still open. The
  // fake record claims 9 comment bytes with one left, so the search has to go on to the real one.
  const Case cases[] = {
    {"plain", buildArchive(one), true},
    {"with a comment", buildArchive(one, "a comment"), true},
    {"bytes after the comment", appended, false},
    {"end record alone", buildArchive({}), true},
    {"end record at offset 22", Bytes(22, 0) + buildArchive({}), true},
    {"end record at offset 1", Bytes(1, 0) + buildArchive({}), true},
    {"end record at offset 23", Bytes(23, 0) + buildArchive({}), true},
    {"fake record in the comment", buildArchive(one, std::string(fake.begin(), fake.end())), true},
    {"21 bytes", Bytes(21, 0), false},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    molv::Decode::ZIP zip;
    EXPECT_EQ(list(zip, c.archive), c.opens);
  }
  Bytes withFake = buildArchive(one, std::string(fake.begin(), fake.end()));  // the bytes must outlive the entries
  molv::Decode::ZIP zip;
  ASSERT_TRUE(list(zip, withFake));
  ASSERT_EQ(zip.file.size(), 1u);
  EXPECT_EQ(toBytes(zip.extract(zip.file[0])), text("abc"));
}

TEST(ZIPReader, OpeningFilesRefusesWhatIsNoArchive) {
  TempFolder temp;
  writeFile(temp / "empty.zip", {});
  writeFile(temp / "short.zip", Bytes(21, 0x50));
  writeFile(temp / "good.zip", buildArchive({storedEntry("a", text("abc"))}));
  molv::Decode::ZIP zip;
  EXPECT_FALSE(zip.open((temp / "missing.zip").string().c_str()));
  EXPECT_FALSE(zip.open((temp / "empty.zip").string().c_str()));
  EXPECT_FALSE(zip.open((temp / "short.zip").string().c_str()));
  // The path of a folder exists but is not a readable file, and must be refused as well.
  EXPECT_FALSE(zip.open(temp.path.string().c_str()));
  EXPECT_TRUE(zip.file.empty());
  ASSERT_TRUE(zip.open((temp / "good.zip").string().c_str()));
  // The refused attempts above must not stop the same reader from opening a good archive.
  EXPECT_EQ(zip.file.size(), 1u);
  // Reopening closes the old listing first.
  EXPECT_FALSE(zip.open((temp / "empty.zip").string().c_str()));
  EXPECT_TRUE(zip.file.empty());
}

TEST(ZIPReader, EntryFieldsAndDataStart) {
  ArchiveEntry a = storedEntry("local-extra.bin", text("payload"));
  a.localExtra = Bytes(13, 0xAB);  // differs from the central extra: the local one counts
  // With the local extra field the payload starts at 30 + 15 + 13 = 58. Using this length instead
  // would start nine bytes too early.
  a.centralExtra = Bytes(4, 0xCD);
  a.comment = "entry comment";
  // The explicit length keeps the zero byte and what follows in the archive's name. The reader's
  // name ends before the zero, with size 3.
  ArchiveEntry b = storedEntry(std::string("cut\0here", 8), text("z"));
  ArchiveEntry c = deflatedEntry("deflated", text("deflated data"));
  molv::Decode::ZIP zip;
  Bytes archive = buildArchive({a, b, c});
  ASSERT_TRUE(list(zip, archive));
  ASSERT_EQ(zip.file.size(), 3u);
  EXPECT_EQ(toBytes(zip.extract(zip.file[0])), text("payload"));
  EXPECT_EQ(zip.file[1].name, "cut");
  EXPECT_EQ(zip.file[1].name.size(), 3u);
  EXPECT_EQ(zip.file[2].method, 8u);
  EXPECT_EQ(zip.file[2].size, 13u);
  // 13 bytes of data plus the five bytes that begin a stored DEFLATE block.
  EXPECT_EQ(zip.file[2].compressedSize, 18u);
  EXPECT_EQ(zip.file[2].crc32, c.crc);
  EXPECT_EQ(toBytes(zip.extract(zip.file[2])), text("deflated data"));
}

// Hostile or damaged archives: an archive that disagrees with itself is
// refused whole (never a part of it taken for all of it), never a read
// outside the archive or an allocation the data cannot back.
TEST(ZIPReader, DamagedArchivesFailCleanly) {
  Bytes data = text("some entry data");
  // Names of one letter and 15 bytes of data make a member 30 + 1 + 15 = 46 bytes long. The
  // offsets below depend on this: in a three-entry archive the directory starts at 138, its second
  // record at 185 and the end record at 279.
  size_t central = 30 + 1 + data.size();  // the second entry's local header, or a lone entry's central record
  auto three = [&] { return buildArchive({storedEntry("a", data), storedEntry("b", data), storedEntry("c", data)}); };
  auto one = [&] { return buildArchive({storedEntry("a", data)}); };
  size_t threeCentral = 3 * central;
  size_t secondRecord = threeCentral + 46 + 1;
  size_t endRecord = threeCentral + 3 * (46 + 1);

  Bytes centralPastEnd = one();
  // The offset field is at byte 16 of the 22-byte end record, hence 6 from the end. Its low byte
  // becomes 255 in an archive of 115 bytes.
  centralPastEnd[centralPastEnd.size() - 6] = 0xFF;  // central directory offset
  Bytes nameLengthPastEnd = one();
  nameLengthPastEnd[central + 28] = 0xFF, nameLengthPastEnd[central + 29] = 0xFF;
  Bytes localPastEnd = one();
  // Changing the lowest and highest bytes gives an offset of 0x7F0000F0, far beyond the archive.
  localPastEnd[central + 42] = 0xF0, localPastEnd[central + 45] = 0x7F;
  Bytes localNamePastEnd = one();
  localNamePastEnd[26] = 0xFF, localNamePastEnd[27] = 0xFF;
  Bytes sizePastEnd = buildArchive({storedEntry("a", data), storedEntry("b", data)});
  sizePastEnd[2 * central + 20] = 0xFF;  // the first entry's compressed size: 255 bytes
  Bytes secondOffsetPastEnd = three();
  secondOffsetPastEnd[secondRecord + 42] = 0xF0, secondOffsetPastEnd[secondRecord + 45] = 0x7F;
  Bytes countTooLarge = three();
  // Bytes 8 and 10 hold the entry count for this disk and for the whole archive. Both change
  // together, so that they agree with each other and only the listing contradicts them.
  countTooLarge[endRecord + 8] = 4, countTooLarge[endRecord + 10] = 4;
  Bytes countTooSmall = three();
  countTooSmall[endRecord + 8] = 2, countTooSmall[endRecord + 10] = 2;
  Bytes countsDiffer = three();
  countsDiffer[endRecord + 8] = 2;
  Bytes directorySizeWrong = three();
  directorySizeWrong[endRecord + 12] -= 1;
  Bytes overlapping = three();
  overlapping[secondRecord + 42] = 0;  // the second record names the first member
  Bytes overlappingData = three();
  // The compressed size grows from 15 to 55, so the first data would run from 31 to 86 while the
  // second member starts at 46.
  overlappingData[threeCentral + 20] += 40;  // the first member's data runs into the second
  Bytes repeated = buildArchive({storedEntry("a", data), storedEntry("b", data), storedEntry("a", data)});
  Bytes noLocalHeader = three();
  noLocalHeader[central] = 'X';  // the second member's local signature
  // The local header of the second member says other than its record.
  struct Disagreement {
    const char* name;
    size_t field;  // offset in the local header
    uint8_t value;
  };
  // Each value has to differ from what buildArchive wrote there, or the archive would stay valid.
  // The sizes go from 15 to 1 and the name length from 1 to 2, for instance.
  const Disagreement disagreements[] = {
    {"a local name that differs", 30, 'x'},
    {"a local name length that differs", 26, 2},
    {"local flags that differ", 6, 1},
    {"a local method that differs", 8, 8},
    {"a local CRC-32 that differs", 14, 0x5A},
    {"a local compressed size that differs", 18, 1},
    {"a local size that differs", 22, 1},
  };

  struct Case {
    const char* name;
    Bytes archive;
  };
  const std::vector<Case> cases = {
    {"central directory past the end", centralPastEnd},
    {"name length past the end", nameLengthPastEnd},
    {"local header past the end", localPastEnd},
    {"local name length past the end", localNamePastEnd},
    {"compressed size past the end", sizePastEnd},
    {"second record's local offset past the end", secondOffsetPastEnd},
    {"more records counted than listed", countTooLarge},
    {"fewer records counted than listed", countTooSmall},
    {"the two counts differ", countsDiffer},
    {"directory size wrong", directorySizeWrong},
    {"two records for one member", overlapping},
    {"a member's data overlapping the next", overlappingData},
    {"a name that repeats", repeated},
    {"no local header where a record points", noLocalHeader},
  };
  std::vector<Case> all = cases;
  for(const auto& d : disagreements) {
    Bytes bad = three();
    // Only the local header of the second member changes, so its central record keeps the true
    // values.
    bad[central + d.field] = d.value;
    all.push_back({d.name, bad});
  }
  // The undamaged archive must open first. Otherwise the refusals below could come from the
  // builder and prove nothing about the damage.
  ASSERT_TRUE([&] {
    molv::Decode::ZIP whole;
    return list(whole, three()) && whole.file.size() == 3;
  }());
  for(const auto& c : all) {
    SCOPED_TRACE(c.name);
    molv::Decode::ZIP zip;
    EXPECT_FALSE(list(zip, c.archive));
    // A refusal must not leave entries behind, even if earlier records were read without trouble.
    EXPECT_EQ(zip.file.size(), 0u);
  }

  // A data descriptor (flag bit 3) lets the local header leave the CRC-32
  // and sizes zero: that is no disagreement, though other values are.
  Bytes described = three();
  // The flags are at byte 6 of a local header but at byte 8 of a central record. Both are set, as
  // differing flags are themselves refused.
  for(size_t at : {central + 6, secondRecord + 8}) described[at] = 8;
  // Bytes 14 to 25 are the CRC-32 and the two sizes.
  for(size_t n = 14; n < 26; n++) described[central + n] = 0;
  molv::Decode::ZIP withDescriptor;
  ASSERT_TRUE(list(withDescriptor, described));
  EXPECT_EQ(toBytes(withDescriptor.extract(withDescriptor.file[1])), data);
  // A local compressed size of 1 is neither zero nor the record's 15, so the flag does not excuse
  // it.
  described[central + 18] = 1;
  EXPECT_FALSE(list(withDescriptor, described));

  // A streaming writer's local sizes of 0xFFFFFFFF stand for the values in
  // its ZIP64 extra field, which must agree with the record too.
  auto streamed = [&](uint32_t size, uint32_t packed, bool withExtra) {
    ArchiveEntry e = storedEntry("s", data);
    if(withExtra) {
      // Field id 1 with 16 bytes of content: the uncompressed size, then the compressed one. Each
      // is 64 bits wide and written as a low and a high half.
      e.localExtra = {0x01, 0x00, 16, 0};
      putLE32(e.localExtra, size), putLE32(e.localExtra, 0), putLE32(e.localExtra, packed), putLE32(e.localExtra, 0);
    }
    Bytes b = buildArchive({e});
    // Overwrites both local sizes, at bytes 18 to 25, and leaves the central record with the real
    // ones.
    for(size_t n = 18; n < 26; n++) b[n] = 0xFF;
    return b;
  };
  uint32_t length = uint32_t(data.size());
  struct Streamed {
    const char* name;
    Bytes archive;
    bool opens;
  };
  const Streamed streamedCases[] = {
    {"sizes in the ZIP64 extra", streamed(length, length, true), true},
    {"a ZIP64 size unlike the record's", streamed(length + 1, length, true), false},
    {"no ZIP64 extra", streamed(length, length, false), false},
  };
  for(const auto& c : streamedCases) {
    SCOPED_TRACE(c.name);
    molv::Decode::ZIP zip;
    EXPECT_EQ(list(zip, c.archive), c.opens);
    if(c.opens) EXPECT_EQ(toBytes(zip.extract(zip.file[0])), data);
  }

  // Entries that list but must not extract.
  ArchiveEntry wrongCrc = storedEntry("crc", data);
  // Changed before the archive is built, so both headers carry the same wrong value. The archive
  // agrees with itself and lists, and only extracting can find the mismatch. This flips the lowest
  // bit and the next entry the highest.
  wrongCrc.crc ^= 1;
  ArchiveEntry deflatedWrongCrc = deflatedEntry("crc8", data);
  deflatedWrongCrc.crc ^= 0x80000000;
  ArchiveEntry method12 = storedEntry("bzip2", data);
  method12.method = 12;
  ArchiveEntry damaged = deflatedEntry("damaged", data);
  // The low bits 111 mean a final block of type 3, which DEFLATE does not define.
  damaged.stored[0] = 0x07;  // reserved block type
  ArchiveEntry huge = deflatedEntry("bomb", data);
  huge.size = 0xFFFFFFF0;  // far more than 20 bytes of DEFLATE can hold
  ArchiveEntry shortOutput = deflatedEntry("short", data);
  // One byte more than the stream produces, and the next entry claims one byte less. Both must
  // fail although the data itself decodes.
  shortOutput.size = uint32_t(data.size()) + 1;
  ArchiveEntry longOutput = deflatedEntry("long", data);
  longOutput.size = uint32_t(data.size()) - 1;
  ArchiveEntry storedTooLarge = storedEntry("stored size", data);
  // A stored entry's two sizes must be equal, and here they differ by 100.
  storedTooLarge.size = uint32_t(data.size()) + 100;
  molv::Decode::ZIP zip;
  Bytes archive = buildArchive({wrongCrc, deflatedWrongCrc, method12, damaged, huge, shortOutput, longOutput, storedTooLarge,
                                storedEntry("good", data)});
  ASSERT_TRUE(list(zip, archive));
  ASSERT_EQ(zip.file.size(), 9u);
  // The first eight entries are the bad ones, in the order given above. The ninth shows that they
  // do not keep a good entry from extracting.
  for(size_t n = 0; n < 8; n++) {
    EXPECT_TRUE(zip.extract(zip.file[n]).empty()) << zip.file[n].name.data();
  }
  EXPECT_EQ(toBytes(zip.extract(zip.file[8])), data);

  // Hand-made entries pointing outside the archive.
  molv::Decode::ZIP::File outside;
  // Two bytes of the archive remain from here, while the entry claims 100.
  outside.data = archive.data() + archive.size() - 2;
  outside.size = outside.compressedSize = 100;
  EXPECT_TRUE(zip.extract(outside).empty());

  // Random damage: any answer, never a fault.
  std::mt19937 random(2107);
  for(int trial = 0; trial < 2000; trial++) {
    Bytes bad = archive;
    // Overwrites one to four positions with random bytes. The fixed seed makes a failing trial
    // repeatable.
    for(int f = 1 + random() % 4; f > 0; f--) bad[random() % bad.size()] = uint8_t(random());
    // Every fifth trial also cuts the archive to a random shorter length, possibly to nothing.
    if(trial % 5 == 0) bad.resize(random() % bad.size());
    molv::Decode::ZIP z;
    if(list(z, bad)) {
      // The result is ignored on purpose: what counts is that the call returns.
      for(const auto& f : z.file) z.extract(f);
    }
  }
}

TEST(ZIPWriter, UnwritableFolderGivesNoArchive) {
  TempFolder temp;
  fs::path path = temp / "no" / "such" / "folder" / "x.zip";
  {
    molv::Encode::ZIP zip(path.string().c_str());
    Bytes data = text("lost");
    // Neither append nor the writer's destructor may fail hard when the file could not be created,
    // and no folders are made for it.
    zip.append("x", data.data(), uint32_t(data.size()));
  }
  EXPECT_FALSE(fs::exists(path));
}

// finish tells the caller whether the archive is whole: the file could be
// made and written, and no entry was left out.
TEST(ZIPWriter, FinishReportsWhetherTheArchiveIsWhole) {
  TempFolder temp;
  Bytes data = text("kept");
  fs::path good = temp / "good.zip";
  {
    molv::Encode::ZIP zip(good.string().c_str());
    zip.append("a", data.data(), uint32_t(data.size()));
    EXPECT_TRUE(zip.finish());
    EXPECT_TRUE(zip.finish());  // asked again: the same answer, nothing written twice
    // An append after finish has no effect, as the single entry read back below shows.
    zip.append("late", data.data(), uint32_t(data.size()));
  }
  molv::Decode::ZIP reader;
  ASSERT_TRUE(reader.open(good.string().c_str()));
  EXPECT_EQ(reader.file.size(), 1u);
  // Lets go of the file before a new writer creates the same path again.
  reader.close();

  molv::Encode::ZIP missing((temp / "no" / "x.zip").string().c_str());
  missing.append("x", data.data(), uint32_t(data.size()));
  EXPECT_FALSE(missing.finish());

  {
    molv::Encode::ZIP zip(good.string().c_str());
    zip.append("fine", data.data(), uint32_t(data.size()));
    // A ZIP name length has 16 bits, so 70000 characters exceed the limit of 65535.
    std::string longName(70000, 'n');
    zip.append(longName.c_str(), data.data(), uint32_t(data.size()));
    EXPECT_FALSE(zip.finish());  // an entry was left out
  }
  // The archive itself is complete (the writer keeps what it took).
  ASSERT_TRUE(reader.open(good.string().c_str()));
  // Only the new entry is listed, so the second writer replaced the earlier archive instead of
  // adding to it.
  EXPECT_EQ(reader.file.size(), 1u);
  EXPECT_EQ(reader.file[0].name, "fine");
}
