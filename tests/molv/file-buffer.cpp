/*
 * Drives file_buffer against real files in a scratch folder and checks what reaches the disk
 * without using the buffer itself. A typical test puts a starting file, opens it in one of four
 * modes, moves through it a byte at a time with read, write and seek, then closes it and compares
 * the bytes on disk. For rewrites the order matters: the target name shows the old bytes until
 * close, so contents is checked on both sides of that call. Counting the folder's entries reveals
 * any temporary file left over.
 */
#include <gtest/gtest.h>

#include <molv/file-buffer.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "scratch-folder.hpp"

using molv::file_buffer;
using molv::file_mode;
using tarquil::test::pattern;

namespace {

class FileBuffer : public tarquil::test::ScratchFolder {
protected:
  // Reads from the current offset, so callers seek to 0 first when they want the whole file. The
  // loop ends only because each read moves the offset; in write mode a read returns 0 and stays
  // put, so this helper would never finish there.
  auto readAll(file_buffer& buffer) -> std::string {
    std::string bytes;
    while(buffer.offset() < buffer.size()) bytes += (char)buffer.read();
    return bytes;
  }
};

// One row per mode and starting state. Nothing is written between open and close, so the same size
// must hold in the buffer and afterwards on the disk; a refused open reports size 0.
struct OpenCase {
  const char* name;
  file_mode mode;
  bool exists;
  bool opens;
  uint64_t size;  // as seen right after opening
};

class FileBufferOpen : public FileBuffer, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(FileBufferOpen, OpensAsTheModeSays) {
  auto& test = GetParam();
  if(test.exists) put("file.bin", "abcd");
  file_buffer buffer;
  EXPECT_EQ(buffer.open(at("file.bin"), test.mode), test.opens);
  EXPECT_EQ(buffer.isOpen(), test.opens);
  EXPECT_EQ(buffer.size(), test.size);
  EXPECT_EQ(buffer.offset(), 0u);
  // The result is not checked, since this also runs after a refused open, where there is nothing
  // to close.
  buffer.close();
  // Creating and emptying modes leave a file of size 0 once closed.
  if(test.opens) EXPECT_EQ(std::filesystem::file_size(native("file.bin")), test.size);
  else EXPECT_EQ(present("file.bin"), test.exists);
}

// The existing file holds four bytes: read and modify keep them, while write and readwrite start
// from 0. A mode outside those four must be refused and leave the file there.
INSTANTIATE_TEST_SUITE_P(Modes, FileBufferOpen, ::testing::Values(
  OpenCase{"ReadExisting", file_mode::read, true, true, 4},
  OpenCase{"ReadMissing", file_mode::read, false, false, 0},
  OpenCase{"ModifyExisting", file_mode::modify, true, true, 4},
  OpenCase{"ModifyMissing", file_mode::modify, false, false, 0},
  OpenCase{"WriteExisting", file_mode::write, true, true, 0},
  OpenCase{"WriteMissing", file_mode::write, false, true, 0},
  OpenCase{"ReadWriteExisting", file_mode::readwrite, true, true, 0},
  OpenCase{"ReadWriteMissing", file_mode::readwrite, false, true, 0},
  OpenCase{"UnknownMode", file_mode(4), true, false, 0}
), [](auto& info) { return std::string(info.param.name); });

TEST_F(FileBuffer, RefusesPathsThatCannotBeFiles) {
  folder("sub");
  // One buffer serves all sixteen attempts, so each refusal is also followed by another open on
  // the same object.
  file_buffer buffer;
  for(auto mode : {file_mode::read, file_mode::write, file_mode::modify, file_mode::readwrite}) {
    EXPECT_FALSE(buffer.open(at("missing/file.bin"), mode));
    EXPECT_FALSE(buffer.open(at("sub"), mode));
    EXPECT_FALSE(buffer.open(at("sub/"), mode));
    EXPECT_FALSE(buffer.open("", mode));
  }
  // Nothing was made beside or inside the folder.
  EXPECT_EQ(entries(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(native("sub")));
}

TEST_F(FileBuffer, WritesAcrossAPageBoundaryAndClosesTheTail) {
  // 5000 bytes are one page of 4096 and a tail of 904. No flush is called, so the tail depends on
  // close.
  auto bytes = pattern(5000);
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("out.bin"), file_mode::write));
  for(auto byte : bytes) buffer.write((uint8_t)byte);
  EXPECT_EQ(buffer.size(), 5000u);
  EXPECT_EQ(buffer.offset(), 5000u);
  EXPECT_TRUE(buffer.close());
  EXPECT_EQ(contents("out.bin"), bytes);
  // Only the file itself remains: the temporary one became it.
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileBuffer, ReadsEveryPageInOrderAndAtRandom) {
  // This makes 12305 bytes: three full pages and 17 bytes in a fourth, so 12288 is the first
  // offset of the last page and 12304 the last byte of the file.
  auto bytes = pattern(3 * 4096 + 17);
  put("in.bin", bytes);
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("in.bin"), file_mode::read));
  EXPECT_EQ(readAll(buffer), bytes);
  // Reading at the end gives 0 without counting as a failure, which the last check of this test
  // confirms.
  EXPECT_EQ(buffer.read(), 0);  // at the end
  for(uint64_t offset : {0ull, 4095ull, 4096ull, 8191ull, 8192ull, 12288ull, 12304ull, 5ull, 4097ull}) {
    buffer.seek(offset);
    EXPECT_EQ(buffer.read(), (uint8_t)bytes[offset]) << "offset " << offset;
    EXPECT_EQ(buffer.offset(), offset + 1);
  }
  EXPECT_FALSE(buffer.failed());
}

