// The trace of the recording backend and what the device front resolves before a backend sees
// an operation: text alignment, advances, refusals, comments.
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gfx = folion::platform::gfx;
using gfx::Point;
using gfx::Rect;
using gfx::RecordingDevice;
namespace TA = gfx::TextAlign;

namespace {

// Keeps the runs the front hands to the backend.
class CapturingDevice : public RecordingDevice {
public:
  using RecordingDevice::RecordingDevice;
  // Runs are appended in drawing order, after the front has resolved alignment and advances.
  std::vector<gfx::TextRun> runs;

protected:
  void doText(const gfx::TextRun& run) override {
    runs.push_back(run);
    // Forwarding keeps the text trace as well, so tests can check both the run and the trace.
    RecordingDevice::doText(run);
  }
};

// Box font: at height −20 every character is 10 wide, ascent 16, descent 4.
class TextFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The font is selected and the trace cleared, so each test's trace shows only its own
    // operations.
    device.selectFont({"Arial", -20});
    device.clear();
  }
  gfx::FixedMetricsProvider fonts;
  // Declared after fonts, so the provider already exists when the device is constructed with a
  // pointer to it.
  CapturingDevice device{gfx::DeviceOptions{}, &fonts};
};

class ScriptedMetafile : public gfx::MetafileSource {
public:
  bool fail = false;
  // Mutable because playInto is const; it records whether each restore attempt succeeded.
  mutable std::vector<bool> restores;
  void playInto(gfx::Device& d, const Rect& dest) const override {
    // A metafile may not pop the levels of its host, neither relatively nor by number.
    restores = {d.restore(-1), d.restore(1), d.restore(-3)};
    d.setMapMode(gfx::MapMode::anisotropic);
    d.beginPath();
    d.rectangle(dest);
    if (fail) throw std::runtime_error("corrupted record");
  }
};

}  // namespace

TEST(RecordingDevice, TraceOfStateAndPrimitives) {
  RecordingDevice d;
  d.selectPen({gfx::PenStyle::dash, 0, gfx::rgb(255, 0, 0)});
  d.selectBrush({gfx::BrushStyle::null});
  d.save();
  d.setGraphicsMode(gfx::GraphicsMode::advanced);
  // The trace prints the translation 1/3 to four digits, as 0.3333.
  d.setWorldTransform({-1, 0, 0, -1, 0.5, 1.0 / 3});
  d.fillRect({0, 0, 10, 10}, gfx::rgb(0, 0x80, 0xff));
  // A rectangle whose left equals its right is empty, so it draws nothing and leaves no trace
  // line.
  d.fillRect({10, 0, 10, 10}, 0);  // empty: nothing
  d.moveTo({1, 2});
  d.lineTo({3, 4});
  const Point tri[] = {{0, 0}, {10, 0}, {5, 5}};
  d.polygon(tri);
  // The trace shows the current position (3, 4) before the points.
  d.polylineTo(tri);
  d.setPixel({7, 8}, gfx::systemColor(gfx::SystemColor::highlight));
  d.restore();
  d.roundRect({0, 0, 20, 20}, {4, 4});
  EXPECT_EQ(d.text(),
            "PEN dash 0 #ff0000\n"
            "BRUSH null\n"
            "SAVE 1\n"
            "  GRAPHICSMODE advanced\n"
            "  WORLD -1 0 0 -1 0.5 0.3333\n"
            "  FILLRECT 0 0 10 10 #0080ff\n"
            "  MOVE 1 2\n"
            "  LINE 1 2 3 4\n"
            "  POLYGON 0,0 10,0 5,5\n"
            "  POLYLINETO 3 4 | 0,0 10,0 5,5\n"
            "  PIXEL 7 8 sys13\n"
            "RESTORE 0\n"
            "ROUNDRECT 0 0 20 20 4 4\n");
  // The moveTo and lineTo happened inside the saved level, so the restore brings the current
  // position back to the origin.
  EXPECT_EQ(d.currentPosition(), (Point{0, 0}));  // the current position is saved state too
}

