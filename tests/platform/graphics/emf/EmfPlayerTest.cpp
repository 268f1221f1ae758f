// Playback: mapping and stretch, save levels, clipping, objects, text, bitmaps, comments, and a
// malformed record stopping playback with the device state restored.

#include "EmfTestFile.h"
#include "SpyDevice.h"
#include "platform/core/ScopeGuard.h"
#include "platform/graphics/emf/EmfPlayer.h"
#include "platform/graphics/emf/MetafileCommentSink.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace folion;
using namespace folion::platform::gfx;
using folion::platform::gfx::test::EmfTestFile;
using folion::platform::gfx::test::SpyDevice;
using folion::platform::gfx::test::word;

namespace {

// The test file's frame is 100 mm = 400 reference pixels; played into 200 × 200 it halves.
std::vector<std::string> play(const EmfTestFile& file, Rect dest = {0, 0, 200, 200}) {
  const Metafile m = Metafile::fromBytes(file.withEof(), "t.emf");
  SpyDevice device;
  m.play(device, dest, nullptr);
  EXPECT_EQ(device.saveLevel(), 0);
  return device.lines;
}

std::uint32_t f(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}

TEST(EmfPlayer, MappingAndStretch) {
  struct Case {
    const char* name;
    EmfTestFile file;
    const char* expected;
  };
  const Case cases[] = {
      {"text mode", EmfTestFile().record(43, {100, 100, 300, 300}), "RECT 50 50 150 150"},
      {"window origin", EmfTestFile().record(10, {100, 100}).record(43, {100, 100, 300, 300}), "RECT 0 0 100 100"},
      {"anisotropic", EmfTestFile().record(17, {8}).record(9, {1000, 500}).record(11, {400, 400}).record(43, {0, 0, 1000, 500}),
       "RECT 0 0 200 200"},
      {"isotropic keeps the aspect", EmfTestFile().record(17, {7}).record(9, {1000, 500}).record(11, {400, 400}).record(43, {0, 0, 1000, 500}),
       "RECT 0 0 200 100"},
      {"extents ignored in text mode", EmfTestFile().record(9, {10, 10}).record(11, {400, 400}).record(43, {0, 0, 100, 100}),
       "RECT 0 0 50 50"},
      {"lometric, y up", EmfTestFile().record(17, {2}).record(43, {0, 0, 1000, word(-1000)}), "RECT 0 0 200 200"},
      {"world transform", EmfTestFile().record(35, {f(2), 0, 0, f(2), f(10), 0}).record(43, {0, 0, 100, 100}),
       "RECT 5 0 105 100"},
      {"world left multiply",
       EmfTestFile().record(35, {f(2), 0, 0, f(2), 0, 0}).record(36, {f(1), 0, 0, f(1), f(50), 0, 2}).record(43, {0, 0, 100, 100}),
       "RECT 50 0 150 100"},
      {"singular world transform ignored", EmfTestFile().record(35, {0, 0, 0, 0, 0, 0}).record(43, {0, 0, 100, 100}),
       "RECT 0 0 50 50"},
      {"restore brings the mapping back",
       EmfTestFile().record(10, {100, 0}).record(33, {}).record(10, {0, 0}).record(34, {word(-1)}).record(43, {100, 0, 200, 100}),
       "RECT 0 0 50 50"},
      {"restore beyond the saves ignored", EmfTestFile().record(34, {word(-3)}).record(43, {0, 0, 100, 100}), "RECT 0 0 50 50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = play(c.file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.expected);
  }
  // The destination's own offset and a mirrored destination.
  EXPECT_EQ(play(EmfTestFile().record(43, {0, 0, 400, 400}), {100, 100, 300, 300}).at(0), "RECT 100 100 300 300");
  EXPECT_EQ(play(EmfTestFile().record(43, {0, 0, 400, 400}), {200, 0, 0, 200}).at(0), "RECT 0 0 200 200");
}

TEST(EmfPlayer, ClippingInLogicalAndDeviceUnits) {
  // Intersect in logical units; a region record in reference pixels; a reset by an empty region.
  auto lines = play(EmfTestFile().record(30, {0, 0, 200, 200}).record(43, {0, 0, 400, 400}));
  EXPECT_EQ(lines.at(0), "RECT 0 0 200 200 clip 0 0 100 100");
  lines = play(EmfTestFile()
                   .record(75, {48, 5, 32, 1, 1, 16, 0, 0, 100, 40, 0, 0, 100, 40})
                   .record(43, {0, 0, 400, 400})
                   .record(75, {0, 5})
                   .record(43, {0, 0, 400, 400}));
  EXPECT_EQ(lines.at(0), "RECT 0 0 200 200 clip 0 0 50 20");
  EXPECT_EQ(lines.at(1), "RECT 0 0 200 200");
  // A region claiming more rectangles than its data holds stops playback.
  EXPECT_THROW(play(EmfTestFile().record(75, {32, 5, 32, 1, 9, 144, 0, 0, 1, 1})), EMetafileError);
}

TEST(EmfPlayer, ObjectsAreCreatedSelectedAndDeleted) {
  // Pen 1 red 3 wide, brush 2 null; select both; delete the pen and select it again (refused, the
  // stock black pen selected before it stays).
  SpyDevice device;
  const Metafile m = Metafile::fromBytes(EmfTestFile()
                                             .record(38, {1, 0, 3, 0, 0x0000FF})
                                             .record(39, {2, 1, 0, 0})
                                             .record(37, {1})
                                             .record(37, {2})
                                             .record(43, {0, 0, 1, 1})
                                             .record(40, {1})
                                             .record(37, {0x80000007})
                                             .record(37, {1})
                                             .record(43, {0, 0, 1, 1})
                                             .withEof());
  m.play(device, {0, 0, 400, 400}, nullptr);
  ASSERT_EQ(device.objectsAtRect.size(), 2u);
  EXPECT_EQ(device.objectsAtRect[0].first, (Pen{PenStyle::solid, 3, 0x0000FF}));
  EXPECT_EQ(device.objectsAtRect[0].second.style, BrushStyle::null);
  EXPECT_EQ(device.objectsAtRect[1].first, (Pen{PenStyle::solid, 0, 0x000000}));
  EXPECT_EQ(device.pen(), Pen{});  // restored after playback
  // Object indices out of the format's range stop playback.
  EXPECT_THROW(play(EmfTestFile().record(38, {0x20000, 0, 1, 0, 0})), EMetafileError);
  EXPECT_THROW(play(EmfTestFile().record(38, {0, 0, 1, 0, 0})), EMetafileError);
}

TEST(EmfPlayer, TextWithAdvancesInBothForms) {
  // EXTTEXTOUTW "Hi" at (10, 20), advances 7 and 9; then EXTTEXTOUTA "Ok" without advances.
  EmfTestFile file;
  file.record(82, {1, word(-16), 0, 0, 0, 400, 0, 0, 'A' | ('r' << 16), 'i' | ('a' << 16), 'l', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
      .record(37, {1})
      .record(84, {0, 0, 0, 0, 1, 0, 0, 10, 20, 2, 76, 0, 0, 0, 0, 0, 80, 'H' | ('i' << 16), 7, 9})
      .record(83, {0, 0, 0, 0, 1, 0, 0, 30, 40, 2, 60, 0x100, 0, 'O' | ('k' << 8)});
  const auto lines = play(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "TEXT Hi at 10,20 dx 7 9 font Arial -16");
  EXPECT_EQ(lines[1].rfind("TEXT Ok at 30,40", 0), 0u) << lines[1];
  // Advances that point outside the record stop playback with the record named.
  try {
    play(EmfTestFile().record(84, {0, 0, 0, 0, 1, 0, 0, 10, 20, 2, 76, 0, 0, 0, 0, 0, 400, 'H' | ('i' << 16)}));
    ADD_FAILURE();
  } catch (const EMetafileError& e) {
    EXPECT_NE(std::string(e.what()).find("t.emf: record 1 (EMR_EXTTEXTOUTW, type 84)"), std::string::npos) << e.what();
  }
}

TEST(EmfPlayer, UnderlinedFontsGetTheirLineDrawn) {
  // An underlined 16-unit font (byte 33 of the record); "Hi" with advances 7 + 9 at (10, 20),
  // top-aligned. Without a font provider the ascent is 0, so the line sits just below y = 20.
  EmfTestFile file;
  file.record(82, {1, word(-16), 0, 0, 0, 400, 0x00000100, 0, 'A' | ('r' << 16), 'i' | ('a' << 16), 'l', 0, 0, 0, 0,
                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
      .record(24, {0x0000FF})
      .record(37, {1})
      .record(84, {0, 0, 0, 0, 1, 0, 0, 10, 20, 2, 76, 0, 0, 0, 0, 0, 80, 'H' | ('i' << 16), 7, 9})
      .record(33, {})
      .record(37, {0x8000000D})  // a stock font: no decoration
      .record(84, {0, 0, 0, 0, 1, 0, 0, 10, 20, 2, 76, 0, 0, 0, 0, 0, 80, 'H' | ('i' << 16), 7, 9})
      .record(34, {word(-1)})    // back to the underlined font
      .record(84, {0, 0, 0, 0, 1, 0, 0, 10, 50, 2, 76, 0, 0, 0, 0, 0, 80, 'H' | ('i' << 16), 7, 9});
  const auto lines = play(file, {0, 0, 400, 400});
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "FILL 10 21 26 22 255");
  EXPECT_EQ(lines[2].rfind("TEXT Hi", 0), 0u);
  EXPECT_EQ(lines[4], "FILL 10 51 26 52 255");
}

TEST(EmfPlayer, CompatibleModeTextStaysUprightUnderAFlippedMapping) {
  // Lometric: y grows upwards. The same text record in compatible (1) and advanced (2) mode.
  for (std::uint32_t mode : {1u, 2u}) {
    SCOPED_TRACE(mode);
    const Metafile m = Metafile::fromBytes(
        EmfTestFile()
            .record(17, {2})
            .record(84, {0, 0, 0, 0, mode, 0, 0, 100, word(-200), 1, 60, 0x100, 0, 'A'})
            .withEof());
    SpyDevice device;
    m.play(device, {0, 0, 200, 200}, nullptr);
    ASSERT_EQ(device.textTransforms.size(), 1u);
    const XForm& t = device.textTransforms[0];
    EXPECT_EQ(t.m22 > 0, mode == 1);
    // 10 mm right and 20 mm down is (40, 80) reference pixels, (20, 40) after the stretch.
    const PointF anchor = t.apply({100, -200});
    EXPECT_NEAR(anchor.x, 20, 1e-9);
    EXPECT_NEAR(anchor.y, 40, 1e-9);
  }
}

TEST(EmfPlayer, BitmapRecordsAndPatternFills) {
  // STRETCHDIBITS of a 2 × 2 bottom-up 24-bit DIB: bottom row blue, red; top row green, white.
  // The source rectangle (0, 0, 1, 1) counts from the bottom: the blue pixel.
  EmfTestFile file;
  file.record(81, {0, 0, 0, 0, 10, 10, 0, 0, 1, 1, 80, 40, 120, 16, 0, 0xCC0020, 20, 20,
                   40, 2, 2, 0x00180001, 0, 16, 0, 0, 0, 0,
                   0x000000FF, 0x0000FF00, 0xFF00FF00, 0x0000FFFF})
      .record(76, {0, 0, 0, 0, 0, 0, 40, 40, 0x00F00021, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const auto lines = play(file, {0, 0, 400, 400});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "BITMAP 2x2 dest 10 10 30 30 src 0 1 1 2 first " + std::to_string(0xFF0000FFu));
  EXPECT_EQ(lines[1], "FILL 0 0 40 40 16777215");  // pattern blit with the default white brush
  // A bitmap header that points outside its record stops playback.
  EXPECT_THROW(play(EmfTestFile().record(81, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 900, 40, 0, 0, 0, 0xCC0020, 1, 1})),
               EMetafileError);
}

TEST(EmfPlayer, DecodedBitmapsOfOneMetafileAreBoundedTogether) {
  // Each record: a 100 × 100 run-length bitmap of 4 bytes (end of bitmap at once), 40,000 bytes
  // once decoded. Three of them exceed a budget of 100,000 bytes.
  EmfTestFile file;
  for (int i = 0; i < 3; ++i)
    file.record(81, {0, 0, 0, 0, 0, 0, 0, 0, 100, 100, 80, 40, 120, 4, 0, 0xCC0020, 100, 100,
                     40, 100, 100, 1 | (8 << 16), 1, 0, 0, 0, 0, 0, 0x0100});
  const folion::InputLimits saved = folion::InputLimits::defaults();
  folion::InputLimits small = saved;
  small.maxTotalUnpackedBytes = 100000;
  folion::InputLimits::setDefaults(small);
  folion::ScopeExit restoreLimits([&] { folion::InputLimits::setDefaults(saved); });
  SpyDevice device;
  try {
    Metafile::fromBytes(file.withEof(), "bomb.emf").play(device, {0, 0, 100, 100}, nullptr);
    ADD_FAILURE() << "no limit error";
  } catch (const ELimitExceeded& e) {
    EXPECT_NE(std::string(e.what()).find("bomb.emf: record 3"), std::string::npos) << e.what();
  }
  EXPECT_EQ(device.lines.size(), 2u);
  EXPECT_EQ(device.saveLevel(), 0);
}

TEST(EmfPlayer, CommentsReachTheSinkButEmfPlusAndPublicOnesDoNot) {
  struct Sink : MetafileCommentSink {
    std::vector<std::pair<std::size_t, std::string>> seen;
    void onComment(std::size_t index, std::span<const std::uint8_t> data) override {
      seen.emplace_back(index, std::string(reinterpret_cast<const char*>(data.data()), data.size()));
    }
  } sink;
  const Metafile m = Metafile::fromBytes(EmfTestFile()
                                             .record(70, {8, 0x2B464D45, 0x4001})   // EMF+ header record
                                             .record(70, {4, 0x6F6C6C41})           // "Allo"
                                             .record(70, {8, 0x43494447, 2})        // public comment
                                             .withEof());
  SpyDevice device;
  m.play(device, {0, 0, 10, 10}, &sink);
  ASSERT_EQ(sink.seen.size(), 1u);
  EXPECT_EQ(sink.seen[0], (std::pair<std::size_t, std::string>{2, "Allo"}));
  EXPECT_EQ(device.lines, std::vector<std::string>{"COMMENT Allo"});
  // A comment longer than its record stops playback.
  EXPECT_THROW(play(EmfTestFile().record(70, {400, 0})), EMetafileError);
}

TEST(EmfPlayer, MalformedRecordLeavesTheDeviceAsItWas) {
  // An open path and a save level, then a polyline claiming 1000 points in a 4-point record.
  const Metafile m = Metafile::fromBytes(
      EmfTestFile().record(33, {}).record(59, {}).record(87, {0, 0, 0, 0, 1000, 0, 0, 0, 0}).withEof(), "t.emf");
  SpyDevice device;
  device.setTextColor(0x123456);
  try {
    m.play(device, {0, 0, 100, 100}, nullptr);
    ADD_FAILURE();
  } catch (const EMetafileError& e) {
    EXPECT_NE(std::string(e.what()).find("record 3 (EMR_POLYLINE16, type 87): 4000 bytes at offset 28"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(device.saveLevel(), 0);
  EXPECT_FALSE(device.inPath());
  EXPECT_EQ(device.textColor(), 0x123456u);
  EXPECT_EQ(device.graphicsMode(), GraphicsMode::compatible);
}

TEST(EmfPlayer, PolygonsInBothWidthsAndFigureCounts) {
  const auto lines = play(EmfTestFile()
                              .record(86, {0, 0, 0, 0, 3, 0 | (0 << 16), 100 | (0 << 16), 0 | (100 << 16)})
                              .record(3, {0, 0, 0, 0, 3, 0, 0, 100, 0, 0, 100})
                              .record(91, {0, 0, 0, 0, 2, 6, 3, 3, 0, 100, 0 | (100u << 16), 10 | (10 << 16), 20 | (10 << 16), 10 | (20 << 16)}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "POLY 2 n=3 figures=1 0,0 50,0 0,50");
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(lines[2], "POLY 2 n=6 figures=2 0,0 50,0 0,50 5,5 10,5 5,10");
  // Figure sizes that do not add up to the point count stop playback.
  EXPECT_THROW(play(EmfTestFile().record(91, {0, 0, 0, 0, 2, 6, 3, 2, 0, 0, 0, 0, 0, 0})), EMetafileError);
}

}  // namespace
