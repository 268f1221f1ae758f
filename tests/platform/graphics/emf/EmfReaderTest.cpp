// Loading: the header, the record index, and the clear rejection of damaged framing.

#include "EmfTestFile.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/graphics/emf/MetafileObject.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

using namespace folion;
using namespace folion::platform;
using namespace folion::platform::gfx;
using folion::platform::gfx::test::EmfTestFile;

namespace {

// The frame of 10000 × 5000 is in hundredths of a millimetre, so the picture is 100 × 50 mm.
TEST(MetafileReader, HeaderFieldsAndNaturalSize) {
  // Frame 100 × 50 mm.
  const Metafile m = Metafile::fromBytes(EmfTestFile(10000, 5000).record(43, {0, 0, 10, 10}).withEof(), "a.emf");
  EXPECT_EQ(m.records().size(), 3u);
  EXPECT_EQ(m.records()[1].type, 43u);
  EXPECT_EQ(m.header().frame, (Rect{0, 0, 10000, 5000}));
  EXPECT_EQ(m.header().device, (Size{1000, 1000}));
  EXPECT_EQ(m.frameSize(), (Size{10000, 5000}));
  // 100 mm is 100 / 25.4 × 96 = 377.95 pixels, rounded to 378; 50 mm gives 188.98, so 189.
  EXPECT_EQ(m.naturalSize(96, 96), (Size{378, 189}));  // 100 mm and 50 mm at 96 dpi
  EXPECT_EQ(m.naturalSize(254, 254), (Size{1000, 500}));
  EXPECT_FALSE(m.header().hasEmfPlus);
}

TEST(MetafileReader, StreamsAndSavingKeepTheBytes) {
  const std::string bytes = EmfTestFile().record(43, {1, 2, 3, 4}).withEof();
  MemoryStream in("xx" + bytes);
  // Reading begins at position 2, so the saved bytes equal the file without the two prefix bytes.
  in.setPosition(2);
  const Metafile m = Metafile::fromStream(in, "stream");
  MemoryStream out;
  m.save(out);
  EXPECT_EQ(out.data(), bytes);
}

TEST(MetafileReader, EmfPlusDualFilesAreRecognised) {
  // A type 70 comment that starts with a data size of 8 and this marker word sets hasEmfPlus; the
  // first test's plain file leaves it false.
  const Metafile m = Metafile::fromBytes(EmfTestFile().record(70, {8, 0x2B464D45, 0x00000001}).withEof());
  EXPECT_TRUE(m.header().hasEmfPlus);
}

TEST(MetafileReader, DamagedFramingIsRejectedWithRecordAndReason) {
  const std::string good = EmfTestFile().record(43, {0, 0, 1, 1}).withEof();
  std::string badSignature = good;
  // Byte 40 lies in the header's eleventh word, the signature field.
  badSignature[40] = 'X';
  std::string oddSize = good;
  // Record 1 starts right after the 88-byte header, and its size word is at offset 4; 23 replaces
  // the true 24 (8 + 4 payload words).
  oddSize[88 + 4] = 23;  // the rectangle record claims 23 bytes
  std::string hugeSize = good;
  // The top byte makes the declared size 0x7F000018, far past the end of the file.
  hugeSize[88 + 7] = 0x7F;
  // Each case pairs damaged bytes with a fragment its message must hold: 60 bytes cannot hold the
  // 88-byte header, the Polyline16 record is only 12 bytes long, and 3 trailing bytes cannot form
  // an 8-byte record header.
  struct Case {
    const char* name;
    std::string bytes;
    const char* fragment;
  } cases[] = {
      {"too short", good.substr(0, 60), "too short"},
      {"not a header first", EmfTestFile().bytes().replace(0, 1, "\x02"), "first record is not a header"},
      {"wrong signature", badSignature, "signature"},
      {"size not a multiple of four", oddSize, "record 1 (EMR_RECTANGLE, type 43): invalid record size 23"},
      {"record past the end", hugeSize, "record 1 (EMR_RECTANGLE, type 43): record size"},
      {"truncated record header", EmfTestFile().bytes() + std::string("\x0E\0\0", 3), "record 1: truncated record header"},
      {"smaller than its fixed part", EmfTestFile().record(87, {0}).withEof(),
       "record 1 (EMR_POLYLINE16, type 87): record size 12 is smaller than its fixed part (28 bytes)"},
      {"second header", EmfTestFile().record(1, std::initializer_list<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).withEof(),
       "a second header"},
  };
  // Each case must throw EMetafileError; returning normally is reported as a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Metafile::fromBytes(c.bytes, "bad.emf");
      ADD_FAILURE() << "accepted";
    } catch (const EMetafileError& e) {
      const std::string message = e.what();
      // rfind at 0 is a prefix check on the name given to fromBytes.
      EXPECT_EQ(message.rfind("bad.emf: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
  }
}

TEST(MetafileReader, RecordCountAndSizeLimits) {
  EmfTestFile many;
  // Twenty type 33 records with no payload, plus the header and the end record, make 22 records,
  // over the limit of 10.
  for (int i = 0; i < 20; ++i) many.record(33, {});
  InputLimits limits;
  limits.maxEntries = 10;
  EXPECT_THROW(Metafile::fromBytes(many.withEof(), "many.emf", limits), ELimitExceeded);
  // Resetting to defaults leaves only the byte limit active; the file is 88 + 20 × 8 + 20 = 268
  // bytes, over 100.
  limits = {};
  limits.maxPartBytes = 100;
  EXPECT_THROW(Metafile::fromBytes(many.withEof(), "big.emf", limits), ELimitExceeded);
}

TEST(MetafileObject, HandleLeadsBackToTheMetafileWhileItLives) {
  const MetafileObject object(Metafile::fromBytes(EmfTestFile().withEof(), "h.emf"));
  const FolionMetafileHandle h = object.handle();
  EXPECT_EQ(MetafileObject::fromHandle(h), &object.metafile());
  EXPECT_EQ(folionHandleObject(h, FOLION_HANDLE_MAGIC_METAFILE), &object.metafile());
  // A handle looked up under another kind's magic yields null, and so does a null handle below.
  EXPECT_EQ(folionHandleObject(h, FOLION_HANDLE_MAGIC_BITMAP), nullptr);
  EXPECT_EQ(MetafileObject::fromHandle(nullptr), nullptr);
}

TEST(MetafileReader, MissingFileNamesThePath) {
  try {
    Metafile::fromFile("no/such/file.emf");
    ADD_FAILURE();
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find("file.emf"), std::string::npos);
  }
}

}  // namespace
