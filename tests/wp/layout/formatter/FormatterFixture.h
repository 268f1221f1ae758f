#pragma once
// A document with a body whose paragraphs tests write directly, laid out by the formatter on
// box metrics and fake pages.

#include "FormatterFakes.h"

#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/layout/formatter/BlockFormatter.h"
#include "platform/io/ByteStream.h"
#include "wp/model/document/DataCollection.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folion::wp::fmttest {

class FormatterFixture : public ::testing::Test {
protected:
  explicit FormatterFixture(PageGeometry g = {}) : Source(g), Formatter(Engine, Source) {
    Body = &Doc.SelectBody();
  }

  TParagraph& AddPar(std::u16string_view text) {
    TParagraph* p = First ? Body->AppendNewPar() : Body->EnsureFirstPar();
    First = true;
    p->SetText(text);
    p->prop.include(paprMustInit);
    return *p;
  }
  // Replaces the document's contents with RTF read the way files are read.
  void LoadRtf(const std::string& rtf) {
    TQuilletBasicEnviroment registry;
    formats::registerBuiltinFormats(registry);
    platform::ReadOnlyMemoryStream in(rtf);
    formats::loadDocument(Doc, in, "RTF", u"x.rtf", registry);
    Body = Doc.Body();
    First = true;
  }
  void Format() { Formatter.Format(*Body, 0, -1, nullptr); }
  FakePageList& Pages() { return Source.Body; }

  // The text of each line of the paragraph.
  static std::vector<std::string> LineTexts(const TParagraph& p) {
    std::vector<std::string> out;
    for (const TLine& l : p.Lines) out.push_back(platform::utf16ToUtf8(p.GetSubText(l.CharStart, l.CharPLen, false)));
    return out;
  }
  static std::vector<int> Xoffs(TParagraph& p) {
    std::vector<int> out;
    for (const TVoCharPos& cp : p.CharPos()) out.push_back(cp.xoff);
    return out;
  }
  static std::vector<int> LinePages(const TParagraph& p) {
    std::vector<int> out;
    for (const TLine& l : p.Lines) out.push_back(l.PageNum);
    return out;
  }

  TVoRTFDataCollectionBase Doc;
  TVoRTFDataBlock* Body = nullptr;
  BoxEngine Engine;
  FakePageSource Source;
  TVoSTDRTFBlockFormatter Formatter;
  bool First = false;
};

}  // namespace folion::wp::fmttest
