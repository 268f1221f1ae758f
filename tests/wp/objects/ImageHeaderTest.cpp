#include "wp/objects/image/ImageHeader.h"

#include "PictureBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace folion::wp {
namespace {

using namespace picturetest;
using F = TVoImageDataFormat;

struct HeaderCase {
  const char* name;
  std::string bytes;
  F format;
  std::int32_t w, h, dpiX;
  std::int32_t twipsW, twipsH;  // natural size; 0 = none stated
};

std::vector<HeaderCase> headerCases() {
  return {
      {"png", png(100, 50), F::Png, 100, 50, 0, 1500, 750},
      {"png 96 dpi", png(100, 50, 3780), F::Png, 100, 50, 96, 1500, 750},
      {"png 300 dpi", png(200, 100, 11811), F::Png, 200, 100, 300, 960, 480},
      {"jpeg dpi", jpeg(640, 480, 1, 72), F::Jpeg, 640, 480, 72, 12800, 9600},
      {"jpeg dots per cm", jpeg(30, 20, 2, 118), F::Jpeg, 30, 20, 300, 144, 96},
      {"jpeg no density", jpeg(30, 20), F::Jpeg, 30, 20, 0, 450, 300},
      {"bmp top-down", bmp(10, -20, 3780), F::Bmp, 10, 20, 96, 150, 300},
      {"packed dib", dib(8, 4, 8), F::Bmp, 8, 4, 0, 120, 60},
      {"gif", gif(16, 16), F::Gif, 16, 16, 0, 240, 240},
      {"emf frame", emf(2540, 1270, 96, 48), F::Emf, 96, 48, 96, 1440, 720},
      {"placeable wmf", placeableWmf(1440, 720, 1440), F::Wmf, 0, 0, 0, 1440, 720},
      {"plain wmf", plainWmf(), F::Wmf, 0, 0, 0, 0, 0},
  };
}

TEST(ImageHeader, SizeAndResolutionFromEachFormat) {
  for (const HeaderCase& c : headerCases()) {
    SCOPED_TRACE(c.name);
    const TVoImageHeader h = readImageHeader(c.bytes, c.format);
    ASSERT_TRUE(h.Valid);
    EXPECT_EQ(h.Width, c.w);
    EXPECT_EQ(h.Height, c.h);
    EXPECT_EQ(h.DpiX, c.dpiX);
    std::int32_t tw = 0, th = 0;
    EXPECT_EQ(h.NaturalTwips(tw, th), c.twipsW > 0);
    if (c.twipsW > 0) {
      EXPECT_EQ(tw, c.twipsW);
      EXPECT_EQ(th, c.twipsH);
    }
    // Signatures name the format, except a packed DIB, which has none.
    if (std::string(c.name) != "packed dib") {
      EXPECT_EQ(sniffImageData(c.bytes), c.format);
    }
  }
}

TEST(ImageHeader, TruncatedHeadersGiveTheSizeOrNothing) {
  // Under the sanitizers every cut of every header is read: no read past the end, and a result
  // is either the full header's or none.
  for (const HeaderCase& c : headerCases()) {
    SCOPED_TRACE(c.name);
    const TVoImageHeader full = readImageHeader(c.bytes, c.format);
    for (std::size_t n = 0; n < c.bytes.size(); ++n) {
      const std::string cut = c.bytes.substr(0, n);
      const TVoImageHeader h = readImageHeader(cut, c.format);
      if (!h.Valid) continue;
      EXPECT_EQ(h.Width, full.Width) << n;
      EXPECT_EQ(h.Height, full.Height) << n;
    }
    EXPECT_FALSE(readImageHeader(c.bytes.substr(0, 4), c.format).Valid);
  }
}

TEST(ImageHeader, HostileValuesAreRefused) {
  EXPECT_FALSE(readImageHeader(png(0x7FFFFFFF, 1), F::Png).Valid);
  EXPECT_FALSE(readImageHeader(png(0, 10), F::Png).Valid);
  EXPECT_FALSE(readImageHeader(jpeg(0, 10), F::Jpeg).Valid);
  EXPECT_FALSE(readImageHeader(gif(70000 & 0xFFFF, 0), F::Gif).Valid);
  InputLimits small;
  small.maxImageDimension = 64;
  EXPECT_FALSE(readImageHeader(png(100, 50), F::Png, small).Valid);

  // A chunk whose length runs past the data ends the walk.
  std::string p = png(10, 10);
  p.replace(33, 4, std::string("\xFF\xFF\xFF\xF0", 4));
  EXPECT_TRUE(readImageHeader(p, F::Png).Valid);
  // A PNG that does not start with its header chunk is not a PNG.
  std::string noIhdr = png(10, 10);
  noIhdr.replace(12, 4, "IDAT");
  EXPECT_FALSE(readImageHeader(noIhdr, F::Png).Valid);

  std::string b = bmp(10, 10);
  b.replace(14, 4, std::string("\xFF\xFF\xFF\xFF", 4));  // no DIB header has that size
  EXPECT_FALSE(readImageHeader(b, F::Bmp).Valid);

  // A frame at the ends of the int32 range does not overflow; the bounds stand in for it.
  std::string e = emf(2540, 1270, 96, 48);
  e.replace(24, 4, std::string("\0\0\0\x80", 4));
  e.replace(32, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  const TVoImageHeader h = readImageHeader(e, F::Emf);
  ASSERT_TRUE(h.Valid);
  std::int32_t tw = 0, th = 0;
  ASSERT_TRUE(h.NaturalTwips(tw, th));
  EXPECT_EQ(tw, 1440);

  // A JPEG whose segments lead into the image data without a frame header has no size.
  std::string j("\xFF\xD8\xFF\xDA\x00\x02", 6);
  EXPECT_FALSE(readImageHeader(j, F::Jpeg).Valid);
  EXPECT_FALSE(readImageHeader(std::string("\xFF\xD8\x00\x00", 4), F::Jpeg).Valid);
}

TEST(ImageHeader, PackedDibBecomesBmpFile) {
  const std::string d = dib(8, 4, 8);
  const std::string file = bmpFileFromPackedDib(d);
  ASSERT_EQ(file.size(), d.size() + 14);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(file[10]) | (static_cast<unsigned char>(file[11]) << 8), 14 + 40 + 1024);
  const TVoImageHeader h = readImageHeader(file, F::Bmp);
  ASSERT_TRUE(h.Valid);
  EXPECT_EQ(h.Width, 8);

  EXPECT_EQ(bmpFileFromPackedDib(d.substr(0, 100)), "");  // the colour table is cut off
  std::string odd = d;
  odd[0] = 5;  // no header of that size
  EXPECT_EQ(bmpFileFromPackedDib(odd), "");
  EXPECT_EQ(bmpFileFromPackedDib(""), "");
}

TEST(ImageHeader, ExtensionsNameFormats) {
  EXPECT_EQ(imageFormatForExtension(".jpeg"), F::Jpeg);
  EXPECT_EQ(imageFormatForExtension("jpg"), F::Jpeg);
  EXPECT_EQ(imageFormatForExtension("Emf"), F::Emf);
  EXPECT_EQ(imageFormatForExtension("txt"), F::Unknown);
  EXPECT_EQ(imageFormatExtension(F::Jpeg), "JPG");
  EXPECT_EQ(imageFormatExtension(F::Unknown), "");
}

}  // namespace
}  // namespace folion::wp
