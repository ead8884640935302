/*
 * Checks the two kinds of molv virtual file, one backed by the disk and one held in memory,
 * through their common interface of seek, read, write and size. EitherFile runs the shared
 * behaviour once per kind by building the file from its parameter; the VirtualFile tests then
 * cover where the kinds differ, mainly in growth, positions outside the file and writing back.
 * Disk tests work in a scratch folder and look at the result on disk after a flush or after the
 * last handle is gone.
 */
#include <gtest/gtest.h>

#include <molv/vfs.hpp>

#include <string>
#include <vector>

#include "scratch-folder.hpp"

using molv::file_mode;
using molv::shared_pointer;
using molv::uint128_t;
using tarquil::test::pattern;
namespace vfs = molv::vfs;

namespace {

class VirtualFile : public tarquil::test::ScratchFolder {
protected:
  auto diskFile(const std::string& bytes, file_mode mode = file_mode::read) -> shared_pointer<vfs::file> {
    put("file.bin", bytes);
    return vfs::fs::file::open(at("file.bin"), mode);
  }

  auto memoryFile(const std::string& bytes) -> shared_pointer<vfs::file> {
    return vfs::memory::file::open(bytes.data(), bytes.size());
  }

  // Reads from the current position, so a caller that wants the whole file must seek to 0 first.
  // It stops by position, since a 0 from read() may be data as well as the end.
  static auto readAll(vfs::file& file) -> std::string {
    std::string bytes;
    while(file.offset() < file.size()) bytes += (char)file.read();
    return bytes;
  }
};

// What both kinds share, run on each.
enum class Kind { Disk, Memory };

class EitherFile : public VirtualFile, public ::testing::WithParamInterface<Kind> {
protected:
  auto make(const std::string& bytes) -> shared_pointer<vfs::file> {
    return GetParam() == Kind::Disk ? diskFile(bytes) : memoryFile(bytes);
  }
};

TEST_P(EitherFile, ReadsEveryByteThenZeroAtTheEnd) {
  // 8195 bytes, so the end does not fall on a multiple of 4096.
  auto bytes = pattern(4096 * 2 + 3);
  auto file = make(bytes);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), (uint128_t)bytes.size());
  EXPECT_EQ(readAll(*file), bytes);
  EXPECT_EQ(file->read(), 0);
  EXPECT_EQ(file->offset(), (uint128_t)bytes.size());
  EXPECT_FALSE(file->failed());
}

TEST_P(EitherFile, ReadStringStartsAtThePositionAndKeepsTheSize) {
  auto file = make("xyz");
  ASSERT_TRUE(file);
  file->seek(1);
  auto text = file->readString();
  ASSERT_EQ(text.size(), 3u);
  // The buffer has the size of the whole file, not of what is left: two bytes from position 1,
  // then a zero. The explicit length 3 keeps that zero in the expected string.
  EXPECT_EQ(std::string(text.data(), 3), std::string("yz\0", 3));
}

// A block read gives what as many single reads give: the bytes from the
// position, then zeros past the end, the position stopping there.
TEST_P(EitherFile, ReadBytesMatchesSingleReads) {
  auto file = make(pattern(300));
  ASSERT_TRUE(file);
  struct Case { uint32_t from, count; };
  const Case cases[] = {{0, 300}, {0, 0}, {7, 100}, {250, 80}, {300, 5}, {400, 3}};
  for(auto& c : cases) {
    // One spare byte of 0xee follows the requested count. It must survive in both buffers, which
    // exposes a block read that writes too far. From 250, 80 bytes are 50 of data and 30 zeros.
    std::vector<uint8_t> block(c.count + 1, 0xee), single(c.count + 1, 0xee);
    file->seek(c.from);
    file->readBytes(block.data(), c.count);
    // Saved before the next seek, so that the position left by the block read can be compared with
    // the one left by the single reads.
    auto after = file->offset();
    file->seek(c.from);
    for(uint32_t n = 0; n < c.count; n++) single[n] = file->read();
    EXPECT_EQ(block, single) << c.from << "+" << c.count;
    EXPECT_EQ(after, file->offset()) << c.from << "+" << c.count;
  }
}

TEST_P(EitherFile, SeeksFromTheStartRelativeOrNotAtAll) {
  auto file = make(pattern(64));
  ASSERT_TRUE(file);
  file->seek(20);
  file->seek(5, 1);
  EXPECT_EQ(file->offset(), 25u);
  // The second argument picks the origin: absent means the start, 1 the current position (20 + 5 =
  // 25), and a value such as 7 leaves the position alone.
  file->seek(9, 7);
  EXPECT_EQ(file->offset(), 25u);
  EXPECT_EQ(file->read(), (uint8_t)pattern(64)[25]);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EitherFile, ::testing::Values(Kind::Disk, Kind::Memory),
  [](auto& info) { return std::string(info.param == Kind::Disk ? "Disk" : "Memory"); });

// Reading and modifying need an existing file. Write mode creates one, but not the folders leading
// to it.
TEST_F(VirtualFile, DiskFileOpensOnlyWhatTheModeAllows) {
  EXPECT_FALSE(vfs::fs::file::open(at("missing.bin"), file_mode::read));
  EXPECT_FALSE(vfs::fs::file::open(at("missing.bin"), file_mode::modify));
  EXPECT_FALSE(vfs::fs::file::open(at("no/such/folder.bin"), file_mode::write));
  auto created = vfs::fs::file::open(at("new.bin"), file_mode::write);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->size(), 0u);
}

