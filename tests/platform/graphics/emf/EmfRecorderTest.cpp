// The recorder writes metafiles that read back into the same operations, with a header that
// describes them and records laid out as the format fixes them.

#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/emf/EmfRecordView.h"
#include "platform/graphics/emf/EmfRecorder.h"
#include "platform/graphics/images/ImageDecoder.h"

#include "EmfTestFile.h"

#include <gtest/gtest.h>

using namespace folion::platform::gfx;

namespace {

// Drives a device through a wide range of operations; the same calls go to a RecordingDevice and
// to the recorder, so the two traces can be compared.
void paint(Device& d) {
  d.setMapMode(MapMode::anisotropic);
  d.setWindowExt({1000, 1000});
  // A window of 1000 over a viewport of 500 maps two logical units to one device unit.
  d.setViewportExt({500, 500});
  d.selectPen({PenStyle::dash, 2, rgb(255, 0, 0)});
  d.selectBrush({BrushStyle::solid, rgb(0, 0, 255), 0});
  d.rectangle({10, 20, 110, 120});
  d.ellipse({0, 0, 50, 40});
  d.roundRect({5, 5, 60, 60}, {8, 8});
  d.moveTo({1, 2});
  d.lineTo({300, 40000});  // beyond 16 bits: the 32-bit record forms
  const Point tri[] = {{0, 0}, {100, 0}, {50, 80}};
  d.polygon(tri);
  d.polyline(tri);
  const Point two[] = {{0, 0}, {10, 0}, {5, 5}, {20, 20}, {30, 20}, {25, 70000}};
  const std::uint32_t counts[] = {3, 3};
  // Counts of 3 and 3 split the six points into two figures; 70000 in the second figure needs
  // 32-bit coordinates.
  d.polyPolygon(two, counts);
  const Point bez[] = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
  d.polyBezier(bez);
  d.pie({0, 0, 100, 100}, {100, 50}, {50, 0});
  d.arc({0, 0, 100, 100}, {100, 50}, {50, 0});
  d.setPixel({7, 8}, rgb(1, 2, 3));
  d.fillRect({200, 200, 300, 250}, rgb(0, 128, 0));
  d.gradientFill({0, 0, 100, 10}, rgb(255, 255, 255), rgb(0, 0, 0), true);
  // The level returned here is handed to restore below, which ends the clip, transform and font
  // changes made in between.
  const int level = d.save();
  d.intersectClipRect({0, 0, 500, 500});
  d.setWorldTransform({1, 0, 0, 1, 0, 0});
  d.setGraphicsMode(GraphicsMode::advanced);
  d.setWorldTransform({2, 0, 0, 2, 5, 5});
  LogicalFont font;
  font.faceName = "Liberation Sans";
  font.height = -24;
  font.weight = 700;
  d.selectFont(font);
  d.setTextColor(rgb(10, 20, 30));
  d.setTextAlign(TextAlign::baseline | TextAlign::center);
  const std::int32_t dx[] = {11, 12, 13};
  // Three advances, one for each character; ñ is a character outside ASCII, and no rectangle is
  // passed with the opaque option.
  d.extTextOut({40, 50}, TextOutOption::opaque, nullptr, u"Añb", dx);
  const Rect box{0, 0, 90, 30};
  d.extTextOut({40, 90}, TextOutOption::clipped, &box, u"xyz", dx);
  d.restore(level);
  d.beginPath();
  d.rectangle({0, 0, 10, 10});
  d.endPath();
  d.fillPath();
  const std::uint8_t note[] = {'n', 'o', 't', 'e', '!'};
  d.comment(note);
  // Two by two pixels at 8 bytes per row, drawn into a 40 × 40 destination.
  std::uint32_t px[4] = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
  d.drawBitmap({2, 2, 8, PixelFormat::bgrx32, reinterpret_cast<const std::uint8_t*>(px)}, {0, 0, 40, 40}, {0, 0, 2, 2});
  std::uint32_t alpha[1] = {0x80402010};
  d.drawBitmap({1, 1, 4, PixelFormat::bgra32Premultiplied, reinterpret_cast<const std::uint8_t*>(alpha)}, {50, 50, 60, 60},
               {0, 0, 1, 1});
}

// Drawing lines without save levels and their indentation: playback adds a level of its own.
std::vector<std::string> drawing(const RecordingDevice& d) {
  std::vector<std::string> out;
  for (const std::string& line : d.lines()) {
    const std::string s = line.substr(line.find_first_not_of(' '));
    if (s.rfind("SAVE", 0) == 0 || s.rfind("RESTORE", 0) == 0) continue;
    out.push_back(s);
  }
  return out;
}

TEST(EmfRecorder, RoundTripPlaysTheSameOperations) {
  RecordingDevice direct;
  // Logging of state changes is off here and on the played device, so only drawing operations
  // enter the comparison.
  direct.setLogState(false);
  paint(direct);

  // The reference size is 800 × 600 at 96 dpi, which matches the rectangle the loaded file is
  // played into.
  EmfRecorder recorder({{800, 600}, 96, 96, std::nullopt, u"Folion\0page 1"});
  paint(recorder);
  const Metafile m = recorder.finish();
  // Read back from the bytes, as another process would.
  const Metafile loaded = Metafile::fromBytes(m.bytes(), "round.emf");
  RecordingDevice played;
  played.setLogState(false);
  loaded.play(played, {0, 0, 800, 600}, nullptr);

  EXPECT_EQ(drawing(played), drawing(direct));
  // Guards against both traces being empty, which would let the equality above pass trivially.
  EXPECT_GT(drawing(direct).size(), 20u);
}

TEST(EmfPlayer, JpegAndPngInsideBitmapRecordsPassThrough) {
  // STRETCHDIBITS of a 2 × 1 PNG carried as a BI_PNG bitmap.
  Image picture(2, 1);
  picture.setPixel(0, 0, 0xFFFF0000u);
  const std::string png = encodePng(picture);
  std::string file = test::EmfTestFile().bytes();
  auto put = [&file](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto cbBits = static_cast<std::uint32_t>(png.size());
  put(81);
  // The record size is 120 fixed bytes plus the PNG rounded up to four: 70 bytes of PNG give 192,
  // and the padding loop below supplies the extra bytes.
  put(120 + ((cbBits + 3) & ~3u));
  // After type and size come the bounds, the destination and source origins, a 2 × 1 source, a
  // 40-byte bitmap header at offset 80, the PNG at offset 120, the usage, the raster operation and
  // a 20 × 10 destination.
  for (std::uint32_t v : {0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 2u, 1u, 80u, 40u, 120u, cbBits, 0u, 0xCC0020u, 20u, 10u}) put(v);
  // Bitmap header: 2 × 1 pixels, one plane with bit count 0 in the high half, compression 5, and
  // the PNG size as the image size.
  for (std::uint32_t v : {40u, 2u, 1u, 1u | (0u << 16), 5u, cbBits, 0u, 0u, 0u, 0u}) put(v);
  file += png;
  while (file.size() % 4) file += '\0';
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) put(v);
  RecordingDevice device;
  Metafile::fromBytes(file, "png.emf").play(device, {0, 0, 400, 400}, nullptr);
  // The trace shows the 20 × 10 destination, the 2 × 1 source, and the PNG's type and byte count
  // passed along.
  EXPECT_NE(device.text().find("BITMAP 0 0 20 10 src 0 0 2 1 of 2x1 alpha image/png " + std::to_string(png.size())),
            std::string::npos)
      << device.text();
}

TEST(EmfRecorder, HeaderDescribesThePicture) {
  EmfRecorder recorder({{800, 600}, 96, 96, std::nullopt, u"Folion"});
  recorder.rectangle({100, 50, 200, 150});
  const Metafile m = recorder.finish();
  const MetafileHeader& h = m.header();
  EXPECT_EQ(h.device, (Size{800, 600}));
  // 800 / 96 × 25.4 = 211.67 mm and 600 / 96 × 25.4 = 158.75 mm, rounded to 212 and 159; the frame
  // keeps hundredths of a millimetre, giving 21167 and 15875.
  EXPECT_EQ(h.millimeters, (Size{212, 159}));
  EXPECT_EQ(h.frame, (Rect{0, 0, 21167, 15875}));
  // Bounds are inclusive, so the rectangle's right of 200 and bottom of 150 become 199 and 149.
  EXPECT_EQ(h.bounds, (Rect{100, 50, 199, 149}));
  EXPECT_EQ(h.description, u"Folion");
  EXPECT_EQ(h.declaredBytes, m.bytes().size());
  EXPECT_EQ(h.declaredRecords, m.records().size());
  EXPECT_EQ(m.records().back().type, 14u);
  EXPECT_EQ(m.naturalSize(), (Size{800, 600}));
}

TEST(EmfRecorder, CommentRecordLayout) {
  EmfRecorder recorder;
  const std::uint8_t data[] = {1, 2, 3, 4, 5};
  recorder.comment(data);
  const Metafile m = recorder.finish();
  ASSERT_EQ(m.records().size(), 3u);
  const EmfRecordView r(m.recordBytes(1), 1, "");
  EXPECT_EQ(r.type(), 70u);
  EXPECT_EQ(r.u32(4), 20u);  // 12 + 5 data bytes, padded to 4
  EXPECT_EQ(r.u32(8), 5u);
  // The five data bytes followed by three zero bytes of padding.
  EXPECT_EQ(r.bytes(12, 8), std::string_view("\x01\x02\x03\x04\x05\0\0\0", 8));
}

TEST(EmfRecorder, ObjectsASavedLevelSelectsSurviveUntilItIsRestored) {
  EmfRecorder recorder;
  recorder.selectPen({PenStyle::solid, 1, rgb(255, 0, 0)});  // handle 1
  recorder.save();
  recorder.selectPen({PenStyle::solid, 1, rgb(0, 255, 0)});  // handle 2; 1 is still selected below
  recorder.rectangle({0, 0, 1, 1});
  recorder.restore(-1);
  recorder.selectPen({PenStyle::solid, 1, rgb(0, 0, 255)});
  const Metafile m = recorder.finish();
  std::vector<std::string> seen;
  for (std::size_t i = 1; i < m.records().size(); ++i) {
    const EmfRecordView r(m.recordBytes(i), i, "");
    const std::uint32_t t = r.type();
    // Select (37) and delete (40) records carry the handle at offset 8; types 33 and 34 are save
    // and restore.
    if (t == 37 || t == 40) seen.push_back((t == 37 ? "select " : "delete ") + std::to_string(r.u32(8)));
    if (t == 33 || t == 34) seen.push_back(t == 33 ? "save" : "restore");
  }
  // The freed slot 2 is taken again by the next object.
  const std::vector<std::string> expected = {"select 1", "save",     "select 2", "restore",
                                             "delete 2", "select 2", "delete 1"};
  // Pen 2 is deleted only after the restore reselects pen 1, and pen 1 is deleted only once the
  // blue pen replaces it.
  EXPECT_EQ(seen, expected);
}

}  // namespace
