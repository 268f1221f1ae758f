// PNG, JPEG and GIF decoding: pixels and alpha as documented, original bytes kept, and damaged or
// oversized data raising errors instead of ending the process.

#include "platform/graphics/images/ImageDecoder.h"

#include "../TestImages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <gif_lib.h>

using namespace folion;
using namespace folion::platform::gfx;
using folion::platform::gfx::test::makeJpeg;

namespace {

int appendToString(GifFileType* gif, const GifByteType* data, int count) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), std::size_t(count));
  return count;
}

// A 3 × 2 GIF: palette red, green, blue; index 2 transparent; optionally interlaced.
std::string makeGif(bool interlace, int screenW = 3, int screenH = 2) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, appendToString, &error);
  GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, screenW, screenH, 2, 0, map);
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = 2;
  GifByteType ext[4];
  const size_t n = EGifGCBToExtension(&gcb, ext);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
  EGifPutImageDesc(gif, 0, 0, 3, 2, interlace, nullptr);
  GifPixelType rows[2][3] = {{0, 1, 2}, {1, 0, 0}};
  for (auto& row : rows) EGifPutLine(gif, row, 3);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

TEST(PngCodec, RoundTripKeepsPremultipliedPixelsAndOriginalBytes) {
  Image source(3, 2);
  source.setPixel(0, 0, premultipliedArgb(255, 255, 0, 0));
  source.setPixel(1, 0, premultipliedArgb(128, 0, 255, 0));
  source.setPixel(2, 1, premultipliedArgb(0, 10, 20, 30));
  const std::string png = encodePng(source);
  EXPECT_EQ(sniffImageFormat(png), ImageFormat::png);

  const Image decoded = decodeImage(png, InputLimits{});
  ASSERT_EQ(decoded.width(), 3);
  ASSERT_EQ(decoded.height(), 2);
  EXPECT_TRUE(decoded.hasAlpha());
  EXPECT_EQ(decoded.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(decoded.pixel(1, 0), premultipliedArgb(128, 0, 255, 0));
  EXPECT_EQ(decoded.pixel(2, 1), 0u);
  EXPECT_EQ(decoded.sourceFormat(), ImageFormat::png);
  EXPECT_EQ(decoded.originalBytes(), png);
}

TEST(JpegDecoder, DecodesColourAndKeepsBytesForPassThrough) {
  const std::string jpeg = makeJpeg(16, 8, 200, 100, 50);
  const Image image = decodeImage(jpeg, InputLimits{});
  ASSERT_EQ(image.width(), 16);
  ASSERT_EQ(image.height(), 8);
  EXPECT_FALSE(image.hasAlpha());
  const std::uint32_t p = image.pixel(5, 5);
  EXPECT_EQ(p >> 24, 255u);
  EXPECT_NEAR(double((p >> 16) & 0xFF), 200, 6);
  EXPECT_NEAR(double((p >> 8) & 0xFF), 100, 6);
  EXPECT_NEAR(double(p & 0xFF), 50, 6);
  EXPECT_EQ(image.sourceFormat(), ImageFormat::jpeg);
  EXPECT_EQ(image.originalBytes(), jpeg);
}

TEST(GifDecoder, FirstFrameWithTransparencyPlainAndInterlaced) {
  for (bool interlace : {false, true}) {
    SCOPED_TRACE(interlace);
    const Image image = decodeImage(makeGif(interlace), InputLimits{});
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(2, 0), 0u);  // transparent index
    EXPECT_EQ(image.pixel(0, 1), 0xFF00FF00u);
  }
}

TEST(ImageDecoder, DamagedDataRaisesImageErrors) {
  Image one(4, 4);
  const std::string png = encodePng(one), jpeg = makeJpeg(32, 32, 1, 2, 3), gif = makeGif(false);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated PNG", png.substr(0, png.size() / 2)},
      {"PNG header only", png.substr(0, 8)},
      {"truncated JPEG", jpeg.substr(0, 20)},
      {"JPEG signature only", jpeg.substr(0, 3)},
      {"truncated GIF", gif.substr(0, 15)},
      {"BMP header only", std::string("BM") + std::string(12, '\0')},
      {"unknown format", "hello, world"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(decodeImage(c.bytes, InputLimits{}, "picture"), EImageError);
  }
}

TEST(ImageDecoder, SizesOverTheLimitsAreRefusedBeforeDecoding) {
  InputLimits small;
  small.maxImageDimension = 8;
  Image wide(9, 1);
  const std::string cases[] = {encodePng(wide), makeJpeg(9, 1, 0, 0, 0), makeGif(false, 9, 2)};
  for (const auto& bytes : cases) {
    try {
      decodeImage(bytes, small, "picture");
      ADD_FAILURE() << "no limit error for " << imageFormatName(sniffImageFormat(bytes));
    } catch (const ELimitExceeded& e) {
      EXPECT_EQ(e.limitName(), "maxImageDimension");
      EXPECT_NE(std::string(e.what()).find("picture"), std::string::npos);
    }
  }
}

}  // namespace
