/*
 * These tests check the platform byte streams. Memory and file streams run one shared script of
 * typed writes, reads, seeks and resizes. File errors, atomic replacement of a file and the
 * read-only memory stream are then checked on their own. Fixture tests each get a temporary
 * directory that SetUp creates and TearDown removes.
 */
#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace folion;
using namespace folion::platform;

namespace {

class TempDir : public ::testing::Test {
protected:
  void SetUp() override {
    // The directory name combines the run's random seed and the test name, so different tests and
    // runs do not share files.
    FDir = std::filesystem::temp_directory_path() /
           ("folion-stream-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  std::filesystem::path FDir;
};

// The same sequence of operations must behave alike on every stream kind.
void exerciseStream(ByteStream& s) {
  s.writeU32(0x11223344);
  s.writeU16(0xBEEF);
  s.write("xyz");
  // 4 + 2 + 3 bytes give size 9, with the position at the end.
  EXPECT_EQ(s.size(), 9u);
  EXPECT_EQ(s.position(), 9u);
  s.setPosition(0);
  EXPECT_EQ(s.readU32(), 0x11223344u);
  EXPECT_EQ(s.readU16(), 0xBEEF);
  EXPECT_EQ(s.readBytes(), "xyz");
  // At the end, read returns 0 for zero or more bytes, while readU8 throws because it needs a
  // whole value.
  EXPECT_EQ(s.read(nullptr, 0), 0u);
  char c;
  EXPECT_EQ(s.read(&c, 1), 0u);
  EXPECT_THROW(s.readU8(), EStreamError);
  EXPECT_THROW(s.seek(-1, SeekOrigin::begin), EStreamError);
  // Writing past the end fills the gap with zeros.
  s.seek(2, SeekOrigin::end);
  s.writeU8(0xAA);
  EXPECT_EQ(s.size(), 12u);
  s.setPosition(9);
  EXPECT_EQ(s.readBytes(), std::string("\0\0\xAA", 3));
  s.setSize(4);
  EXPECT_EQ(s.size(), 4u);
}

TEST_F(TempDir, MemoryAndFileStreamsBehaveAlike) {
  MemoryStream memory;
  exerciseStream(memory);
  FileStream file(FDir / "s.bin", FileMode::create);
  exerciseStream(file);
}

TEST_F(TempDir, FileErrorsNameTheFile) {
  try {
    FileStream missing(FDir / "missing.bin", FileMode::read);
    FAIL();
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.bin"), std::string::npos);
  }
  EXPECT_THROW(readFile(FDir / "nothing"), EFileError);
}

TEST_F(TempDir, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  const auto target = FDir / "settings.xml";
  writeFileAtomic(target, "first version, longer");
  writeFileAtomic(target, "second");
  EXPECT_EQ(readFile(target), "second");
  // Only the target file is left, so writeFileAtomic removed its temporary after each write.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir), {}), 1);
  EXPECT_THROW(writeFileAtomic(FDir / "no-such-dir" / "x", "y"), EFileError);
}

TEST(ReadOnlyMemoryStream, ReadsAndRefusesWrites) {
  ReadOnlyMemoryStream s("abcdef");
  s.seek(2, SeekOrigin::begin);
  EXPECT_EQ(s.readBytes(2), "cd");
  EXPECT_EQ(s.remaining(), 2u);
  EXPECT_THROW(s.write("x"), EStreamError);
  MemoryStream copy;
  s.setPosition(0);
  // copyFrom copies from the source's current position, so after setPosition(0) it returns all 6
  // bytes.
  EXPECT_EQ(copy.copyFrom(s), 6u);
  EXPECT_EQ(copy.data(), "abcdef");
}

}  // namespace
