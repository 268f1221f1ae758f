/*
 * Tests the attribute string of text objects. AGetVoSS writes "Key:value;" pairs for the fields
 * that are set, and ASetVoSS reads them back into an object. The cases fix the exact text and
 * which object kinds write size and wrap. They also cover bracket and quote handling in values,
 * unknown and upper-case keys, runtime mode bits kept across a reading and malformed input.
 * Finally, they check a style carried between properties objects by font name and the 8-bit code
 * page path.
 */
#include "TextObjFixture.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/AttrSwitches.h"
#include "wp/model/attributes/TextStyle.h"
#include "platform/core/ScopeGuard.h"
#include "platform/text/CodePage.h"

namespace folion::wp::test {
namespace {

using T = TVoTextObjType;

TEST(TextObjAttrString, OpeningBookmarkExactText) {
  TVoTextObjEx o(T::voobjBookmark);
  o.SetMode(modeMask(voobjUsedPairwise) | modeMask(voobjIsOpening));
  o.SetName(u"_Toc\"12\"");
  // Quote characters inside the name are dropped when written rather than escaped, so the name
  // reads _Toc12.
  EXPECT_EQ(o.AGetVoSS(false, true), "Type:3;Mode:3;Name:\"_Toc12\";");
}

TEST(TextObjAttrString, GeometryOnlyForKindsThatHaveIt) {
  struct Case {
    T type;
    std::u16string name;
    bool geometry;
  };
  // Only a text object named PAGE, images and custom objects write wrap and size. A text object
  // named UNICODEC does not, so the name decides for that kind.
  const Case cases[] = {
      {T::voobjMergeField, u"", false}, {T::voobjHyperlink, u"", false}, {T::voobjBookmark, u"", false},
      {T::voobjTextProtection, u"", false}, {T::voobjSPANStyle, u"", false}, {T::voobjTextObject, u"UNICODEC", false},
      {T::voobjTextObject, u"PAGE", true}, {T::voobjImage, u"", true}, {T::voobjCustom, u"", true},
  };
  for (const Case& c : cases) {
    TVoTextObjEx o(c.type);
    o.SetName(c.name);
    o.SetWidth(100);
    o.SetHeight(50);
    const std::string s = o.AGetVoSS(false, true);
    SCOPED_TRACE(s);
    EXPECT_EQ(s.find("Wrap:0;") != std::string::npos, c.geometry);
    EXPECT_EQ(s.find("Width:100;Height:50;") != std::string::npos, c.geometry);
  }
}

TEST(TextObjAttrString, TrickyValuesRoundTrip) {
  const std::u16string values[] = {
      u"[[x]]", u"[a", u"a]", u"]", u"[", u"x[[[y]]]z", u"http://h/q?a[0]=1;b=\"2\"", u"Grüße 😀", u"a;b:c",
  };
  for (const std::u16string& v : values) {
    TVoTextObjEx o(T::voobjImage);
    o.SetSource(v);
    o.SetParams(v);
    o.SetExtraProp(u"k 1", v);
    o.SetExtraProp(u"k2", u"a,b \"c\"");
    const std::string s = o.AGetVoSS(false, true);
    SCOPED_TRACE(s);
    // 9 is the length of "Source:[[". The value found between that opener and the next "]];" must
    // never contain "]]".
    const std::size_t srcStart = s.find("Source:[[") + 9;
    EXPECT_EQ(s.substr(srcStart, s.find("]];", srcStart) - srcStart).find("]]"), std::string::npos);
    TVoTextObjEx r;
    // Reading must restore every value exactly, and writing the read object must give the same
    // text again.
    r.ASetVoSS(s, true);
    EXPECT_EQ(r.Source(), v);
    EXPECT_EQ(r.Params(), v);
    EXPECT_EQ(r.GetExtraProp(u"k 1"), v);
    EXPECT_EQ(r.GetExtraProp(u"k2"), u"a,b \"c\"");
    EXPECT_EQ(r.AGetVoSS(false, true), s);
  }
}

TEST(TextObjAttrString, AllFieldsRoundTripAndUnknownKeysAreSkipped) {
  TVoTextObjEx o(T::voobjImage);
  o.SetMode(modeMask(voobjRelativeToParagraph) | modeMask(voobjCreateAutoName));
  o.SetFrame(frameMask(TVoTextObjFrame::voframe1pt));
  o.SetRenderMode(renderMask(TVoTextObjTextRenderMode::voTextRotate90));
  o.SetName(u"pic 1");
  o.SetObjClass(u"TVoOImage");
  o.SetStyleName(u"figure");
  o.SetIParam(-7);
  o.SetCParam(12);
  o.SetWidth(1440);
  o.SetHeight(720);
  o.SetRelXUntranslated(-30);
  o.SetRelYUntranslated(40);
  o.SetWrap(TTextObjWrap::vowrBoth);
  const std::string s = o.AGetVoSS(false, true);
  // The expected text fixes the key order: type, mode, render and frame, then the names, the
  // parameters, the size, the position and the wrap.
  EXPECT_EQ(s,
            "Type:12;Mode:2056;Render:2;Frame:2;Name:\"pic 1\";ObjClass:\"TVoOImage\";Class:\"figure\";"
            "IParam:-7;CParam:12;Width:1440;Height:720;RelX:-30;RelY:40;Wrap:4;");
  TVoTextObjEx r;
  // Unknown keys before and after the fields, including a bracketed value, are skipped without
  // touching the known fields.
  r.ASetVoSS("future:1;" + s + "Other:[[x]];", true);
  EXPECT_EQ(r.AGetVoSS(false, true), s);
  TVoTextObjEx k;
  // Keys match regardless of case, as TYPE, name and SOURCE show.
  k.ASetVoSS("TYPE:2;name:\"x\";SOURCE:[[u]];", true);
  EXPECT_EQ(k.ObjType(), T::voobjHyperlink);
  EXPECT_EQ(k.Name(), u"x");
  EXPECT_EQ(k.Source(), u"u");
  // Without class and style the style name stays out.
  EXPECT_EQ(o.AGetVoSS(true, true).find("Class:\"figure\""), std::string::npos);
}

TEST(TextObjAttrString, ReadingKeepsRuntimeBits) {
  TVoTextObjEx o(T::voobjImage);
  o.SetMode(modeMask(voobjIsSelected) | modeMask(voobjImageNotLoaded) | modeMask(voobjLockedPos));
  // The reading replaces the stored mode bits with 3, yet the selected and image-not-loaded bits
  // stay. The locked-position bit does not appear in the expected result.
  o.ASetVoSS("Type:12;Mode:3;", true);
  EXPECT_EQ(o.Mode(), modeMask(voobjIsSelected) | modeMask(voobjImageNotLoaded) | modeMask(voobjUsedPairwise) |
                          modeMask(voobjIsOpening));
}

TEST(TextObjAttrString, HostileTextIsReadWithoutHarm) {
  // Each text is malformed: an unclosed bracket or quote, an out-of-range type with a negative
  // mode, empty keys, a non-numeric width, type 255, or a bracketed value full of quotes and
  // commas. None may throw, and the type must stay at or below voobjCondition.
  const char* texts[] = {"Source:[[unterminated", "Name:\"open", "Type:999999999999;Mode:-1;", "::::;;;", "Width:abc;",
                         "Type:255;", "Extra:[[\"a,,\"\"]];"};
  for (const char* t : texts) {
    TVoTextObjEx o;
    EXPECT_NO_THROW(o.ASetVoSS(t, true)) << t;
    EXPECT_LE(static_cast<int>(o.ObjType()), static_cast<int>(T::voobjCondition));
  }
}

class TextObjStyleString : public TextObjTest {};

TEST_F(TextObjStyleString, StyleTravelsBetweenPropertiesObjects) {
  TParagraph* p = par(u"x");
  TVoTextObjEx* span = put(p, T::voobjSPANStyle, kObjectOpenChar, u"s");
  TVoTextStyle* st = span->MakeStyle(true);
  props.AddFontName(u"Arial");
  st->ASet(voat::CharFont, props.AddFontName(u"Courier New"));
  st->ASet(voat::CharFontSize, 28);
  const std::string s = span->AGetVoSS(false, true);
  ASSERT_NE(s.find("Courier New"), std::string::npos) << s;

  // Another properties object with a different font table.
  TVoRTFProps other;
  // This properties object has another default font and table, so the same font gets a different
  // number there.
  other.Init(u"Times New Roman");
  other.AddFontName(u"Verdana");
  FakeDocument doc2;
  FakeBlock block2(other, &doc2);
  TParagraph* q = block2.Add(u"y");
  auto fresh = std::make_unique<TVoTextObjEx>();
  // Read while unattached: the style is held until a holder can be made.
  fresh->ASetVoSS(s, true);
  // Before attachment, the held style still writes back identically.
  EXPECT_EQ(fresh->AGetVoSS(false, true), s);
  TVoTextObjEx* raw = fresh.get();
  q->AppendObject(std::move(fresh), 0, kObjectOpenChar);
  ASSERT_NE(raw->MakeStyle(false), nullptr);
  EXPECT_EQ(raw->AGetVoSS(false, true), s);
  // Once the object is attached, MakeStyle(false) builds the style in the paragraph's properties
  // object, not the one it came from.
  EXPECT_EQ(raw->Style()->FRTFProps, &other);
  // The font is found by name in the other table, not by number.
  EXPECT_EQ(other.GetFontName(raw->Style()->AGetDef(voat::CharFont, -1)), u"Courier New");
}

TEST(TextObjAttrString, EightBitTextInTheSystemCodePage) {
  // UTF-8 is off for this scope, and the system code page is 1252 until the guard restores the old
  // one when the test returns.
  ScopedVoUseUTF8 off(false);
  const int oldCp = platform::systemCodePage();
  platform::setSystemCodePage(1252);
  ScopeExit restore([&] { platform::setSystemCodePage(oldCp); });
  TVoTextObjEx o(T::voobjBookmark);
  o.SetName(u"Größe");
  const std::string s = o.AGetVoSS(false, false);
  TVoTextObjEx r;
  r.ASetVoSS(s, false);
  EXPECT_EQ(r.Name(), u"Größe");
  // With the last argument false, the name is written as single bytes in the system code page
  // rather than as UTF-8.
  EXPECT_EQ(s, "Type:3;Name:\"Gr\xF6\xDF" "e\";");
  EXPECT_NE(o.AGetVoSS(false, true), s);  // HandleUTF8 forces UTF-8
}

TEST(TextObjAttrString, MakeStyleNeedsAnAttachedObject) {
  TVoTextObjEx o;
  try {
    // Without a paragraph, MakeStyle(true) throws, while MakeStyle(false) just returns nullptr.
    o.MakeStyle(true);
    FAIL();
  } catch (const EVoError& e) {
    EXPECT_STREQ(e.what(), "Textobject must be attached to paragraph!");
  }
  EXPECT_EQ(o.MakeStyle(false), nullptr);
}

}  // namespace
}  // namespace folion::wp::test
