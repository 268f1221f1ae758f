// PNG through libpng's simplified API, which reports errors by return value: no longjmp crosses
// our frames and a corrupt file cannot end the process.

#include "platform/graphics/images/ImageDecoder.h"

#include <png.h>

#include <cstring>

namespace folion::platform::gfx {

namespace {

// Builds the exception text from the caller's label and the message libpng's simplified API stores
// in the image record when a call fails.
std::string failure(std::string_view what, const png_image& image) {
  return std::string(what) + ": invalid PNG data (" + image.message + ")";
}

}  // namespace

// Reads the header from memory, checks the dimensions against the limits, has libpng convert any
// input format to BGRA bytes written straight into the Image rows, then premultiplies each pixel
// in place. The local Release guard calls png_image_free on every exit after a successful begin,
// including throws from checkImage or finish_read.
Image decodePng(std::string_view bytes, const InputLimits& limits, std::string_view what) {
  png_image image;
  // The simplified API expects a zeroed record (null opaque pointer) carrying only the version
  // before begin_read.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    throw EImageError(failure(what, image));
  struct Release {
    png_image* p;
    ~Release() { png_image_free(p); }
  } release{&image};
  // Runs before the Image is constructed, so oversized dimensions throw before any pixel buffer is
  // allocated.
  limits.checkImage(image.width, image.height, what);
  // Taken from the file's own format before it is overwritten below; any colormapped image is
  // flagged as having alpha.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 || image.colormap_entries > 0;
  // BGRA in memory is 0xAARRGGBB as a little-endian word; straight alpha, premultiplied below.
  image.format = PNG_FORMAT_BGRA;
  Image out(static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height));
  // A row stride of 0 lets libpng use the minimal stride of width*4 bytes, so it writes every row
  // as one block starting at row(0).
  if (!png_image_finish_read(&image, nullptr, out.row(0), 0, nullptr)) throw EImageError(failure(what, image));
  for (std::int32_t y = 0; y < out.height(); ++y) {
    std::uint32_t* row = out.row(y);
    // Each pixel's four bytes are read through px before row[x] overwrites the same four bytes, so
    // no unread data is lost. The bytes come in B, G, R, A order: opaque red, bytes 00 00 FF FF,
    // becomes premultipliedArgb(255, 255, 0, 0).
    const auto* px = reinterpret_cast<const std::uint8_t*>(row);
    for (std::int32_t x = 0; x < out.width(); ++x, px += 4)
      row[x] = premultipliedArgb(px[3], px[2], px[1], px[0]);
  }
  out.setHasAlpha(alpha);
  return out;
}

// Converts to straight-alpha BGRA bytes, then calls png_image_write_to_memory twice: first with a
// null buffer to learn the encoded size, then into a string of that size.
std::string encodePng(const Image& source) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(source.width());
  image.height = static_cast<png_uint_32>(source.height());
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint8_t> straight(std::size_t(source.width()) * std::size_t(source.height()) * 4);
  std::size_t i = 0;
  for (std::int32_t y = 0; y < source.height(); ++y)
    for (std::int32_t x = 0; x < source.width(); ++x) {
      // The 0xAARRGGBB word is stored low byte first, so 0x80FF0000 becomes the bytes 00 00 FF 80.
      const std::uint32_t p = source.straightPixel(x, y);
      straight[i++] = p & 0xFF;
      straight[i++] = (p >> 8) & 0xFF;
      straight[i++] = (p >> 16) & 0xFF;
      straight[i++] = p >> 24;
    }
  // Serves as both input and output: the buffer's capacity going in, the encoded length coming
  // out.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, straight.data(), 0, nullptr))
    throw EImageError(std::string("cannot encode PNG: ") + image.message);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, straight.data(), 0, nullptr))
    throw EImageError(std::string("cannot encode PNG: ") + image.message);
  // Trims the string if the second pass reports fewer bytes than the first.
  out.resize(size);
  return out;
}

}  // namespace folion::platform::gfx
