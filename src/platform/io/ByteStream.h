#pragma once
// Byte streams: a seekable source and sink of bytes with explicit error reporting. read()
// answers how many bytes it delivered (fewer at the end); readExact() and write() raise
// EStreamError when they cannot do all that was asked.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace folion::platform {

enum class SeekOrigin { begin, current, end };

class ByteStream {
public:
  virtual ~ByteStream() = default;

  virtual std::size_t read(void* buffer, std::size_t count) = 0;
  virtual void write(const void* buffer, std::size_t count) = 0;
  // Returns the new position; a position before 0 raises EStreamError, past the end is allowed
  // (writing there fills the gap with zero bytes).
  virtual std::uint64_t seek(std::int64_t offset, SeekOrigin origin) = 0;
  virtual std::uint64_t size() const = 0;
  virtual void setSize(std::uint64_t size) = 0;

  std::uint64_t position() { return seek(0, SeekOrigin::current); }
  void setPosition(std::uint64_t position) { seek(static_cast<std::int64_t>(position), SeekOrigin::begin); }
  std::uint64_t remaining() {
    const std::uint64_t pos = position(), total = size();
    return pos < total ? total - pos : 0;
  }

  void readExact(void* buffer, std::size_t count);
  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
  // Reads up to `count` bytes (all remaining bytes by default) into a string.
  std::string readBytes(std::size_t count = SIZE_MAX);
  // Copies `count` bytes (all remaining by default) from another stream; returns the amount.
  std::uint64_t copyFrom(ByteStream& source, std::uint64_t count = UINT64_MAX);

  // Little-endian fixed-size values, the byte order of every binary format the system reads.
  std::uint8_t readU8();
  std::uint16_t readU16();
  std::uint32_t readU32();
  std::int32_t readI32() { return static_cast<std::int32_t>(readU32()); }
  void writeU8(std::uint8_t v);
  void writeU16(std::uint16_t v);
  void writeU32(std::uint32_t v);
  void writeI32(std::int32_t v) { writeU32(static_cast<std::uint32_t>(v)); }
};

// A stream over an owned, growable buffer.
class MemoryStream final : public ByteStream {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::string bytes) : FData(std::move(bytes)) {}

  std::size_t read(void* buffer, std::size_t count) override;
  void write(const void* buffer, std::size_t count) override;
  using ByteStream::write;
  std::uint64_t seek(std::int64_t offset, SeekOrigin origin) override;
  std::uint64_t size() const override { return FData.size(); }
  void setSize(std::uint64_t size) override;

  const std::string& data() const noexcept { return FData; }
  std::string takeData() noexcept;

private:
  std::string FData;
  std::size_t FPosition = 0;
};

// A read-only stream over bytes that the caller keeps alive.
class ReadOnlyMemoryStream final : public ByteStream {
public:
  explicit ReadOnlyMemoryStream(std::string_view bytes) : FData(bytes) {}

  std::size_t read(void* buffer, std::size_t count) override;
  void write(const void* buffer, std::size_t count) override;
  using ByteStream::write;
  std::uint64_t seek(std::int64_t offset, SeekOrigin origin) override;
  std::uint64_t size() const override { return FData.size(); }
  void setSize(std::uint64_t size) override;

private:
  std::string_view FData;
  std::size_t FPosition = 0;
};

enum class FileMode {
  read,       // existing file, read only
  create,     // create or truncate, read and write
  readWrite,  // existing file, read and write
};

class FileStream final : public ByteStream {
public:
  // Raises EFileError naming the file when it cannot be opened.
  FileStream(const std::filesystem::path& file, FileMode mode);
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  ~FileStream() override;

  std::size_t read(void* buffer, std::size_t count) override;
  void write(const void* buffer, std::size_t count) override;
  using ByteStream::write;
  std::uint64_t seek(std::int64_t offset, SeekOrigin origin) override;
  std::uint64_t size() const override;
  void setSize(std::uint64_t size) override;
  // Writes buffered bytes to the file; raises EStreamError on failure (e.g. a full disk).
  void flush();
  const std::filesystem::path& path() const noexcept { return FPath; }

private:
  std::FILE* FFile = nullptr;
  std::filesystem::path FPath;
};

// Whole-file helpers; both raise EFileError naming the file.
std::string readFile(const std::filesystem::path& file);
// Writes to a temporary file beside the target and renames it, so a failure never leaves a
// truncated file behind.
void writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);

}  // namespace folion::platform
