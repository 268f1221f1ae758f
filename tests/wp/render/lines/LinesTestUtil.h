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
