#pragma once
// The index of every fixed limit in src/: each `kMax*` constant with its file, value and reason.
// A limit stays next to the code that applies it (wp's limits cannot live here: platform never
// includes wp); this table is where to look them up, and tests/tools/check_limits.sh (CTest
// `limits`) fails when a `kMax*` of src/ is missing here or its value differs. Limits a caller
// may change per input are fields of InputLimits (InputLimits.h), not constants.
//
// One entry per constant: "name = value (file below src/)", then its reason.
//
// platform/graphics
//   kMaxFontExtent = 1'000'000 (platform/graphics/fonts/FontMetricsProvider.h)
//       Font heights and widths are clamped here: a corrupted size must not overflow arithmetic.
//   kMaxCachedFonts = 4096 (platform/graphics/fonts/FreeTypeFontProvider.cpp)
//       Resolved fonts cached per provider: zooming through many sizes must not grow it unbounded.
//   kMaxFallbackEntries = 65536 (platform/graphics/fonts/FontCatalog.cpp)
//       Characters remembered as missing from the asked-for faces; bounded for hostile text.
//   kMaxFallbackGlyphs = 16384 (platform/graphics/fonts/FreeTypeResolvedFont.cpp)
//       Fallback glyphs one font caches: text that walks through all of Unicode must not grow it.
//   kMaxLogicalCoord = (1 << 27) - 1 (platform/graphics/device/DeviceState.h)
//       Logical coordinates beyond the 27-bit space are refused so that no width computed overflows.
//   kMaxDeviceCoord = (1 << 30) - 1 (platform/graphics/device/DeviceState.h)
//       Mapped coordinates are clamped so that the difference of two still fits 32 bits.
//   kMaxRects = 4096 (platform/graphics/device/ClipRegion.h)
//       Pieces of one clip region; a combination beyond it is refused (hostile metafiles).
//   kMaxSavedClipRects = 1 << 20 (platform/graphics/device/Device.h)
//       Clip rectangles all saved levels hold together; a save beyond it fails.
//   kMaxTextUnits = 10000 (platform/graphics/device/Device.h)
//       UTF-16 units of one text call; longer runs are refused, bounding the work of one call.
//   kMaxFramedRegionRects = 256 (platform/graphics/emf/EmfPlayer.cpp)
//       Framing a region costs the square of its pieces; larger regions are framed piece by piece.
//
// wp/model
//   kMaxWordValue = 8388607.0 (wp/model/attributes/CssValues.cpp)
//       Largest magnitude an attribute word keeps (signed 24 bits).
//   kMaxRowSpanRequest = 65534 (wp/model/paragraphs/Paragraph.h)
//   kMaxColSpanRequest = 1000 (wp/model/paragraphs/Paragraph.h)
//       Spans a reader may request: a hostile span must not make merging walk unbounded.
//   kMaxClassLength = 255 (wp/model/styles/StyleElement.cpp)
//       The class part of a style name is cut here: a hostile name must not make CSS lines huge.
//
// wp/layout
//   kMaxPages = 1'000'000 (wp/layout/pages/PageLimits.h)
//       Pages of one block: a thousand-volume book stays far below; more is a flow that lost its way.
//   kMaxFreeRects = 4096 (wp/layout/pages/PageLimits.h)
//       Print rectangles of one page: label sheets and column sets stay far below.
//   kMaxColumns = 64 (wp/layout/pages/PageLimits.h)
//       Columns of one set: beyond it a column is narrower than a character at any resolution.
//   kMaxFooterPaperHeight = 14'400'000 (wp/layout/pages/PageSetup.cpp)
//       Footer reservations are skipped for taller paper: pixel arithmetic would overflow first.
//
// wp/rtf
//   kMaxWordLength = 60 (wp/rtf/RtfTokenizer.h)
//       A longer control word is read to its end but known by this many letters (a fixed buffer).
//   kMax = std::numeric_limits<std::int32_t>::max() (wp/rtf/RtfTokenizer.cpp)
//       A control word's number stops growing at the 32-bit bound; every digit is still consumed.
//   kMaxTableDepth = 64 (wp/rtf/RtfReader.h)
//       Tables nest at most this deep; deeper \itap levels read as this depth.
//   kMaxCellsPerRow = 301 (wp/rtf/RtfReader.h)
//       Cells of one row; further cells share the last one.
//   kMaxFonts = 32000 (wp/rtf/RtfReader.h)
//       Font numbers at or above are ignored: the font table is kept by number.
//   kMaxColors = 1024 (wp/rtf/RtfReader.h)
//       Colour table entries past this are dropped: real tables stay far below.
//   kMaxFieldDepth = 32 (wp/rtf/RtfReader.h)
//       Fields nested deeper are reported and their instructions skipped.
//   kMaxTwips = 0x7FFFFF (wp/rtf/RtfReaderPictures.cpp)
//       Largest picture size a text object keeps (the 24-bit attribute range).
//
// wp/io
//   kMaxReadProblems = 1000 (wp/io/ReadProblem.h)
//       Problems one read lists; the rest are counted: hostile input can repeat one fault endlessly.
//
// wp/dump
//   kMaxShownLines = 40 (wp/dump/GoldenFile.cpp)
//       Lines of a golden's first differing region shown; the rest are counted.
//
// cli
//   kMaxDpi = 4800 (cli/commands/LayoutCommand.cpp)
//       `folion layout --dpi`: the document printer's range.
