// Playback of the rarer records office programs write: short and multi-string text, masked and
// parallelogram blits, region frames and inversions, pattern brushes and the arc direction.
// Records are played onto the recording device and its trace is compared.

#include "EmfTestFile.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/emf/EmfPlayer.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace folion;
using namespace folion::platform::gfx;
using folion::platform::gfx::test::EmfTestFile;
using folion::platform::gfx::test::word;

namespace {

using Words = std::vector<std::uint32_t>;

// Keeps the pixels of the last bitmap, which the trace summarises.
class PixelTap : public RecordingDevice {
public:
  using RecordingDevice::RecordingDevice;
  std::vector<std::uint32_t> pixels;

protected:
  void doDrawBitmap(const BitmapView& b, const Rect& dest, const Rect& src, const OriginalImageData* original) override {
    pixels.clear();
    for (std::int32_t y = 0; y < b.height; ++y)
      for (std::int32_t x = 0; x < b.width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, b.pixels + std::size_t(y) * std::size_t(b.stride) + std::size_t(x) * 4, 4);
        pixels.push_back(p);
      }
    RecordingDevice::doDrawBitmap(b, dest, src, original);
  }
};

// The frame is 400 × 400 reference pixels: played into the same rectangle, the trace keeps the
// record's coordinates. Lines lose their indentation; state lines, saves and restores are left
// out unless asked for.
std::vector<std::string> play(const EmfTestFile& file, bool state = false, PixelTap* tap = nullptr) {
  static FixedMetricsProvider fonts;
  const Metafile m = Metafile::fromBytes(file.withEof(), "t.emf");
  PixelTap own({}, &fonts);
  PixelTap& device = tap ? *tap : own;
  device.setLogState(state);
  m.play(device, {0, 0, 400, 400}, nullptr);
  std::vector<std::string> lines;
  for (const std::string& l : device.lines()) {
    const std::string line = l.substr(l.find_first_not_of(' '));
    if (state || (line.rfind("SAVE", 0) != 0 && line.rfind("RESTORE", 0) != 0)) lines.push_back(line);
  }
  return lines;
}

std::uint32_t f(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}

// Arial at 20 units: every character 10 wide with the fixed metrics.
EmfTestFile withFont() {
  EmfTestFile file;
  file.record(82, {1, word(-20), 0, 0, 0, 400, 0, 0, 'A' | ('r' << 16), 'i' | ('a' << 16), 'l', 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0, 0, 0, 0, 0})
      .record(37, {1});
  return file;
}

