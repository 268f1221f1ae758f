/*
 * Implements the shared ByteStream helpers on top of the virtual read, write, seek and size, so
 * their behaviour follows whichever subclass runs them. It also defines three concrete streams: a
 * growable owned buffer, a read-only view, and a stdio file. The two memory streams share
 * resolveSeek, which turns an origin and offset into an absolute position and rejects negative or
 * overflowing results. readFile and writeFileAtomic handle whole files; the atomic writer fills a
 * temporary file beside the target and renames it over the target only after a successful flush.
 */
#include "platform/io/ByteStream.h"

#include "platform/core/Errors.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

namespace folion::platform {

namespace {

// Picks the base from the origin and adds the signed offset. For example, position 10 with current
// and -15 gives -5 and throws, while size 100 with end and +20 gives 120, which is accepted as a
// position past the end.
std::uint64_t resolveSeek(std::int64_t offset, SeekOrigin origin, std::uint64_t position, std::uint64_t size) {
  std::int64_t base = 0;
  if (origin == SeekOrigin::current) base = static_cast<std::int64_t>(position);
  if (origin == SeekOrigin::end) base = static_cast<std::int64_t>(size);
  // Tests for overflow with max - offset, which cannot itself overflow because offset is positive
  // there.
  if ((offset < 0 && base + offset < 0) ||
      (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset))
    throw EStreamError("Stream seek error");
  return static_cast<std::uint64_t>(base + offset);
}

std::string osMessage(int error) { return std::system_category().message(error); }

}  // namespace

void ByteStream::readExact(void* buffer, std::size_t count) {
  // A short read throws, but the bytes already consumed stay consumed.
  if (read(buffer, count) != count) throw EStreamError("Stream read error");
}

std::string ByteStream::readBytes(std::size_t count) {
  std::string out;
  const std::uint64_t left = remaining();
  // Clamping to remaining() first keeps the default SIZE_MAX from allocating a huge string.
  out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, left)));
  // Trims the string if the stream delivers fewer bytes than it reported as remaining.
  out.resize(read(out.data(), out.size()));
  return out;
}

// Copies through a 64 KiB stack buffer and stops early when the source returns 0, so the result
// can be less than count. A throwing write leaves the earlier chunks already written.
std::uint64_t ByteStream::copyFrom(ByteStream& source, std::uint64_t count) {
  char chunk[65536];
  std::uint64_t copied = 0;
  while (copied < count) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, count - copied));
    const std::size_t got = source.read(chunk, want);
    if (got == 0) break;
    write(chunk, got);
    copied += got;
  }
  return copied;
}

std::uint8_t ByteStream::readU8() {
  std::uint8_t b;
  readExact(&b, 1);
  return b;
}

std::uint16_t ByteStream::readU16() {
  std::uint8_t b[2];
  readExact(b, 2);
  // Assembles little-endian bytes: 34 12 gives 0x1234.
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ByteStream::readU32() {
  std::uint8_t b[4];
  readExact(b, 4);
  return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}

void ByteStream::writeU8(std::uint8_t v) { write(&v, 1); }

void ByteStream::writeU16(std::uint16_t v) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  write(b, 2);
}

void ByteStream::writeU32(std::uint32_t v) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  write(b, 4);
}

// --- MemoryStream ---

std::size_t MemoryStream::read(void* buffer, std::size_t count) {
  // After a seek past the end the position can exceed the size; reading there yields 0 bytes.
  if (FPosition >= FData.size()) return 0;
  const std::size_t n = std::min(count, FData.size() - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, n);
  FPosition += n;
  return n;
}

void MemoryStream::write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  // Checked before FPosition + count is computed, so that sum cannot wrap.
  if (FPosition > FData.max_size() - count) throw EStreamError("Stream write error");
  // A write after a seek past the end zero-fills the gap. With size 4, position 10 and a 2-byte
  // write, the size becomes 12 and bytes 4..9 are zero.
  if (FPosition + count > FData.size()) FData.resize(FPosition + count);
  std::memcpy(FData.data() + FPosition, buffer, count);
  FPosition += count;
}

std::uint64_t MemoryStream::seek(std::int64_t offset, SeekOrigin origin) {
  const std::uint64_t pos = resolveSeek(offset, origin, FPosition, FData.size());
  // Guarantees the cast to size_t below keeps the value unchanged.
  if (pos > FData.max_size()) throw EStreamError("Stream seek error");
  FPosition = static_cast<std::size_t>(pos);
  return FPosition;
}

void MemoryStream::setSize(std::uint64_t size) {
  if (size > FData.max_size()) throw EStreamError("Stream write error");
  FData.resize(static_cast<std::size_t>(size));
  // Shrinking pulls the position back to the new end.
  FPosition = std::min(FPosition, FData.size());
}

// Moves the buffer out and resets the position; FData is left in its moved-from state.
std::string MemoryStream::takeData() noexcept {
  FPosition = 0;
  return std::move(FData);
}