TEST_F(FileBuffer, RewriteKeepsTheOldFileUntilClose) {
  put("save.srm", "old contents");
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("save.srm"), file_mode::write));
  for(auto byte : pattern(6000)) buffer.write((uint8_t)byte);
  // Pushes the written bytes out of the buffer, so a rewrite done in place would already be
  // visible in the next check.
  buffer.flush();
  EXPECT_EQ(contents("save.srm"), "old contents");
  EXPECT_TRUE(buffer.close());
  EXPECT_EQ(contents("save.srm"), pattern(6000));
}

TEST_F(FileBuffer, AFailedRewriteLeavesTheOldFileAndNoTemporary) {
  put("save.srm", "old contents");
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("save.srm"), file_mode::write));
  buffer.write('x');
  // The seek would have to grow the file past the limit. It is refused, the size stays at the one
  // byte written, and the failure lasts until close, which then returns false and drops the
  // rewrite.
  buffer.seek(file_buffer::MaximumSize + 1);  // beyond what a file may hold
  EXPECT_TRUE(buffer.failed());
  EXPECT_EQ(buffer.size(), 1u);
  EXPECT_FALSE(buffer.close());
  EXPECT_EQ(contents("save.srm"), "old contents");
  EXPECT_EQ(entries(), 1u);
}

// Two writers of one file at once (two instances quitting together): each
// has a temporary of its own, each rename lands, the last one wins and no
// temporary is left.
TEST_F(FileBuffer, TwoWritersOfOneFileEachPutTheirWholeVersionInPlace) {
  struct Case {
    const char* name;
    bool firstClosesFirst;
  };
  for(auto item : {Case{"the first closes first", true}, Case{"the second closes first", false}}) {
    SCOPED_TRACE(item.name);
    put("settings.qel", "old");
    file_buffer first, second;
    ASSERT_TRUE(first.open(at("settings.qel"), file_mode::write));
    ASSERT_TRUE(second.open(at("settings.qel"), file_mode::write));
    for(auto byte : pattern(5000)) first.write((uint8_t)byte);
    // The two versions differ in length and content, so a mix of them or a cut one would match
    // neither.
    for(auto byte : std::string(7000, 's')) second.write((uint8_t)byte);
    first.flush(), second.flush();
    EXPECT_EQ(contents("settings.qel"), "old");
    auto& early = item.firstClosesFirst ? first : second;
    auto& late = item.firstClosesFirst ? second : first;
    EXPECT_TRUE(early.close());
    EXPECT_TRUE(contents("settings.qel") == (item.firstClosesFirst ? pattern(5000) : std::string(7000, 's')));
    EXPECT_TRUE(late.close());
    EXPECT_TRUE(contents("settings.qel") == (item.firstClosesFirst ? std::string(7000, 's') : pattern(5000)));
    EXPECT_EQ(entries(), 1u);
  }
}

