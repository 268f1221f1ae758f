/*
 * Checks how an image object recognises its picture format, reports its size, survives the object
 * stream and a copy, and obeys input limits. LoadFromBytes keeps the bytes unchanged in
 * FCompressedStream. The bytes' signature decides the format when it is recognised, otherwise the
 * given extension does. Data that cannot be read leaves a placeholder. The pictures are headers
 * built byte by byte in PictureBytes.h.
 */
#include "wp/objects/image/CustomImage.h"

#include "PictureBytes.h"
#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace folion::wp {
namespace {

using namespace picturetest;

struct Recognition {
  const char* ext;
  std::string bytes;
  const char* expectExt;
  bool placeholder;
};

TEST(CustomImage, RecognisesTheFormatExtensionFirstThenBytes) {
  // Recognised bytes override the label: a PNG label on JPEG bytes gives JPG, and an EMF label on
  // a placeable WMF gives WMF. With neither bytes nor label naming a format, the result is a BMP
  // placeholder. A cut PNG keeps its label but is a placeholder.
  const Recognition cases[] = {
      {"PNG", png(10, 20), "PNG", false},
      {"", png(10, 20), "PNG", false},
      {"JPEG", jpeg(10, 20), "JPG", false},
      {"", jpeg(10, 20), "JPG", false},
      {"PNG", jpeg(10, 20), "JPG", false},  // a wrong label does not hide the picture
      {"EMF", emf(2540, 2540), "EMF", false},
      {"", emf(2540, 2540), "EMF", false},
      {"WMF", plainWmf(), "WMF", false},
      {"EMF", placeableWmf(100, 100, 1440), "WMF", false},
      {"", gif(4, 4), "GIF", false},
      {"BMP", dib(4, 4), "BMP", false},
      {"", bmp(4, 4), "BMP", false},
      {"", "not a picture at all", "BMP", true},
      {"PNG", png(10, 20).substr(0, 12), "PNG", true},
      {"PICT", "xx", "PICT", true},
  };
  for (const Recognition& c : cases) {
    SCOPED_TRACE(std::string(c.ext) + " → " + c.expectExt);
    TVoOCustomImage img;
    // Loading succeeds even for junk; the failure shows only through IsPlaceholder and IsEmpty.
    ASSERT_TRUE(img.LoadFromBytes(c.bytes, c.ext));
    EXPECT_EQ(img.CurrentExt(), c.expectExt);
    EXPECT_EQ(img.IsPlaceholder(), c.placeholder);
    EXPECT_EQ(img.IsEmpty(), c.placeholder);
    EXPECT_EQ(img.FCompressedStream, c.bytes);  // kept as loaded, also when broken
    EXPECT_EQ(img.FAFileExtension, platform::utf8ToUtf16(c.expectExt));
  }
}

// A 96 × 48 pixel PNG with no stated resolution measures 1440 × 720 twips, 15 twips per pixel.
// Once FWidthTW and FHeightTW are set, GetContentsWH returns them, while NaturalSize still reports
// the picture's own size.
TEST(CustomImage, SizeIsTheDocumentsElseTheNaturalOne) {
  TVoOCustomImage img;
  img.LoadFromBytes(png(96, 48), "PNG");
  std::int32_t w = 0, h = 0;
  ASSERT_TRUE(img.GetContentsWH(w, h));
  EXPECT_EQ(w, 1440);
  EXPECT_EQ(h, 720);
  img.FWidthTW = 300;
  img.FHeightTW = 200;
  ASSERT_TRUE(img.GetContentsWH(w, h));
  EXPECT_EQ(w, 300);
  ASSERT_TRUE(img.NaturalSize(w, h));
  EXPECT_EQ(w, 1440);

  // Junk has no size, and a plain metafile states none, so both report false.
  TVoOCustomImage broken;
  broken.LoadFromBytes("junk", "");
  EXPECT_FALSE(broken.GetContentsWH(w, h));
  TVoOCustomImage wmf;
  wmf.LoadFromBytes(plainWmf(), "WMF");
  EXPECT_FALSE(wmf.NaturalSize(w, h));  // a plain metafile states no size
}

// The empty stream name keeps the picture bytes inside the saved stream. That is why the reloaded
// object has its header and format again.
TEST(CustomImage, ObjectStreamAndCopyKeepThePicture) {
  TVoOCustomImage img;
  img.LoadFromBytes(jpeg(64, 32, 1, 96), "JPG");
  img.FCropLeft = 20;
  img.fRotation = 90;
  img.FStreamName = u"";
  platform::MemoryStream m;
  img.SaveVCL(m);
  TVoOCustomImage back;
  // Reading has to start at position 0, not where writing ended.
  m.setPosition(0);
  ASSERT_TRUE(back.LoadVCL(m));
  EXPECT_EQ(back.CurrentExt(), "JPG");
  EXPECT_FALSE(back.IsPlaceholder());
  EXPECT_EQ(back.Header().Width, 64);
  EXPECT_EQ(back.fRotation, 90);

  // The copy keeps the bytes, the crop and the parsed format.
  const std::unique_ptr<TVoObject> copy = img.CreateCopy();
  auto* c = dynamic_cast<TVoOCustomImage*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->FCompressedStream, img.FCompressedStream);
  EXPECT_EQ(c->FCropLeft, 20);
  EXPECT_EQ(c->Format(), TVoImageDataFormat::Jpeg);
}

TEST(CustomImage, ClassTestAndLimits) {
  TVoOCustomImage img;
  for (const char* e : {"BMP", "emf", "PNG", "JPG", "JPEG", "GIF", "WMF", "PICT"}) EXPECT_TRUE(img.UseForExtension(e)) << e;
  EXPECT_FALSE(img.UseForExtension("RTF"));
  EXPECT_EQ(img.CurrentExt(), "???");
  EXPECT_TRUE(img.IsPlaceholder());

  // LoadFromBytes is called without limits here, so the process-wide default is lowered and put
  // back afterwards.
  InputLimits small = InputLimits::defaults();
  const InputLimits saved = small;
  small.maxPartBytes = 16;
  InputLimits::setDefaults(small);
  EXPECT_THROW(img.LoadFromBytes(png(10, 10), "PNG"), ELimitExceeded);
  InputLimits::setDefaults(saved);
}

}  // namespace
}  // namespace folion::wp
