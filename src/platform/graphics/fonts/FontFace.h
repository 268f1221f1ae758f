#pragma once
// One face of one font file, shared by every size and style resolved to it: the FreeType face
// that backends draw with, the HarfBuzz font that shapes, the tables the metrics come from, and
// a lock-free cache of the nominal glyph and unhinted advance of each code point.

#include "platform/graphics/fonts/FontTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct hb_font_t;
struct FT_LibraryRec_;

namespace folion::platform::gfx {

class FreeTypeLibrary;

// The values the original platform's metrics derive from, in font units.
struct FaceTables {
  int unitsPerEm = 1000;
  int winAscent = 0;       // OS/2 usWinAscent (hhea ascender when the face has no OS/2 table)
  int winDescent = 0;      // OS/2 usWinDescent, positive below the baseline
  int hheaAscender = 0;
  int hheaDescender = 0;   // negative below the baseline, as stored
  int hheaLineGap = 0;
  int avgCharWidth = 0;    // OS/2 xAvgCharWidth, 0 when absent
  int maxAdvance = 0;      // hhea advanceWidthMax
  int weightClass = 400;
  bool italic = false;
  bool symbolCmap = false; // the face maps its glyphs through a symbol (3,0) cmap
};

class FontFace {
public:
  struct Glyph {
    std::uint32_t id = 0;       // 0: the face has no glyph for the character
    std::int32_t advance = 0;   // font units
  };

  // Raises EFileError when the file cannot be opened as a font.
  FontFace(std::shared_ptr<FreeTypeLibrary> library, std::string file, int index);
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  const FaceTables& tables() const noexcept { return FTables; }
  const std::string& file() const noexcept { return FFile; }
  int index() const noexcept { return FIndex; }
  FT_Face ftFace() const noexcept { return FFace; }
  std::mutex& ftMutex() const noexcept { return FFaceMutex; }
  hb_font_t* hbFont() const noexcept { return FHbFont; }

  // Nominal glyph and advance of a code point; thread-safe, cached after the first call.
  Glyph glyph(char32_t codePoint) const noexcept;
  std::int32_t advanceOfGlyph(std::uint32_t glyph) const noexcept;

private:
  static constexpr std::size_t kPageBits = 8;
  static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
  static constexpr std::size_t kPageCount = (0x10FFFF >> kPageBits) + 1;
  using Page = std::atomic<std::uint64_t>[kPageSize];

  Glyph lookUp(char32_t codePoint) const noexcept;

  std::shared_ptr<FreeTypeLibrary> FLibrary;
  std::string FFile;
  int FIndex = 0;
  FT_Face FFace = nullptr;
  mutable std::mutex FFaceMutex;
  hb_font_t* FHbFont = nullptr;
  FaceTables FTables;
  // Entries: 0 = not looked up yet, else bit 63 set, glyph in bits 32–62, advance in bits 0–31.
  mutable std::unique_ptr<std::atomic<Page*>[]> FPages;
};

// The FreeType library instance; creating and freeing faces goes through its lock.
class FreeTypeLibrary {
public:
  FreeTypeLibrary();
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
  ~FreeTypeLibrary();

private:
  friend class FontFace;
  ::FT_LibraryRec_* FLibrary = nullptr;
  std::mutex FMutex;
};

}  // namespace folion::platform::gfx