// --- ReadOnlyMemoryStream ---

std::size_t ReadOnlyMemoryStream::read(void* buffer, std::size_t count) {
  if (FPosition >= FData.size()) return 0;
  const std::size_t n = std::min(count, FData.size() - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, n);
  FPosition += n;
  return n;
}

void ReadOnlyMemoryStream::write(const void*, std::size_t) { throw EStreamError("Stream write error"); }

std::uint64_t ReadOnlyMemoryStream::seek(std::int64_t offset, SeekOrigin origin) {
  const std::uint64_t pos = resolveSeek(offset, origin, FPosition, FData.size());
  // Unlike MemoryStream, this stream clamps the position to the end, so a seek past the end
  // returns size().
  FPosition = static_cast<std::size_t>(std::min<std::uint64_t>(pos, FData.size()));
  return FPosition;
}

void ReadOnlyMemoryStream::setSize(std::uint64_t) { throw EStreamError("Stream write error"); }

// --- FileStream ---

FileStream::FileStream(const std::filesystem::path& file, FileMode mode) : FPath(file) {
  // Maps read to "rb" (the file must exist), create to "w+b" (truncates or creates) and readWrite
  // to "r+b" (the file must exist, no truncation).
  const char* how = mode == FileMode::read ? "rb" : mode == FileMode::create ? "w+b" : "r+b";
  FFile = std::fopen(file.c_str(), how);
  if (!FFile) {
    // Saves errno before building the message, because the string operations may change it.
    const int error = errno;
    throw EFileError("Cannot open file \"" + file.string() + "\". " + osMessage(error), error);
  }
}

FileStream::~FileStream() {
  if (FFile) std::fclose(FFile);
}

std::size_t FileStream::read(void* buffer, std::size_t count) {
  const std::size_t n = std::fread(buffer, 1, count, FFile);
  // A short count without the error flag means end of file and is returned as is. The error flag
  // is cleared so later calls start fresh.
  if (n < count && std::ferror(FFile)) {
    std::clearerr(FFile);
    throw EStreamError("Stream read error");
  }
  return n;
}

void FileStream::write(const void* buffer, std::size_t count) {
  if (count && std::fwrite(buffer, 1, count, FFile) != count) {
    std::clearerr(FFile);
    throw EStreamError("Stream write error");
  }
}

std::uint64_t FileStream::seek(std::int64_t offset, SeekOrigin origin) {
  const int whence = origin == SeekOrigin::begin ? SEEK_SET : origin == SeekOrigin::current ? SEEK_CUR : SEEK_END;
  if (fseeko(FFile, static_cast<off_t>(offset), whence) != 0) throw EStreamError("Stream seek error");
  // Returns the new offset; fseeko fails for a negative result from SEEK_SET, and the failure
  // throws.
  return static_cast<std::uint64_t>(ftello(FFile));
}

std::uint64_t FileStream::size() const {
  // Flushes buffered writes first so the size reported for the path includes them.
  std::fflush(FFile);
  std::error_code ec;
  const auto n = std::filesystem::file_size(FPath, ec);
  if (ec) throw EStreamError("Stream read error");
  return n;
}

void FileStream::setSize(std::uint64_t size) {
  // Flushes first so buffered bytes reach the file before it is cut, not after, which could regrow
  // it.
  flush();
  if (ftruncate(fileno(FFile), static_cast<off_t>(size)) != 0) throw EStreamError("Stream write error");
}

void FileStream::flush() {
  if (std::fflush(FFile) != 0) throw EStreamError("Stream write error");
}

std::string readFile(const std::filesystem::path& file) {
  FileStream stream(file, FileMode::read);
  std::string out;
  char chunk[65536];
  while (const std::size_t n = stream.read(chunk, sizeof chunk)) out.append(chunk, n);
  return out;
}

void writeFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
  // Unique per process and call, so two threads saving the same file never share a temporary.
  static std::atomic<std::uint64_t> counter{0};
  std::filesystem::path temp = file;
  // Builds a name in the same directory, such as "a.doc.~tmp1234-0", so the rename stays on one
  // file system.
  temp += ".~tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  try {
    // The block scope closes the file before the rename.
    FileStream stream(temp, FileMode::create);
    stream.write(bytes);
    stream.flush();
  } catch (const EVoError& e) {
    std::error_code ignored;
    // Removes the partial temporary file and reports the failure under the target's name.
    std::filesystem::remove(temp, ignored);
    throw EFileError("Cannot write file \"" + file.string() + "\". " + e.what(), errno);
  }
  std::error_code ec;
  // Replaces any existing target; if this fails, the temporary file is removed and the target is
  // left as it was.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw EFileError("Cannot write file \"" + file.string() + "\". " + ec.message(), ec.value());
  }
}

}  // namespace folion::platform
