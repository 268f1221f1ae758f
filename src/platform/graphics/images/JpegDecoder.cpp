// JPEG through libjpeg. libjpeg's default error handler exits the process; ours jumps back to
// the one frame that called setjmp. That frame and the libjpeg frames in between own nothing
// with a destructor, so the jump skips no cleanup; the exception is raised after it.

#include "platform/graphics/images/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace folion::platform::gfx {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr, int) {}  // warnings: corrupt-but-decodable data is still shown

// Everything the decoding frame needs, allocated by the caller before setjmp.
struct JpegJob {
  const unsigned char* data;
  unsigned long size;
  const InputLimits* limits;
  Image* out;
  int limitState;  // 1: the size is over the limits; the caller raises the limit error
  std::uint32_t width, height;
};

// Kept out of line so that no C++ object lives in the frame that calls setjmp.
[[gnu::noinline]] void allocateOutput(JpegJob& job, std::vector<std::uint8_t>& line, JDIMENSION width,
                                      JDIMENSION height, int components) {
  *job.out = Image(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  line.resize(std::size_t(width) * std::size_t(components));
}

// Returns false with the error text in err.message on failure.
bool runJpeg(JpegJob& job, jpeg_decompress_struct& cinfo, ErrorManager& err, std::vector<std::uint8_t>& line) {
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = onError;
  err.base.emit_message = onMessage;
  err.message[0] = 0;
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, job.data, job.size);
  jpeg_read_header(&cinfo, TRUE);
  job.width = cinfo.image_width;
  job.height = cinfo.image_height;
  const auto& lim = *job.limits;
  if (job.width > lim.maxImageDimension || job.height > lim.maxImageDimension ||
      std::uint64_t(job.width) * job.height > lim.maxImagePixels) {
    job.limitState = 1;
    return true;
  }
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
    cinfo.out_color_space = JCS_CMYK;
  else
    cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  allocateOutput(job, line, cinfo.output_width, cinfo.output_height, cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {line.data()};
    const auto y = static_cast<std::int32_t>(cinfo.output_scanline);
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
    std::uint32_t* dst = job.out->row(y);
    const std::uint8_t* s = line.data();
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
      if (cinfo.output_components == 4) {
        // Adobe writes CMYK inverted; the usual approximation without a colour profile.
        const unsigned c = s[0], m = s[1], yy = s[2], k = s[3];
        dst[x] = premultipliedArgb(255, std::uint8_t(c * k / 255), std::uint8_t(m * k / 255),
                                   std::uint8_t(yy * k / 255));
        s += 4;
      } else {
        dst[x] = premultipliedArgb(255, s[0], s[1], s[2]);
        s += 3;
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

Image decodeJpeg(std::string_view bytes, const InputLimits& limits, std::string_view what) {
  Image out;
  std::vector<std::uint8_t> line;
  JpegJob job{reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
              &limits, &out, 0, 0, 0};
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  const bool ok = runJpeg(job, cinfo, err, line);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) throw EImageError(std::string(what) + ": invalid JPEG data (" + err.message + ")");
  if (job.limitState) limits.checkImage(job.width, job.height, what);
  return out;
}

}  // namespace folion::platform::gfx