// Writers in threads racing a reader: every read sees one writer's whole
// version, and no temporary file is left.
TEST_F(FileBuffer, RacingWritersNeverLeaveACutOrEmptyFile) {
  // Each version repeats a single letter at its own length, so a torn, mixed or empty file equals
  // none of the three.
  const std::string versions[] = {std::string(9000, 'a'), std::string(13000, 'b'), std::string(3000, 'c')};
  put("settings.qel", versions[0]);
  std::atomic<bool> done{false};
  std::atomic<uint32_t> failures{0}, bad{0};
  std::vector<std::thread> writers;
  for(uint32_t w = 0; w < 3; w++) {
    // The index is captured by value because the loop changes it while the thread runs.
    writers.emplace_back([&, w] {
      for(uint32_t round = 0; round < 40; round++) {
        file_buffer buffer;
        bool ok = buffer.open(at("settings.qel"), file_mode::write);
        if(ok) {
          for(auto byte : versions[w]) buffer.write((uint8_t)byte);
          ok = buffer.close();
        }
        if(!ok) failures++;
      }
    });
  }
  std::thread reader([&] {
    while(!done) {
      // Windows may refuse the open while a rename replaces the file: no
      // read, and nothing cut either.
      std::ifstream stream(native("settings.qel"), std::ios::binary);
      if(!stream.is_open()) continue;
      std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
      if(text != versions[0] && text != versions[1] && text != versions[2]) bad++;
    }
  });
  for(auto& writer : writers) writer.join();
  // Set only after the writers are joined, so the reader keeps checking during all 120 rewrites.
  done = true;
  reader.join();
#if !defined(_WIN32)
  // Windows refuses to replace a file while a reader holds it open: there
  // a writer may fail, and says so, but the file stays whole all the same.
  EXPECT_EQ(failures, 0u);
#endif
  EXPECT_EQ(bad, 0u);
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileBuffer, RewriteThroughALinkKeepsTheLink) {
  put("real.srm", "old");
  std::error_code error;
  std::filesystem::create_symlink(native("real.srm"), native("link.srm"), error);
  if(error) GTEST_SKIP() << "no file links here: " << error.message();
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("link.srm"), file_mode::write));
  buffer.write('n');
  EXPECT_TRUE(buffer.close());
  EXPECT_TRUE(std::filesystem::is_symlink(native("link.srm")));
  EXPECT_EQ(contents("real.srm"), "n");
}

TEST_F(FileBuffer, SeekPastTheEndGrowsWithZerosOnlyWhenWritable) {
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("grown.bin"), file_mode::write));
  // On a writable buffer the seek itself grows the size to 10; the byte written next lands at
  // offset 10 and makes 11.
  buffer.seek(10);
  EXPECT_EQ(buffer.offset(), 10u);
  EXPECT_EQ(buffer.size(), 10u);
  buffer.write(0x5a);
  ASSERT_TRUE(buffer.close());
  EXPECT_EQ(contents("grown.bin"), std::string(10, '\0') + "\x5a");

  put("four.bin", "abcd");
  ASSERT_TRUE(buffer.open(at("four.bin"), file_mode::read));
  // A read-only buffer cannot grow, so the offset stops at the size, 4.
  buffer.seek(10);
  EXPECT_EQ(buffer.offset(), 4u);
  EXPECT_EQ(buffer.read(), 0);
  buffer.close();
  EXPECT_EQ(contents("four.bin"), "abcd");
}

TEST_F(FileBuffer, SeekTargetsAreSignedAndIndexed) {
  put("data.bin", pattern(100));
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("data.bin"), file_mode::read));
  buffer.seek(40);
  buffer.seek(10, 1);
  EXPECT_EQ(buffer.offset(), 50u);
  // As a signed number this is -100, and 50 - 100 = -50 is held at 0.
  buffer.seek(~0ull - 99, 1);  // -100 relative: below 0
  EXPECT_EQ(buffer.offset(), 0u);
  buffer.seek(30);
  buffer.seek(7, 2);  // any other index keeps the position
  EXPECT_EQ(buffer.offset(), 30u);
  buffer.seek(1ull << 63);  // negative as a signed number
  EXPECT_EQ(buffer.offset(), 0u);
}

TEST_F(FileBuffer, ModifyChangesBytesInPlaceAcrossPages) {
  auto bytes = pattern(9000);
  put("rom.bin", bytes);
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("rom.bin"), file_mode::modify));
  // The offsets are the end of the first page, the start of the second, the last byte of the file,
  // and then the first page again, whose earlier change at 4095 must survive the reload.
  for(uint64_t offset : {4095ull, 4096ull, 8999ull, 0ull}) {
    buffer.seek(offset);
    buffer.write(0xee);
    bytes[offset] = (char)0xee;
  }
  // Reading back goes through pages that were written back and reloaded.
  buffer.seek(0);
  // This also leaves the offset at 9000, the size, which the appending write below relies on.
  EXPECT_EQ(readAll(buffer), bytes);
  // Writing at the end grows the file.
  buffer.write(0x11);
  bytes += '\x11';
  EXPECT_TRUE(buffer.close());
  EXPECT_EQ(contents("rom.bin"), bytes);
}