TEST(RecordingDevice, FiguresWithTooFewPointsOrWrongCountsAreRefused) {
  RecordingDevice d;
  const Point p[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  const std::uint32_t bad[] = {2, 2};    // adds up to 4, not 5
  const std::uint32_t tiny[] = {1, 4};   // a figure of one point
  const std::uint32_t good[] = {2, 3};
  d.polyline(std::span(p, 1));
  d.polygon(std::span(p, 1));
  d.polyBezier(std::span(p, 3));         // 3n + 1 needed
  d.polyBezierTo(std::span(p, 4));       // 3n needed
  // polyPolygon's counts must add up to the number of points, and each figure needs at least two
  // points; any breach refuses the whole call with no trace.
  d.polyPolygon(p, bad);
  d.polyPolygon(p, tiny);
  d.polyPolyline(p, std::span<const std::uint32_t>());
  EXPECT_EQ(d.text(), "");
  d.polyPolygon(p, good);
  d.polyBezier(std::span(p, 4));
  EXPECT_EQ(d.text(), "POLYGON 0,0 1,1 | 2,2 3,3 4,4\nBEZIER 0,0 1,1 2,2 3,3\n");
}

TEST_F(TextFixture, MeasuringComesFromTheProvider) {
  const gfx::TextMetrics m = device.textMetrics();
  EXPECT_EQ(m.ascent, 16);
  EXPECT_EQ(m.descent, 4);
  // Partial extents are cumulative: for three 10-wide characters they are 10, 20 and 30.
  EXPECT_EQ(device.partialExtents(u"abc"), (std::vector<std::int32_t>{10, 20, 30}));
  EXPECT_EQ(device.textExtent(u"abcd"), (gfx::Size{40, 20}));
  EXPECT_EQ(device.characterPlacement(u"ab", 0).width, 20);
}

TEST(RecordingDevice, WithoutProviderMetricsAreZero) {
  RecordingDevice d;
  EXPECT_EQ(d.textMetrics(), gfx::TextMetrics{});
  EXPECT_EQ(d.partialExtents(u"ab"), (std::vector<std::int32_t>{0, 0}));
  // Without a font provider every width is zero, yet the placement order still lists each unit in
  // turn.
  EXPECT_EQ(d.characterPlacement(u"ab", 0).order, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(TextFixture, AlignmentResolvesTheBaseline) {
  struct Case {
    std::uint32_t align;
    bool yUp;
    std::int32_t escapement;
    gfx::PointF baseline;
  } cases[] = {
      {TA::left | TA::top, false, 0, {100, 116}},
      {TA::right | TA::top, false, 0, {70, 116}},
      {TA::center | TA::baseline, false, 0, {85, 100}},
      {TA::left | TA::bottom, false, 0, {100, 96}},
      {TA::left | TA::top, true, 0, {100, 84}},     // the top of the cell lies at larger y
      {TA::left | TA::bottom, true, 0, {100, 104}},
      // Reading upwards: the cell's top is to the left, the text ends above the origin.
      {TA::left | TA::top, false, 900, {116, 100}},
      {TA::right | TA::top, false, 900, {116, 130}},
  };
  // abc is 30 wide, with ascent 16 and descent 4. Left|top puts the baseline at 100 + 16 = 116;
  // right shifts x to 100 − 30 = 70; centre to 100 − 15 = 85; bottom gives 100 − 4 = 96. With y
  // up, top gives 100 − 16 = 84 and bottom 100 + 4 = 104. Escapement 900 swaps the axes: the
  // ascent moves x to 116, and right alignment moves y to 100 + 30.
  for (const Case& c : cases) {
    device.runs.clear();
    device.selectFont({"Arial", -20, 0, c.escapement});
    device.setMapMode(c.yUp ? gfx::MapMode::anisotropic : gfx::MapMode::text);
    if (c.yUp) device.setViewportExt({1, -1});
    device.setTextAlign(c.align);
    device.textOut({100, 100}, u"abc");
    ASSERT_EQ(device.runs.size(), 1u);
    EXPECT_EQ(device.runs[0].baseline, c.baseline)
        << RecordingDevice::alignText(c.align) << " yUp=" << c.yUp << " escapement=" << c.escapement;
    EXPECT_EQ(device.runs[0].width, 30);
  }
}

TEST_F(TextFixture, UpdateCurrentPositionUsesAndMovesIt) {
  device.moveTo({5, 5});
  device.setTextAlign(TA::updateCP | TA::baseline);
  device.textOut({100, 100}, u"abc");
  // updateCP ignores the passed point and starts at the current position, then advances it by the
  // run width: 5 + 30 = 35.
  EXPECT_EQ(device.runs.at(0).origin, (Point{5, 5}));
  EXPECT_EQ(device.currentPosition(), (Point{35, 5}));
}

TEST_F(TextFixture, ExtTextOutArgumentsAndTrace) {
  const std::int32_t three[] = {7, 8, 9};
  const std::int32_t pairs[] = {7, 1, 8, 2};
  const Rect box{0, 0, 50, 20};
  // Three advances for two code units are refused. None of these three calls reaches the backend,
  // so no run is captured.
  EXPECT_FALSE(device.extTextOut({0, 0}, 0, nullptr, u"ab", three));  // one advance per unit
  EXPECT_FALSE(device.extTextOut({0, 0}, gfx::TextOutOption::glyphIndex, nullptr, u"\x0024", {}));
  EXPECT_FALSE(device.extTextOut({0, 0}, 0, nullptr, std::u16string(gfx::Device::kMaxTextUnits + 1, u'a'), {}));
  EXPECT_TRUE(device.runs.empty());

  EXPECT_TRUE(device.extTextOut({1, 2}, gfx::TextOutOption::opaque, &box, u"a\"\u00e9", three));
  // With pdy the advances come in pairs of dx and dy, so 7,1 and 8,2 become dx[7 8] and dy[1 2].
  // The glyph indices 0x24 and 0x25 print as 36 and 37.
  EXPECT_TRUE(device.extTextOut({1, 2}, gfx::TextOutOption::pdy | gfx::TextOutOption::glyphIndex, nullptr, u"\x0024\x0025",
                                pairs));
  device.setTextColor(gfx::rgb(1, 2, 3));
  // textOut gives no advances, so the front fills dx from the font at 10 per character.
  device.textOut({0, 0}, u"xy");
  EXPECT_EQ(device.text(),
            "TEXT 1 2 left|top \"Arial\" -20 #000000 \"a\\\"\u00e9\" dx[7 8 9] opaque=0 0 50 20\n"
            "TEXT 1 2 left|top \"Arial\" -20 #000000 glyphs[36 37] dx[7 8] dy[1 2]\n"
            "TEXTCOLOR #010203\n"
            "TEXT 0 0 left|top \"Arial\" -20 #010203 \"xy\" dx[10 10]\n");
}

TEST(RecordingDevice, ExportCommentsAreDecoded) {
  RecordingDevice d;
  gfx::ExportRecord link;
  link.code = 2501;
  link.rect = {1, 2, 3, 4};
  link.payload = "http://x";
  gfx::ExportRecord structure;
  structure.code = 3014;
  structure.structure = true;
  structure.id = 5;
  structure.tag = "P";
  structure.kind = 8;
  structure.payload = "/StyNo 3;";
  gfx::ExportRecord jpeg;
  jpeg.code = 3022;
  jpeg.payload = std::string(100, '\xff');
  for (const gfx::ExportRecord& r : {link, structure, jpeg}) d.comment(gfx::encodeExportRecord(r));
  // These bytes are not an export record, so the trace reports only their length.
  const std::uint8_t emfPlus[] = {'E', 'M', 'F', '+', 1, 2, 3, 4};
  d.comment(emfPlus);
  EXPECT_EQ(d.text(),
            "CMT 2501 rect=1 2 3 4 text=\"http://x\"\n"
            "CMT 3014 id=5 parent=0 tag=P kind=8 style=\"/StyNo 3;\"\n"
            "CMT 3022 data=100\n"
            "CMT 8 bytes\n");
}

TEST(ExportRecord, RoundTripAndRejectedLengths) {
  gfx::ExportRecord s;
  s.code = 3013;
  s.structure = true;
  s.id = 9;
  s.parent = 2;
  s.tag = "TableTooLongTag";  // cut to 11 bytes
  const std::vector<std::uint8_t> bytes = gfx::encodeExportRecord(s);
  // The tag is cut to 11 bytes, and the whole encoded record comes to 60 bytes.
  ASSERT_EQ(bytes.size(), 60u);
  const auto back = gfx::parseExportRecord(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->tag, "TableTooLon");
  EXPECT_EQ(back->parent, 2);

  // A 3015 without element is the simple form, with one it is the structure form.
  gfx::ExportRecord end;
  end.code = 3015;
  EXPECT_FALSE(gfx::parseExportRecord(gfx::encodeExportRecord(end))->structure);
  end.structure = true;
  end.kind = 4;
  end.tag = "Layout";
  EXPECT_TRUE(gfx::parseExportRecord(gfx::encodeExportRecord(end))->structure);

  // Lengths that point past the comment, negative lengths and short headers are no record.
  gfx::ExportRecord simple;
  simple.code = 606;
  simple.payload = "1.0";
  std::vector<std::uint8_t> cut = gfx::encodeExportRecord(simple);
  cut.pop_back();
  EXPECT_FALSE(gfx::parseExportRecord(cut));
  std::vector<std::uint8_t> negative = gfx::encodeExportRecord(simple);
  negative[27] = 0x80;
  EXPECT_FALSE(gfx::parseExportRecord(negative));
  // The first 40 bytes of the 60-byte structure record: a header too short to be parsed.
  std::vector<std::uint8_t> shortStructure(bytes.begin(), bytes.begin() + 40);
  EXPECT_FALSE(gfx::parseExportRecord(shortStructure));
}

TEST(RecordingDevice, BitmapsAreClippedToTheSourceAndCarryTheirFile) {
  RecordingDevice d;
  std::vector<std::uint8_t> px(4 * 4 * 4, 0xff);
  gfx::BitmapView v{4, 4, 16, gfx::PixelFormat::bgrx32, px.data()};
  d.attachOriginalImageData({"image/jpeg", std::vector<std::uint8_t>(10)});
  // The attached original file is used by the next bitmap only, so the second draw carries none.
  d.drawBitmap(v, {0, 0, 40, 40});
  d.drawBitmap(v, {0, 0, 40, 40});  // the file went with the first image
  d.attachOriginalImageData({"image/jpeg", std::vector<std::uint8_t>(10)});
  // The source 2..6 leaves only 2..4 inside the 4-pixel bitmap, so the destination shrinks in
  // proportion, 80·2/4 = 40. The original file is not carried with the cut image.
  d.drawBitmap(v, {0, 0, 80, 80}, {2, 2, 6, 6});  // half outside: dest shrinks, file dropped
  gfx::BitmapView broken{4, 4, 8, gfx::PixelFormat::bgrx32, px.data()};  // stride too small
  // A row of four bgrx32 pixels needs 16 bytes, so a stride of 8 makes the view invalid and
  // nothing is drawn.
  d.drawBitmap(broken, {0, 0, 4, 4});
  EXPECT_EQ(d.text(),
            "BITMAP 0 0 40 40 src 0 0 4 4 of 4x4 opaque image/jpeg 10\n"
            "BITMAP 0 0 40 40 src 0 0 4 4 of 4x4 opaque\n"
            "BITMAP 0 0 40 40 src 2 2 4 4 of 4x4 opaque\n");
}

TEST(RecordingDevice, DrawImageTakesTheDecodedImageAndItsFile) {
  RecordingDevice d;
  gfx::Image img(3, 2);
  img.setHasAlpha(true);
  img.setOriginal(gfx::ImageFormat::png, "PNGDATA");
  d.drawImage(img, {0, 0, 3, 2});
  // setHasAlpha shows as alpha, and the 7-byte PNG original goes along with the image.
  EXPECT_EQ(d.text(), "BITMAP 0 0 3 2 src 0 0 3 2 of 3x2 alpha image/png 7\n");
}

TEST(RecordingDevice, MetafilePlaysInsideASaveLevelEvenWhenItThrows) {
  RecordingDevice d;
  d.save();
  d.setMapMode(gfx::MapMode::twips);
  d.save();
  d.clear();
  ScriptedMetafile mf;
  d.drawMetafile(mf, {0, 0, 100, 50});
  // Relative and absolute restores inside playback cannot reach the host's two levels. Afterwards
  // the host is back at level 2 in twips.
  EXPECT_EQ(mf.restores, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(d.saveLevel(), 2);
  EXPECT_EQ(d.mapMode(), gfx::MapMode::twips);
  d.restore(1);
  d.clear();
  d.drawMetafile(mf, {0, 0, 100, 50});
  mf.fail = true;
  EXPECT_THROW(d.drawMetafile(mf, {0, 0, 100, 50}), std::runtime_error);
  // Even when playback throws, the device comes back to level 0 in text mode with no open path.
  EXPECT_EQ(d.saveLevel(), 0);
  EXPECT_EQ(d.mapMode(), gfx::MapMode::text);
  EXPECT_FALSE(d.inPath());
  // Playback is wrapped in a save: SAVE 1 follows the METAFILE line, the rectangle is drawn inside
  // that level, and RESTORE 0 closes it.
  EXPECT_EQ(d.lines().at(0), "METAFILE 0 0 100 50");
  EXPECT_EQ(d.lines().at(1), "SAVE 1");
  EXPECT_EQ(d.lines().at(4), "  RECT 0 0 100 50");
  EXPECT_EQ(d.lines().at(5), "RESTORE 0");
}

TEST(RecordingDevice, PathBoundsBecomeTheClip) {
  RecordingDevice d;
  d.beginPath();
  d.strokePath();  // refused while the path is open
  d.ellipse({10, 10, 30, 20});
  d.moveTo({0, 5});
  d.lineTo({5, 40});
  d.endPath();
  ASSERT_TRUE(d.selectClipPath(gfx::RegionMode::copyMode));
  // The clip box is the union of the figures' bounds: the ellipse spans x 0..30 once the line from
  // x 0 is added, and y runs from 5 to 40.
  EXPECT_EQ(d.clipBox(), (Rect{0, 5, 30, 40}));
  EXPECT_EQ(d.text(), "PATH begin\nELLIPSE 10 10 30 20\nMOVE 0 5\nLINE 0 5 5 40\nPATH end\nPATH clip\nCLIP 0 5 30 40\n");
}

TEST(RecordingDevice, CompatibleDeviceAndBlit) {
  gfx::FixedMetricsProvider fonts;
  RecordingDevice d({}, &fonts);
  // A zero width is refused. The accepted buffer is a bitmap device that shares the font provider,
  // and its clip box is its own 100×50 surface.
  EXPECT_EQ(d.createCompatible({0, 10}), nullptr);
  std::unique_ptr<gfx::Device> buffer = d.createCompatible({100, 50});
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->kind(), gfx::DeviceKind::bitmap);
  EXPECT_EQ(buffer->fontProvider(), &fonts);
  EXPECT_EQ(buffer->clipBox(), (Rect{0, 0, 100, 50}));
  d.bitBlt(*buffer, {0, 0, 100, 50}, {10, 10});
  EXPECT_EQ(d.text(), "BITBLT 0 0 100 50 to 10 10\n");
}

TEST(RecordingDevice, GradientIsOneOperation) {
  RecordingDevice d;
  d.gradientFill({0, 0, 100, 10}, 0, 0xffffff, false);
  EXPECT_EQ(d.text(), "GRADIENT 0 0 100 10 #000000 #ffffff h\n");
}

// Metafile records carry any 32-bit coordinate; before the range check a width of
// INT32_MIN … INT32_MAX overflowed in the backends.
TEST(RecordingDevice, CoordinatesBeyondTheCoordinateSpaceAreRefused) {
  constexpr std::int32_t lo = INT32_MIN, hi = INT32_MAX;
  const Rect huge{lo, lo, hi, hi};
  const Point far{hi, 0};
  const Point pts[] = {{0, 0}, far};
  gfx::FixedMetricsProvider fonts;
  RecordingDevice d(gfx::DeviceOptions{}, &fonts);
  // Every call here uses coordinates outside the allowed space and is refused, so the only trace
  // line is the map-mode change and the current position stays at the origin.
  d.fillRect(huge, 0);
  d.rectangle(huge);
  d.roundRect({0, 0, 10, 10}, {hi, hi});
  d.ellipse(huge);
  d.pie(huge, far, far);
  d.arcTo({0, 0, 10, 10}, far, far);
  d.moveTo(far);
  d.lineTo(far);
  d.polyline(pts);
  d.setPixel(far, 0);
  d.gradientFill(huge, 0, 0, true);
  EXPECT_FALSE(d.extTextOut(far, 0, nullptr, u"a", {}));
  EXPECT_FALSE(d.intersectClipRect(huge));
  EXPECT_FALSE(d.excludeClipRect(huge));
  EXPECT_FALSE(d.selectClipRegion(gfx::ClipRegion(huge), gfx::RegionMode::orMode));
  d.setWindowOrg(far);
  d.offsetViewportOrg(hi, hi);
  d.setMapMode(gfx::MapMode::anisotropic);
  EXPECT_FALSE(d.setWindowExt({hi, 1}));
  EXPECT_EQ(d.text(), "MAPMODE anisotropic\n");
  EXPECT_EQ(d.currentPosition(), (Point{0, 0}));

  // Mapped coordinates saturate instead of wrapping, and what derives from them stays finite.
  d.setViewportExt({1 << 26, 1 << 26});
  EXPECT_TRUE(d.intersectClipRect({-(1 << 26), -(1 << 26), 1 << 26, 1 << 26}));
  EXPECT_TRUE(d.offsetClipRegion(1, 0));  // 2^26 device pixels beyond a clamped edge
  EXPECT_GT(d.state().clip->bounds().width(), 0);
}