Words concat(std::initializer_list<Words> parts) {
  Words all;
  for (const Words& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// BITMAPINFOHEADER of an uncompressed bottom-up DIB.
Words dibHeader(std::int32_t w, std::int32_t h, std::uint32_t bpp, std::uint32_t colours = 0) {
  return {40, word(w), word(h), 1 | (bpp << 16), 0, 0, 0, 0, colours, 0};
}
// 2 × 1, 24 bits: red, green (one row padded to 8 bytes).
const Words kRedGreenHeader = dibHeader(2, 1, 24);
const Words kRedGreenBits = {0x00FF0000, 0x000000FF};
// 2 × 1, 1 bit, palette black and white: black, white.
const Words kMaskHeader = concat({dibHeader(2, 1, 1, 2), {0x000000, 0xFFFFFF}});
const Words kMaskBits = {0x40};

std::string last(const std::vector<std::string>& lines) { return lines.empty() ? "" : lines.back(); }

}  // namespace

TEST(EmfPlayerRecords, SmallTextOut) {
  // x, y, count, options, graphics mode, scales, [rectangle], characters.
  const std::uint32_t one = f(1);
  struct Case {
    const char* name;
    Words payload;
    const char* expected;
  };
  const Case cases[] = {
      {"16-bit units, no rectangle", {10, 20, 2, 0x100, 2, one, one, 'H' | ('i' << 16)},
       R"(TEXT 10 20 left|top "Arial" -20 #000000 "Hi" dx[10 10])"},
      {"bytes are UTF-16 units below 256, not code-page text", {10, 20, 3, 0x300, 2, one, one, 'O' | ('k' << 8) | (0x80 << 16)},
       "TEXT 10 20 left|top \"Arial\" -20 #000000 \"Ok\xC2\x80\" dx[10 10 10]"},
      {"opaque rectangle", {10, 20, 1, 0x002, 2, one, one, 5, 5, 50, 30, 'A'},
       R"(TEXT 10 20 left|top "Arial" -20 #000000 "A" dx[10] opaque=5 5 50 30)"},
      {"rectangle present but unused", {10, 20, 1, 0, 2, one, one, 5, 5, 50, 30, 'A'},
       R"(TEXT 10 20 left|top "Arial" -20 #000000 "A" dx[10])"},
      {"glyph indices advance by the average width", {10, 20, 2, 0x110, 2, one, one, 36 | (37 << 16)},
       R"(TEXT 10 20 left|top "Arial" -20 #000000 glyphs[36 37] dx[10 10])"},
      {"8-bit glyph indices", {10, 20, 2, 0x310, 2, one, one, 36 | (37 << 8)},
       R"(TEXT 10 20 left|top "Arial" -20 #000000 glyphs[36 37] dx[10 10])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(last(play(withFont().record(108, c.payload))), c.expected);
  }
  // Characters running past the record stop playback with the record named.
  try {
    play(EmfTestFile().record(108, {10, 20, 50, 0x100, 2, one, one, 'H'}));
    ADD_FAILURE();
  } catch (const EMetafileError& e) {
    EXPECT_NE(std::string(e.what()).find("record 1 (EMR_SMALLTEXTOUT, type 108)"), std::string::npos) << e.what();
  }
}

TEST(EmfPlayerRecords, PolyTextOutDrawsEveryString) {
  // Bounds, graphics mode, scales, two EMRTEXT entries of 40 bytes (at 40 and 80), then data
  // from 120: "Hi" with advances 7 and 9, "Yo" (rectangle left out) measured.
  const Words wide = {0, 0, 0, 0, 2, f(1), f(1), 2,
                      10, 20, 2, 120, 0, 0, 0, 0, 0, 124,
                      30, 40, 2, 132, 0x100, 0, 0, 0, 0, 0,
                      'H' | ('i' << 16), 7, 9, 'Y' | ('o' << 16)};
  const auto lines = play(withFont().record(97, wide));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"(TEXT 10 20 left|top "Arial" -20 #000000 "Hi" dx[7 9])");
  EXPECT_EQ(lines[1], R"(TEXT 30 40 left|top "Arial" -20 #000000 "Yo" dx[10 10])");
  // The 8-bit form, with an opaque rectangle.
  const Words narrow = {0, 0, 0, 0, 2, f(1), f(1), 1, 10, 20, 2, 80, 2, 0, 0, 60, 30, 0, 'O' | ('k' << 8)};
  EXPECT_EQ(last(play(withFont().record(96, narrow))), R"(TEXT 10 20 left|top "Arial" -20 #000000 "Ok" dx[10 10] opaque=0 0 60 30)");
  // A string count beyond the record is refused before anything is read.
  try {
    play(EmfTestFile().record(97, {0, 0, 0, 0, 2, f(1), f(1), 1000000}));
    ADD_FAILURE();
  } catch (const EMetafileError& e) {
    EXPECT_NE(std::string(e.what()).find("record 1 (EMR_POLYTEXTOUTW, type 97)"), std::string::npos) << e.what();
  }
}

TEST(EmfPlayerRecords, MaskBltCutsOutWhereTheMaskKeepsTheDestination) {
  // Destination (10, 10) 2 × 1; source bitmap at 128, 168; mask at 176, 224.
  auto maskBlt = [](std::uint32_t rop) {
    return EmfTestFile().record(78, concat({{0, 0, 0, 0, 10, 10, 2, 1, rop, 0, 0, f(1), 0, 0, f(1), 0, 0, 0, 0, 128, 40, 168,
                                             8, 0, 0, 0, 176, 48, 224, 4},
                                            kRedGreenHeader, kRedGreenBits, kMaskHeader, kMaskBits}));
  };
  struct Case {
    const char* name;
    std::uint32_t rop;
    std::uint32_t first, second;
  };
  const Case cases[] = {
      {"background keeps the destination", 0xAACC0020, 0x00000000, 0xFF00FF00},
      {"background blackness: mask ignored", 0x00CC0020, 0xFFFF0000, 0xFF00FF00},
      {"same operation for both: no mask needed", 0xCCCC0020, 0xFFFF0000, 0xFF00FF00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PixelTap tap;
    const auto lines = play(maskBlt(c.rop), false, &tap);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("BITMAP 10 10 12 11 src 0 0 2 1 of 2x1", 0), 0u) << lines[0];
    ASSERT_EQ(tap.pixels.size(), 2u);
    EXPECT_EQ(tap.pixels[0], c.first);
    EXPECT_EQ(tap.pixels[1], c.second);
  }
  // A mask that points past the record stops playback with the record named.
  const Words bad = concat({{0, 0, 0, 0, 10, 10, 2, 1, 0xAACC0020, 0, 0, f(1), 0, 0, f(1), 0, 0, 0, 0, 128, 40, 168, 8, 0, 0,
                             0, 176, 48, 900, 4},
                            kRedGreenHeader, kRedGreenBits, kMaskHeader, kMaskBits});
  try {
    play(EmfTestFile().record(78, bad));
    ADD_FAILURE();
  } catch (const EMetafileError& e) {
    EXPECT_NE(std::string(e.what()).find("record 1 (EMR_MASKBLT, type 78)"), std::string::npos) << e.what();
  }
}

TEST(EmfPlayerRecords, PlgBltDrawsIntoTheParallelogram) {
  // Corners (10, 10), (30, 20), (10, 50) for a 2 × 1 source: x steps (10, 5), y steps (0, 40).
  const Words plg = concat({{0, 0, 0, 0, 10, 10, 30, 20, 10, 50, 0, 0, 2, 1, f(1), 0, 0, f(1), 0, 0, 0, 0, 140, 40, 180, 8,
                             0, 0, 0, 0, 0, 0, 0},
                            kRedGreenHeader, kRedGreenBits});
  const auto lines = play(EmfTestFile().record(79, plg), true);
  const auto at = std::find(lines.begin(), lines.end(), "BITMAP 0 0 2 1 src 0 0 2 1 of 2x1 opaque");
  ASSERT_NE(at, lines.end());
  ASSERT_TRUE(at != lines.begin() && at + 1 != lines.end());
  EXPECT_EQ(at[-1], "WORLD 10 5 0 40 10 10");
  EXPECT_EQ(at[1], "WORLD 1 0 0 1 0 0");
  // A degenerate parallelogram draws nothing.
  Words flat = plg;
  flat[8] = 30, flat[9] = 20;  // lower left on the line through the upper corners
  EXPECT_TRUE(play(EmfTestFile().record(79, flat)).empty());
}

TEST(EmfPlayerRecords, RegionFramesAndInversions) {
  auto region = [](std::initializer_list<Rect> rects) {
    Words w = {32, 1, std::uint32_t(rects.size()), 0, 0, 0, 0, 0};
    for (const Rect& r : rects) w.insert(w.end(), {word(r.left), word(r.top), word(r.right), word(r.bottom)});
    return w;
  };
  auto frame = [&](std::initializer_list<Rect> rects, std::int32_t w, std::int32_t h) {
    const Words data = region(rects);
    return EmfTestFile().record(72, concat({{0, 0, 0, 0, std::uint32_t(data.size() * 4), 0x80000004, word(w), word(h)}, data}));
  };
  // Two touching squares frame as one shape: no line where they meet.
  EXPECT_EQ(play(frame({{0, 0, 10, 10}, {10, 0, 20, 10}}, 2, 1)),
            (std::vector<std::string>{"FILLRECT 0 0 10 1 #000000", "FILLRECT 0 9 10 10 #000000", "FILLRECT 0 1 2 9 #000000",
                                      "FILLRECT 10 0 20 1 #000000", "FILLRECT 10 9 20 10 #000000",
                                      "FILLRECT 18 1 20 9 #000000"}));
  // A frame wider than the region covers all of it.
  EXPECT_EQ(play(frame({{0, 0, 4, 4}}, 3, 3)), (std::vector<std::string>{"FILLRECT 0 0 4 4 #000000"}));
  // Inversion: white drawn with the xor mix, which is put back afterwards.
  const Words data = region({{0, 0, 10, 10}});
  const auto lines = play(EmfTestFile().record(73, concat({{0, 0, 0, 0, std::uint32_t(data.size() * 4)}, data})), true);
  std::string joined;
  for (const auto& l : lines) joined += l + "\n";
  const auto xorAt = joined.find("ROP2 xor"), fillAt = joined.find("FILLRECT 0 0 10 10 #ffffff"),
             backAt = joined.find("RESTORE", fillAt);
  EXPECT_NE(xorAt, std::string::npos) << joined;
  EXPECT_LT(xorAt, fillAt) << joined;
  EXPECT_NE(backAt, std::string::npos) << joined;
  // A rectangle count beyond the region data stops playback.
  EXPECT_THROW(play(EmfTestFile().record(72, {0, 0, 0, 0, 32, 0x80000004, 1, 1, 32, 1, 5, 0, 0, 0, 0, 0})), EMetafileError);
}

TEST(EmfPlayerRecords, PatternBrushesPaintTheirAverageColour) {
  // A pattern selected, then a painted region. A solid average stands in for the pattern.
  const Words square = {32, 1, 1, 0, 0, 0, 0, 0, 0, 0, 10, 10};
  auto painted = [&](std::uint32_t type, const Words& header, const Words& bits) {
    return EmfTestFile()
        .record(type, concat({{1, 0, 32, std::uint32_t(header.size() * 4), std::uint32_t(32 + header.size() * 4),
                               std::uint32_t(bits.size() * 4)},
                              header, bits}))
        .record(37, {1})
        .record(74, concat({{0, 0, 0, 0, 48}, square}));
  };
  EXPECT_EQ(last(play(painted(94, kRedGreenHeader, kRedGreenBits))), "FILLRECT 0 0 10 10 #7f7f00");
  // A monochrome pattern takes the text colour (red) for 0 and the background colour (blue) for 1.
  EXPECT_EQ(last(play(EmfTestFile().record(24, {0x0000FF}).record(25, {0xFF0000}).raw(
                painted(93, kMaskHeader, kMaskBits).bytes().substr(88)))),
            "FILLRECT 0 0 10 10 #7f007f");
  // The default colours: black text on white.
  EXPECT_EQ(last(play(painted(93, kMaskHeader, kMaskBits))), "FILLRECT 0 0 10 10 #7f7f7f");
}

TEST(EmfPlayerRecords, ArcDirection) {
  // Clockwise figures reach the device as the counter-clockwise figure from their end.
  const Words box = {0, 0, 100, 100, 100, 50, 50, 0};
  struct Case {
    const char* name;
    EmfTestFile file;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"counter-clockwise by default", EmfTestFile().record(45, box), {"ARC 0 0 100 100 100 50 50 0"}},
      {"clockwise arc", EmfTestFile().record(57, {2}).record(45, box), {"ARC 0 0 100 100 50 0 100 50"}},
      {"clockwise chord", EmfTestFile().record(57, {2}).record(46, box), {"CHORD 0 0 100 100 50 0 100 50"}},
      {"clockwise pie", EmfTestFile().record(57, {2}).record(47, box), {"PIE 0 0 100 100 50 0 100 50"}},
      {"back to counter-clockwise", EmfTestFile().record(57, {2}).record(57, {1}).record(45, box),
       {"ARC 0 0 100 100 100 50 50 0"}},
      {"restored with the state", EmfTestFile().record(33, {}).record(57, {2}).record(34, {word(-1)}).record(45, box),
       {"ARC 0 0 100 100 100 50 50 0"}},
      {"unknown direction ignored", EmfTestFile().record(57, {7}).record(45, box), {"ARC 0 0 100 100 100 50 50 0"}},
      // The line still leads to the start on the ellipse, the position ends at the end.
      {"clockwise arcTo", EmfTestFile().record(57, {2}).record(55, {0, 0, 100, 100, 200, 50, 50, word(-100)}),
       {"LINE 0 0 100 50", "ARC 0 0 100 100 50 -100 200 50", "MOVE 50 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(play(c.file), c.expected);
  }
}
