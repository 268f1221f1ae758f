/*
 * Forwards each call of the page line painter interface to the inner painter FPainter, building
 * its line parameters from the paint context. Cell records take two passes, one for shading and
 * one for borders. Under vopInPaintForLumo, images are wrapped in begin and end records carrying
 * the compressed data; header and footer frames and page ends write their records through
 * FPainter.Records() in every mode.
 */
#include "wp/render/paint/LineRecordPainter.h"

#include "wp/model/document/DataBlock.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/objects/image/CustomImage.h"
#include "wp/render/paint/PaintPageView.h"
#include "platform/core/Errors.h"
#include "platform/core/InputLimits.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/images/ImageDecoder.h"

namespace folion::wp {

namespace gfx = platform::gfx;
using M = TVoPaintMode;

// The modes come in separately so the cell passes can add their switch. Offsets, gray, clip band
// and the page numbering fields come from the context; InFootnoteBlock is set only for a block of
// the footnote kind.
TVoLinePaintParams TVoLineRecordPainter::params(const TVoLinePaintContext& ctx, TVoPaintModes modes) const {
  TVoLinePaintParams p;
  p.PaintMode = modes;
  p.XOff = ctx.OffsetX;
  p.YOff = ctx.OffsetY;
  p.PaintInGray = ctx.Gray;
  p.ClipY = ctx.ClipY;
  p.ClipH = ctx.ClipH;
  p.Fields.PageIndex = ctx.PageNr;
  p.Fields.PageCount = ctx.PageCount;
  p.Fields.FOverridePageOffset = ctx.OverridePageOffset;
  p.Fields.FOverridePageCount = ctx.OverridePageCount;
  p.Fields.InFootnoteBlock = ctx.Block.Kind() == TVoPagePropertyKind::voIsFootnote;
  return p;
}

void TVoLineRecordPainter::PaintLine(const TVoLinePaintContext& ctx, const TVoVirtPageImageLineRef& line) {
  FPainter.PaintLine(ctx.Canvas, line, params(ctx, ctx.Modes));
}

// A cell record paints shading and borders in one call: each pass switches off the other half.
void TVoLineRecordPainter::PaintCellBackground(const TVoLinePaintContext& ctx, const TVoVirtPageImageLineRef& cell) {
  TVoPaintModes m = ctx.Modes;
  m.include(M::vopNoParLines);
  FPainter.PaintLine(ctx.Canvas, cell, params(ctx, m));
}

void TVoLineRecordPainter::PaintCellBorders(const TVoLinePaintContext& ctx, const TVoVirtPageImageLineRef& cell) {
  TVoPaintModes m = ctx.Modes;
  m.include(M::vopNoParShading);
  FPainter.PaintLine(ctx.Canvas, cell, params(ctx, m));
}

void TVoLineRecordPainter::PaintImage(const TVoLinePaintContext& ctx, const TVoVirtPageImage& image, std::int32_t x,
                                      std::int32_t y) {
  auto* obj = dynamic_cast<TVoTextObjEx*>(image.textobj);
  // Nothing is drawn for another kind of text object or for a zero or negative width or height.
  if (obj == nullptr || image.w <= 0 || image.h <= 0) return;
  auto* img = dynamic_cast<TVoOCustomImage*>(obj->ObjRef());
  // Placeholders and images without compressed data draw nothing and, for PDF, write no records.
  if (img == nullptr || img->IsPlaceholder() || img->FCompressedStream.empty()) return;
  gfx::Device& dc = ctx.Canvas;
  const gfx::Rect box{x, y, x + image.w, y + image.h};
  const bool forPdf = ctx.Modes.contains(M::vopInPaintForLumo);
  std::string_view mime;
  // Formats other than PNG and JPEG leave the MIME type empty.
  if (img->Format() == TVoImageDataFormat::Png) mime = "image/png";
  else if (img->Format() == TVoImageDataFormat::Jpeg) mime = "image/jpeg";
  // The record pair encloses the gray fallback box too, since EndImage follows the catch.
  if (forPdf) FPainter.Records().BeginImage(dc, box, mime, img->FCompressedStream);
  try {
    // Decoding is bounded by the default input limits.
    dc.drawImage(gfx::decodeImage(img->FCompressedStream, InputLimits::defaults()), box);
  } catch (const EVoError&) {
    // Undecodable data keeps its place as a gray box.
    dc.fillRect(box, gfx::rgb(192, 192, 192));
  }
  if (forPdf) FPainter.Records().EndImage(dc);
}

void TVoLineRecordPainter::BeginHeaderFooterFrame(const TVoLinePaintContext& ctx) {
  FPainter.Records().BeginHeaderFooterArtifact(ctx.Canvas);
}

void TVoLineRecordPainter::EndHeaderFooterFrame(const TVoLinePaintContext& ctx) {
  FPainter.Records().EndHeaderFooterArtifact(ctx.Canvas);
}

void TVoLineRecordPainter::EndPage(const TVoLinePaintContext& ctx) { FPainter.Records().EndPage(ctx.Canvas); }

}  // namespace folion::wp
