/*
 * Opens one font file twice: through FreeType for drawing, and through HarfBuzz for shaping and
 * advances. At construction it reads the face's metric tables into FaceTables. Creating and
 * releasing FreeType faces is serialized by the library's mutex. Glyph lookups go through a table
 * of lazily allocated pages, one per 256 code points, whose 64-bit entries pack a glyph id and an
 * advance, so readers on any thread need no lock.
 */
#include "platform/graphics/fonts/FontFace.h"

#include "platform/core/Errors.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <cerrno>

namespace folion::platform::gfx {

FreeTypeLibrary::FreeTypeLibrary() {
  if (FT_Init_FreeType(&FLibrary) != 0) throw EVoError("The font rasteriser could not be initialised");
}

FreeTypeLibrary::~FreeTypeLibrary() { FT_Done_FreeType(FLibrary); }

FontFace::FontFace(std::shared_ptr<FreeTypeLibrary> library, std::string file, int index)
    : FLibrary(std::move(library)), FFile(std::move(file)), FIndex(index) {
  {
    std::lock_guard lock(FLibrary->FMutex);
    if (FT_New_Face(FLibrary->FLibrary, FFile.c_str(), FIndex, &FFace) != 0) {
      FFace = nullptr;
      throw EFileError("Cannot open the font file " + FFile, ENOENT);
    }
  }
  // From here on the face is only read; whoever sets a size on it takes FFaceMutex.
  FTables.unitsPerEm = FFace->units_per_EM > 0 ? FFace->units_per_EM : 1000;
  // Without an hhea table, FreeType's own values stand in, and the gap is whatever the height
  // exceeds the ascender-to-descender span by. For example, height 1200, ascender 900 and
  // descender -250 give a gap of 50.
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_HHEA));
  if (hhea) {
    FTables.hheaAscender = hhea->Ascender;
    FTables.hheaDescender = hhea->Descender;
    FTables.hheaLineGap = hhea->Line_Gap;
    FTables.maxAdvance = hhea->advance_Width_Max;
  } else {
    FTables.hheaAscender = FFace->ascender;
    FTables.hheaDescender = FFace->descender;
    FTables.hheaLineGap = FFace->height - (FFace->ascender - FFace->descender);
    FTables.maxAdvance = FFace->max_advance_width;
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
  // OS/2 values are used only when the table exists, its version is not 0xFFFF and the Windows
  // ascent and descent are not both zero. Otherwise the hhea values stand in, with the descent's
  // sign flipped, the style flags give italic and weight 700 or 400, and the average width stays
  // 0.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    FTables.winAscent = os2->usWinAscent;
    FTables.winDescent = os2->usWinDescent;
    FTables.avgCharWidth = os2->xAvgCharWidth;
    FTables.weightClass = os2->usWeightClass;
    FTables.italic = (os2->fsSelection & 1) != 0;
  } else {
    FTables.winAscent = FTables.hheaAscender;
    FTables.winDescent = -FTables.hheaDescender;
    FTables.italic = (FFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FTables.weightClass = (FFace->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
  }
  for (int i = 0; i < FFace->num_charmaps; ++i)
    if (FFace->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) FTables.symbolCmap = true;

  // HarfBuzz reads the file on its own, so shaping never touches the FreeType face and can run
  // from any thread while a backend draws with it.
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(FFile.c_str());
  // The constructor is failing, so the destructor will not run; the FreeType face is released here
  // instead, under the library lock like every release.
  if (!blob) {
    std::lock_guard lock(FLibrary->FMutex);
    FT_Done_Face(FFace);
    throw EFileError("Cannot read the font file " + FFile, EIO);
  }
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(FIndex));
  hb_blob_destroy(blob);
  FHbFont = hb_font_create(face);
  hb_face_destroy(face);
  hb_ot_font_set_funcs(FHbFont);
  // Setting the scale to units per em makes HarfBuzz report advances in font units.
  hb_font_set_scale(FHbFont, FTables.unitsPerEm, FTables.unitsPerEm);
  hb_font_make_immutable(FHbFont);

  FPages = std::make_unique<std::atomic<Page*>[]>(kPageCount);
  for (std::size_t i = 0; i < kPageCount; ++i) FPages[i].store(nullptr, std::memory_order_relaxed);
}

FontFace::~FontFace() {
  for (std::size_t i = 0; i < kPageCount; ++i) delete[] FPages[i].load(std::memory_order_relaxed);
  hb_font_destroy(FHbFont);
  std::lock_guard lock(FLibrary->FMutex);
  FT_Done_Face(FFace);
}

FontFace::Glyph FontFace::lookUp(char32_t codePoint) const noexcept {
  hb_codepoint_t id = 0;
  if (!hb_font_get_nominal_glyph(FHbFont, codePoint, &id)) id = 0;
  return {static_cast<std::uint32_t>(id), advanceOfGlyph(static_cast<std::uint32_t>(id))};
}

std::int32_t FontFace::advanceOfGlyph(std::uint32_t glyph) const noexcept {
  return static_cast<std::int32_t>(hb_font_get_glyph_h_advance(FHbFont, glyph));
}

FontFace::Glyph FontFace::glyph(char32_t codePoint) const noexcept {
  if (codePoint > 0x10FFFF) return lookUp(codePoint);
  // codePoint >> 8 picks the page. For example, U+0041 is entry 0x41 of page 0, and U+4E00 is
  // entry 0 of page 0x4E.
  std::atomic<Page*>& slot = FPages[codePoint >> kPageBits];
  Page* page = slot.load(std::memory_order_acquire);
  if (!page) {
    Page* fresh = new (std::nothrow) Page[1];
    if (!fresh) return lookUp(codePoint);
    for (auto& e : *fresh) e.store(0, std::memory_order_relaxed);
    // The compare-exchange publishes the zeroed page with release ordering, so a thread that
    // acquires it sees zeros. When it fails, it loads the winning page into page.
    if (slot.compare_exchange_strong(page, fresh, std::memory_order_acq_rel)) {
      page = fresh;
    } else {
      delete[] fresh;  // another thread published its page first; `page` now holds it
    }
  }
  std::atomic<std::uint64_t>& entry = (*page)[codePoint & (kPageSize - 1)];
  // Relaxed ordering suffices here: each entry is written whole as one value, and racing writers
  // store the same result.
  const std::uint64_t cached = entry.load(std::memory_order_relaxed);
  if (cached != 0)
    return {static_cast<std::uint32_t>((cached >> 32) & 0x7FFFFFFF), static_cast<std::int32_t>(static_cast<std::uint32_t>(cached))};
  const Glyph g = lookUp(codePoint);
  // Bit 63 marks the entry as filled, so glyph 0 with advance 0 still differs from an empty entry.
  // For glyph 36 with advance 1229 the entry is 2^63 + 36·2^32 + 1229. A negative advance is kept
  // as its 32-bit two's complement and restored by the casts above.
  entry.store((std::uint64_t{1} << 63) | (std::uint64_t{g.id & 0x7FFFFFFF} << 32) | static_cast<std::uint32_t>(g.advance),
              std::memory_order_relaxed);
  return g;
}

}  // namespace folion::platform::gfx
