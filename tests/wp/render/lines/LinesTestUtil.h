#pragma once
// A document loaded from RTF that measures with box metrics: every character of an em E is
// E/2 wide, ascent 0.8 E, descent 0.2 E (12 pt at 96 pixels per inch: E 16, width 8, height 16,
// base 13).

#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/io/ByteStream.h"

#include <memory>
#include <string>
#include <vector>

namespace folion::wp::linestest {

struct LoadedDoc {
  TVoRTFDataCollectionBase doc;

  explicit LoadedDoc(const std::string& rtf) {
    doc.RTFProps().SetFontProvider(std::make_shared<platform::gfx::FixedMetricsProvider>());
    TQuilletBasicEnviroment registry;
    formats::registerBuiltinFormats(registry);
    platform::ReadOnlyMemoryStream in(rtf);
    formats::loadDocument(doc, in, "RTF", u"x.rtf", registry);
  }
  TVoRTFDataBlock& body() { return *doc.Body(); }
  TParagraph& par(int n = 0) {
    TParagraph* p = doc.Body()->FirstPar();
    for (int i = 0; i < n && p; ++i) p = p->NextPar();
    return *p;
  }
};

inline std::vector<int> widths(TParagraph& p) {
  std::vector<int> out;
  for (const TVoCharPos& c : p.CharPos()) out.push_back(c.Width);
  return out;
}

}  // namespace folion::wp::linestest

#include "wp/layout/pages/PageRecords.h"
#include "wp/render/lines/LinePainter.h"
#include "wp/render/lines/ParMeasurer.h"
#include "platform/graphics/device/RecordingDevice.h"

namespace folion::wp::linestest {

// Lays the paragraph out as one left-aligned line (or with the given xoff per character) and
// returns its record at (10, 20) with the baseline of the tallest character. Inline objects are
// measured as the formatter measures them.
inline TVoVirtPageImageLineRef oneLine(LoadedDoc& d, TParagraph& p, std::vector<int> xoffs = {}) {
  TVoParMeasurer m;
  m.InitializePar(d.body(), p);
  m.InitParPadding(d.body(), p);
  std::span<TVoCharPos> cp = p.CharPos();
  for (std::int32_t i = 0; i < p.CharCount(); ++i) {
    if (p.CharItem(i) != kObjectChar) continue;
    const TVoObjectExtent e = m.MeasureObject(d.body(), p, i, {});
    cp[static_cast<std::size_t>(i)].Width = static_cast<std::uint16_t>(e.Width);
    cp[static_cast<std::size_t>(i)].Height = static_cast<std::uint16_t>(e.Height);
  }
  std::uint16_t h = p.DefaultHeight, base = p.DefaultBase;
  for (std::size_t i = 0; i < cp.size(); ++i) {
    cp[i].xoff = i < xoffs.size() ? static_cast<std::uint16_t>(xoffs[i]) : (i == 0 ? 0 : cp[i - 1].Width);
    h = std::max(h, cp[i].Height);
    if (p.CharItem(static_cast<std::int32_t>(i)) != kObjectChar) base = std::max(base, cp[i].BASE);
  }
  TLine& l = p.MakeLine(0);
  l.CharStart = 0;
  l.CharPLen = p.CharCount();
  l.Height = h;
  l.BASE = base;
  p.LimitLines(1);
  TVoVirtPageImageLineRef r;
  r.Par = &p;
  r.x = 10;
  r.Y = 20;
  r.w = 400;
  r.h = h;
  r.tybase = base;
  return r;
}

// The trace of painting one record, drawing only (no state changes).
inline std::vector<std::string> painted(TVoLinePainter& painter, const TVoVirtPageImageLineRef& line,
                                        TVoLinePaintParams params = {}, bool logState = false,
                                        platform::gfx::DeviceKind kind = platform::gfx::DeviceKind::screen) {
  platform::gfx::FixedMetricsProvider fonts;
  platform::gfx::DeviceOptions o;
  o.kind = kind;
  platform::gfx::RecordingDevice dc(o, &fonts);
  dc.setLogState(logState);
  painter.PaintLine(dc, line, params);
  std::vector<std::string> out;
  for (const std::string& s : dc.lines()) {
    std::size_t i = s.find_first_not_of(' ');
    const std::string t = s.substr(i == std::string::npos ? 0 : i);
    if (t.rfind("SAVE", 0) == 0 || t.rfind("RESTORE", 0) == 0) continue;
    out.push_back(t);
  }
  return out;
}

inline std::vector<std::string> only(const std::vector<std::string>& lines, std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& s : lines)
    if (s.rfind(prefix, 0) == 0) out.push_back(s);
  return out;
}

}  // namespace folion::wp::linestest
