// The texts fields show, with the page facts and hooks of the caller.
#include "LinesTestUtil.h"

#include "wp/model/textobjects/TextObj.h"
#include "wp/render/lines/FieldText.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

namespace folion::wp::linestest {
namespace {

TEST(FieldText, TextsOfTheFields) {
  LoadedDoc d("{\\rtf1\\ansi a\\par}");
  struct Case {
    const char* name;
    const char16_t* params;
    std::int32_t page, count;
    bool footnoteBlock;
    std::u16string text;
  };
  const Case cases[] = {
      {"PAGE", u"", 2, 5, false, u"3"},
      {"NEXTPAGE", u"", 2, 5, false, u"4"},
      {"NEXTPAGE", u"", 4, 5, false, u""},
      {"PRIORPAGE", u"", 0, 5, false, u""},
      {"PRIORPAGE", u"", 3, 5, false, u"3"},
      // While the count is not known yet the field keeps room for two digits.
      {"NUMPAGES", u"", 0, 0, false, u"99"},
      {"NUMPAGES", u"", 0, 12, false, u"12"},
      {"CALC", u"1+1", 0, 0, false, u"1+1"},
      {"FORMEDITFIELD", u"text@@HINT@@hint", 0, 0, false, u"text"},
      {"UNICODEC", u"x41", 0, 0, false, u"A"},
      {"UNICODEC", u"128512", 0, 0, false, u"\U0001F600"},
      {"UNICODEC", u"55296", 0, 0, false, u""},
      {"FOOTNR", u"", 0, 0, false, u"*"},
      {"FORMCHECKBOX", u"on", 0, 0, false, u"\u00FE"},
      {"FORMCHECKBOX", u"off", 0, 0, false, u"\u00A8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " page " + std::to_string(c.page));
    TVoTextObjEx obj(TVoTextObjType::voobjTextObject);
    obj.SetName(platform::utf8ToUtf16(c.name));
    obj.SetParams(c.params);
    TVoFieldContext ctx;
    ctx.PageIndex = c.page;
    ctx.PageCount = c.count;
    ctx.InFootnoteBlock = c.footnoteBlock;
    EXPECT_EQ(VoFieldText(obj, d.par(), ctx), c.text);
  }
}

TEST(FieldText, HooksAndOffsets) {
  LoadedDoc d("{\\rtf1\\ansi a\\par}");
  TVoTextObjEx page(TVoTextObjType::voobjTextObject);
  page.SetName(u"PAGE");
  TVoFieldContext ctx;
  ctx.PageIndex = 0;
  ctx.FOverridePageOffset = 10;
  EXPECT_EQ(VoFieldText(page, d.par(), ctx), u"10");
  ctx.OnCalcPageNr = [](const TVoTextObjEx&, std::int32_t& nr) { nr *= 2; };
  EXPECT_EQ(VoFieldText(page, d.par(), ctx), u"20");
  TVoTextObjEx note(TVoTextObjType::voobjFootnote);
  note.SetCParam(7);
  EXPECT_EQ(VoFieldText(note, d.par(), ctx), u"7");
  ctx.OnMakeFootnoteNr = [](const TVoTextObjEx&, std::int32_t n) {
    return u"(" + platform::utf8ToUtf16(std::to_string(n)) + u")";
  };
  EXPECT_EQ(VoFieldText(note, d.par(), ctx), u"(7)");
}

// The RTF reader's dash and bullet words become UNICODEC objects with the code point as their
// number parameter; the painted text must hold the character.
TEST(FieldText, DashWordsOfRtfShowTheirCharacter) {
  LoadedDoc d("{\\rtf1\\ansi a\\endash b\\emdash c\\bullet\\par}");
  TParagraph& p = d.par();
  std::u16string shown;
  for (std::int32_t i = 0; i < p.CharCount(); ++i) {
    if (p.CharItem(i) != kObjectChar) continue;
    auto* obj = dynamic_cast<TVoTextObjEx*>(p.GetObjectRef(i));
    ASSERT_NE(obj, nullptr);
    shown += VoFieldText(*obj, p, TVoFieldContext{});
  }
  EXPECT_EQ(shown, u"\u2013\u2014\u2022");
}

// The number mark that starts a footnote's text is a SYMBOL object with source "FOOTNR": it shows
// the footnote's number there, like a FOOTNR field.
TEST(FieldText, FootnoteMarkShowsTheNumberInItsFootnote) {
  LoadedDoc d("{\\rtf1\\ansi a\\par}");
  TVoTextObjEx mark(TVoTextObjType::voobjTextObject);
  mark.SetName(u"SYMBOL");
  mark.SetSource(u"FOOTNR");
  mark.SetCParam(3);
  TVoFieldContext ctx;
  ctx.InFootnoteBlock = true;
  EXPECT_EQ(VoFieldText(mark, d.par(), ctx), u"3");
  ctx.InFootnoteBlock = false;
  EXPECT_EQ(VoFieldText(mark, d.par(), ctx), u"*");
}

}  // namespace
}  // namespace folion::wp::linestest
