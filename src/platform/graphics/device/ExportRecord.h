#pragma once
// The records that drawing output carries for the PDF engine as metafile comments: hyperlink
// areas, bookmarks, structure of tagged text, embedded image files. Little-endian, packed:
//   code, magic, rectangle (4 × int32), payload length n, payload        (simple form, 28 + n)
//   code, magic, rectangle, m + 32, id, parent, kind, 0, tag[12], 0, style (structure, 60 + m)

#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace folion::platform::gfx {

inline constexpr std::int32_t kExportMagic = 120269;      // 8-bit or binary payload
inline constexpr std::int32_t kExportMagicUtf8 = 120270;  // payload is UTF-8 text

struct ExportRecord {
  std::int32_t code = 0;
  std::int32_t magic = kExportMagic;
  Rect rect;
  bool structure = false;
  // Structure form only.
  std::int32_t id = 0;
  std::int32_t parent = 0;
  std::int32_t kind = 0;
  std::string tag;
  // Simple form: the payload bytes; structure form: the style text (UTF-8).
  std::string payload;

  friend bool operator==(const ExportRecord&, const ExportRecord&) = default;
};

// Codes that always use the structure form; 3015 uses it when it carries an element.
bool isStructureCode(std::int32_t code) noexcept;

// The record of a comment, or nothing when the bytes are not one (another producer's comment,
// a wrong magic, lengths that disagree with the comment's size).
std::optional<ExportRecord> parseExportRecord(std::span<const std::uint8_t> data);

// The bytes of a record. The tag is cut to 11 bytes.
std::vector<std::uint8_t> encodeExportRecord(const ExportRecord& record);

}  // namespace folion::platform::gfx
