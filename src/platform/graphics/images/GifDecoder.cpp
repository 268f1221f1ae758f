// GIF through giflib's record-level API (not DGifSlurp, which allocates every frame as the file
// declares it): only the first frame is decoded, after its size has passed the limits.

#include "platform/graphics/images/ImageDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace folion::platform::gfx {

namespace {

// Read cursor over the input; readFromMemory clamps it so pos never passes the end.
struct Source {
  std::string_view bytes;
  std::size_t pos = 0;
};

// giflib's input callback: it copies at most the bytes left and returns a short count at the end
// of the data. A non-positive request copies nothing.
int readFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* src = static_cast<Source*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(count > 0 ? std::size_t(count) : 0, src->bytes.size() - src->pos);
  std::memcpy(buffer, src->bytes.data() + src->pos, n);
  src->pos += n;
  return static_cast<int>(n);
}

// Closes the giflib handle on every exit, including the exceptions thrown by fail and by the limit
// checks.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
};

[[noreturn]] void fail(std::string_view what, int code) {
  const char* text = GifErrorString(code);
  throw EImageError(std::string(what) + ": invalid GIF data (" + (text ? text : "unknown error") + ")");
}

}  // namespace

Image decodeGif(std::string_view bytes, const InputLimits& limits, std::string_view what) {
  Source src{bytes};
  int error = 0;
  GifCloser gif{DGifOpen(&src, readFromMemory, &error)};
  if (!gif.gif) fail(what, error);
  GifFileType* g = gif.gif;
  // The screen size is checked before anything is allocated; negative values count as 0.
  limits.checkImage(std::uint64_t(std::max(0, g->SWidth)), std::uint64_t(std::max(0, g->SHeight)), what);

  int transparent = -1;
  std::uint64_t records = 0;
  for (;;) {
    // Each record counts against the entries limit, so a long chain of records before the image
    // cannot run without bound.
    limits.checkEntries(++records, what);
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(g, &type) == GIF_ERROR) fail(what, g->Error);
    if (type == TERMINATE_RECORD_TYPE) throw EImageError(std::string(what) + ": GIF without an image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) fail(what, g->Error);
      while (ext) {
        // A graphic control block is at least 4 bytes (its length is in ext[0]). Its transparent
        // index applies to the frame that follows it.
        if (code == GRAPHICS_EXT_FUNC_CODE && ext[0] >= 4) {
          GraphicsControlBlock gcb;
          if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
        }
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) fail(what, g->Error);
      }
      continue;
    }
    // Other record types are skipped.
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(g) == GIF_ERROR) fail(what, g->Error);
    const GifImageDesc& d = g->Image;
    if (d.Width <= 0 || d.Height <= 0) throw EImageError(std::string(what) + ": GIF frame without pixels");
    limits.checkImage(std::uint64_t(d.Width), std::uint64_t(d.Height), what);
    // A frame's local colour table wins over the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : g->SColorMap;
    if (!map) throw EImageError(std::string(what) + ": GIF without a colour table");
    // The logical screen frames the picture; a frame outside it is clipped, a zero screen
    // (written by some tools) takes the frame's size.
    const int width = g->SWidth > 0 ? g->SWidth : d.Left + d.Width;
    const int height = g->SHeight > 0 ? g->SHeight : d.Top + d.Height;
    // Checked again because a zero screen takes its size from the frame's offset plus size.
    limits.checkImage(std::uint64_t(width), std::uint64_t(height), what);
    Image out(width, height);
    std::vector<GifPixelType> line(std::size_t(d.Width));
    // Places frame row y at the frame's offset and clips it to the screen. Transparent indices and
    // indices past the table leave the pixel transparent.
    auto putRow = [&](int y) {
      const int dy = d.Top + y;
      if (dy < 0 || dy >= height) return;
      std::uint32_t* row = out.row(dy);
      for (int x = 0; x < d.Width; ++x) {
        const int dx = d.Left + x;
        if (dx < 0 || dx >= width) continue;
        const int index = line[std::size_t(x)];
        if (index == transparent || index >= map->ColorCount) continue;
        const GifColorType c = map->Colors[index];
        row[dx] = premultipliedArgb(255, c.Red, c.Green, c.Blue);
      }
    };
    if (d.Interlace) {
      // Interlaced rows arrive in four passes: 0,8,16…, then 4,12…, then 2,6,10…, then 1,3,5…;
      // putRow puts each one at its real row.
      static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < d.Height; y += kStep[pass]) {
          if (DGifGetLine(g, line.data(), d.Width) == GIF_ERROR) fail(what, g->Error);
          putRow(y);
        }
    } else {
      for (int y = 0; y < d.Height; ++y) {
        if (DGifGetLine(g, line.data(), d.Width) == GIF_ERROR) fail(what, g->Error);
        putRow(y);
      }
    }
    // The image has alpha when a colour is transparent or the frame leaves part of the screen
    // uncovered.
    out.setHasAlpha(transparent >= 0 || d.Left > 0 || d.Top > 0 || d.Width < width || d.Height < height);
    return out;
  }
}

}  // namespace folion::platform::gfx