TEST_F(VirtualFile, DiskFileIsWrittenBackWhenTheLastHandleGoes) {
  auto bytes = pattern(4096 + 904);
  {
    auto file = vfs::fs::file::open(at("save.srm"), vfs::file::mode::write);
    ASSERT_TRUE(file);
    auto copy = file;
    for(auto byte : bytes) copy->write((uint8_t)byte);
    // Both handles refer to one file, so dropping this one must not close it; the write-back comes
    // when the other leaves the scope.
    copy.reset();
    EXPECT_EQ(file->size(), (uint128_t)bytes.size());
  }
  EXPECT_EQ(contents("save.srm"), bytes);
}

TEST_F(VirtualFile, DiskFileFlushReachesTheDiskInPlace) {
  auto file = diskFile("0123456789", file_mode::modify);
  ASSERT_TRUE(file);
  file->seek(3);
  file->write('x');
  // The handle stays open, so the content checked next got there by the flush alone. The position
  // remains 4, after the replaced byte.
  file->flush();
  EXPECT_EQ(contents("file.bin"), "012x456789");
  // The page was dropped; the next read loads it again.
  EXPECT_EQ(file->read(), '4');
}

TEST_F(VirtualFile, DiskFileSeekBelowZeroStopsAtZero) {
  auto file = diskFile("abcdef");
  ASSERT_TRUE(file);
  file->seek(4);
  // 2^128 - 10 acts as -10, and 4 - 10 stops at 0 instead of wrapping as in a memory file.
  file->seek(~uint128_t(0) - 9, 1);  // -10 relative
  EXPECT_EQ(file->offset(), 0u);
  EXPECT_EQ(file->read(), 'a');
}

TEST_F(VirtualFile, DiskFileSeekPastTheEndGrowsAWritableFile) {
  auto file = vfs::fs::file::open(at("grown.bin"), file_mode::write);
  ASSERT_TRUE(file);
  // The seek itself extends the file to 10 zero bytes, and the write adds the eleventh.
  file->seek(10);
  file->write(7);
  EXPECT_EQ(file->size(), 11u);
  file.reset();
  EXPECT_EQ(contents("grown.bin"), std::string(10, '\0') + "\x07");
}

TEST_F(VirtualFile, DiskFileReportsAFailedTransfer) {
  auto file = vfs::fs::file::open(at("big.bin"), file_mode::write);
  ASSERT_TRUE(file);
  // Growing past the maximum buffer size must fail, and the failed file must leave nothing on disk
  // once its handle is released.
  file->seek(molv::file_buffer::MaximumSize + 1);
  EXPECT_TRUE(file->failed());
  file.reset();
  EXPECT_FALSE(present("big.bin"));
}

TEST_F(VirtualFile, MemoryFileIsAPrivateCopyThatNeverGrows) {
  std::string source = "abc";
  auto file = vfs::memory::file::open(source.data(), source.size());
  ASSERT_TRUE(file);
  file->write('X');
  EXPECT_EQ(source, "abc");
  file->seek(3);
  // At the end a write is dropped: neither the size nor the position changes.
  file->write('Y');
  EXPECT_EQ(file->offset(), 3u);
  EXPECT_EQ(file->size(), 3u);
  EXPECT_EQ(file->read(), 0);
  EXPECT_EQ(file->offset(), 3u);
  file->seek(0);
  EXPECT_EQ(readAll(*file), "Xbc");
}

TEST_F(VirtualFile, MemoryFilePositionMayPassTheEndAndWraps) {
  auto file = memoryFile("abcd");
  ASSERT_TRUE(file);
  file->seek(100);
  EXPECT_EQ(file->offset(), 100u);
  EXPECT_EQ(file->read(), 0);
  file->write('z');
  EXPECT_EQ(file->offset(), 100u);
  // 100 - 98 = 2. The read there moves on to 3, and 3 - 10 then wraps to 2^128 - 7, which is ~0 -
  // 6.
  file->seek(~uint128_t(0) - 97, 1);  // -98 relative, modulo 2^128
  EXPECT_EQ(file->offset(), 2u);
  EXPECT_EQ(file->read(), 'c');
  file->seek(~uint128_t(0) - 9, 1);  // below zero wraps to a huge position
  EXPECT_EQ(file->offset(), ~uint128_t(0) - 6);
  EXPECT_EQ(file->read(), 0);
}

TEST_F(VirtualFile, MemoryFileRefusesWhatItCannotHold) {
  char byte = 1;
  // Only one byte stands behind the pointer, so the size has to be refused before anything is
  // copied. A null pointer is accepted only together with size 0.
  EXPECT_FALSE(vfs::memory::file::open(&byte, (uint128_t)1 << 32));
  EXPECT_FALSE(vfs::memory::file::open(nullptr, 5));
  auto empty = vfs::memory::file::open(nullptr, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), 0u);
  EXPECT_EQ(empty->read(), 0);
  EXPECT_EQ(empty->readString().size(), 0u);
}

}