TEST_F(FileBuffer, ReadWriteReadsBackWhatItWrote) {
  auto bytes = pattern(4096 + 100);
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("scratch.bin"), file_mode::readwrite));
  for(auto byte : bytes) buffer.write((uint8_t)byte);
  buffer.seek(0);
  EXPECT_EQ(readAll(buffer), bytes);
  buffer.seek(4090);
  EXPECT_EQ(buffer.read(), (uint8_t)bytes[4090]);
  EXPECT_TRUE(buffer.close());
  EXPECT_EQ(contents("scratch.bin"), bytes);
}

TEST_F(FileBuffer, WriteModeReadsZeroAndReadModeIgnoresWrites) {
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("w.bin"), file_mode::write));
  buffer.write('a');
  buffer.seek(0);
  EXPECT_EQ(buffer.read(), 0);
  EXPECT_EQ(buffer.offset(), 0u);
  ASSERT_TRUE(buffer.close());

  ASSERT_TRUE(buffer.open(at("w.bin"), file_mode::read));
  // The ignored write does not move the offset, so the next read still gets the first byte, and
  // close still succeeds.
  buffer.write('b');
  EXPECT_EQ(buffer.offset(), 0u);
  EXPECT_EQ(buffer.read(), 'a');
  EXPECT_TRUE(buffer.close());
  EXPECT_EQ(contents("w.bin"), "a");
}

TEST_F(FileBuffer, ReopeningWritesBackTheFirstFile) {
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("first.bin"), file_mode::write));
  buffer.write('1');
  put("second.bin", "2");
  // Opening again closes the first file, so its rewrite lands without an explicit close.
  ASSERT_TRUE(buffer.open(at("second.bin"), file_mode::read));
  EXPECT_EQ(contents("first.bin"), "1");
  EXPECT_EQ(buffer.read(), '2');
}

TEST_F(FileBuffer, ClosedBufferDoesNothing) {
  file_buffer buffer;
  EXPECT_FALSE(buffer.close());
  EXPECT_EQ(buffer.read(), 0);
  buffer.write(1);
  buffer.seek(5);
  buffer.flush();
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_EQ(buffer.offset(), 0u);
  EXPECT_FALSE(buffer.failed());
}

TEST_F(FileBuffer, AShortReadIsReported) {
  put("shrinking.bin", pattern(3 * 4096));
  file_buffer buffer;
  ASSERT_TRUE(buffer.open(at("shrinking.bin"), file_mode::read));
  // Brings in the first page while the file is whole. Offset 5000 lies in the second page, still
  // within the size seen at open but past the 100 bytes left, so that read fails instead of
  // counting as the end.
  EXPECT_EQ(buffer.read(), (uint8_t)pattern(1)[0]);
  std::error_code error;
  std::filesystem::resize_file(native("shrinking.bin"), 100, error);
  if(error) GTEST_SKIP() << "the host does not let an open file be cut: " << error.message();
  buffer.seek(5000);
  EXPECT_EQ(buffer.read(), 0);
  EXPECT_TRUE(buffer.failed());
}

// Sparse files: the host allocates nothing for the hole.
TEST_F(FileBuffer, FilesOfTwoGibibytesAreRefused) {
  std::filesystem::path large = native("large.bin");
  { std::ofstream create(large, std::ios::binary); }
  std::error_code error;
  std::filesystem::resize_file(large, file_buffer::MaximumSize + 1, error);
  if(error) GTEST_SKIP() << "no sparse files here: " << error.message();
  file_buffer buffer;
  EXPECT_FALSE(buffer.open(at("large.bin"), file_mode::read));
  EXPECT_FALSE(buffer.open(at("large.bin"), file_mode::modify));
  EXPECT_FALSE(buffer.isOpen());

  std::filesystem::resize_file(large, file_buffer::MaximumSize, error);
  ASSERT_FALSE(error);
  ASSERT_TRUE(buffer.open(at("large.bin"), file_mode::modify));
  EXPECT_EQ(buffer.size(), file_buffer::MaximumSize);
  // Reading the last byte leaves the offset at the limit, so the write that follows would have to
  // grow the file.
  buffer.seek(file_buffer::MaximumSize - 1);
  EXPECT_EQ(buffer.read(), 0);
  EXPECT_FALSE(buffer.failed());
  // One more byte would make the file 2 GiB.
  buffer.write(1);
  EXPECT_TRUE(buffer.failed());
  EXPECT_EQ(buffer.size(), file_buffer::MaximumSize);
  EXPECT_FALSE(buffer.close());
  EXPECT_EQ(std::filesystem::file_size(large), file_buffer::MaximumSize);
}

}
