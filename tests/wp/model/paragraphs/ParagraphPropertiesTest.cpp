// Paragraph setters that ask for layout, protection, class name and custom parameters, and the
// character helpers that hand out attribute sets and keep whole attribute words.

#include "ParagraphFixture.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/CharAttrInterfaces.h"

namespace folion::wp::test {
namespace {

TEST_F(ParagraphTest, SettersAskForLayout) {
  struct Case {
    const char* name;
    std::function<void(TParagraph&)> set;
    bool mustInit;
  };
  const Case cases[] = {
      {"paragraph code", [](TParagraph& p) { p.SetProperty(voat::IndentLeft, 360); }, false},
      {"character code", [](TParagraph& p) { p.SetProperty(voat::CharFontSize, 1200); }, true},
      {"colour", [](TParagraph& p) { p.SetColorProperty(voat::BGColor, 0x0000FF); }, false},
      {"text", [](TParagraph& p) { p.SetStringProperty(voat::ParCaption, u"Intro"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* p = par(u"x");
    // Both flags are cleared first, so the checks below see only what this one setter turned on.
    p->prop.exclude(paprMustInit);
    p->prop.exclude(paprMustReformat);
    // Every setter must set paprMustReformat, but only the character-code case is expected to set
    // paprMustInit as well.
    c.set(*p);
    EXPECT_TRUE(p->prop.has(paprMustReformat));
    EXPECT_EQ(p->prop.has(paprMustInit), c.mustInit);
  }
  // Each case appended its own paragraph through par, in case order: the first holds the indent,
  // the third the colour and the last the caption.
  TParagraph* p = block.FirstPar();
  EXPECT_EQ(p->AGetDef(voat::IndentLeft, 0), 360);
  EXPECT_EQ(p->NextPar()->NextPar()->AGetColor(voat::BGColor), 0x0000FFu);
  EXPECT_EQ(p->LastSibling()->AGetStringPropW(voat::ParCaption), u"Intro");
}

TEST_F(ParagraphTest, ProtectionComesFromTheParagraphOrItsCell) {
  TParagraph* t = TParagraph::CreateTable(par(u"p"));
  TParagraph* cell = t->AppendNewRow(true)->AppendNewCell(true);
  TParagraph* inner = cell->AppendNewPar(true);
  EXPECT_FALSE(inner->IsParProtected());
  cell->SetParProtected(true);
  EXPECT_TRUE(cell->ParProtected());
  // IsParProtected also reports the enclosing cell's flag, while ParProtected reads only the
  // paragraph's own flag, which stays false for inner.
  EXPECT_TRUE(inner->IsParProtected());
  EXPECT_FALSE(inner->ParProtected());
  // Clearing the cell's flag removes the protection inner inherited from it.
  cell->SetParProtected(false);
  EXPECT_FALSE(inner->IsParProtected());
}

TEST_F(ParagraphTest, ClassNameAndCustomParametersTravelWithCopies) {
  TParagraph* p = par(u"x");
  EXPECT_EQ(p->AClass(), u"");
  // The parameter list does not exist until CustomParameters() is first called.
  EXPECT_EQ(p->CustomParametersIfAny(), nullptr);
  p->SetAClass(u"note");
  p->CustomParameters().SetValue(u"Key", u"1");
  p->CustomParameters().SetValue(u"other", u"2");
  p->CustomParameters().SetValue(u"KEY", u"3");  // names compare without case
  // The "KEY" write replaced the value of "Key" but kept the first spelling and the entry's place
  // in the order.
  EXPECT_EQ(p->CustomParameters().Lines(), (std::vector<std::u16string>{u"Key=3", u"other=2"}));
  // An empty value removes the entry, so the count drops from 2 to 1.
  p->CustomParameters().SetValue(u"other", u"");
  EXPECT_EQ(p->CustomParameters().Count(), 1);

  std::unique_ptr<TParagraph> copy = p->CreateCopy();
  EXPECT_EQ(copy->AClass(), u"note");
  ASSERT_NE(copy->CustomParametersIfAny(), nullptr);
  // The lookup "key" finds the entry stored as "Key", so the case-insensitive match survives the
  // copy.
  EXPECT_EQ(copy->CustomParameters().Value(u"key"), u"3");
  copy->CustomParameters().SetValue(u"key", u"4");
  EXPECT_EQ(p->CustomParameters().Value(u"key"), u"3");  // an own list, not shared

  TVoRTFProps other;
  other.Init();
  // A string is registered in this separate property set first, so its string numbering need not
  // match props; Assign must still give the class text "note".
  other.AStringToNumber(u"something first");
  TParagraph foreign(other);
  foreign.Assign(*p, false);
  EXPECT_EQ(foreign.AClass(), u"note");
}

TEST_F(ParagraphTest, CharAttrIndexForTyping) {
  TVoCharAttr prot;
  prot.Set(voat::CharStyleMask, 1u << afsProtected);
  prot.Set(voat::CharStyleON, 1u << afsProtected);
  const std::uint32_t P = props.Attributes().GetIndex(prot);
  TParagraph* p = par(u"", 0);
  // With no characters, every position returns the loaded attribute 9, whatever the position asked
  // for.
  p->SetLoadedCharAttr(9);
  EXPECT_EQ(p->GetCharAttrIndexAt(3), 9u);  // empty: the loaded set
  p->Insert(0, u"ab", 1);
  p->Insert(2, u" ", 2);
  p->Insert(3, u"c", 3);
  // The text is now "ab cde" with attributes a/1 b/1 ' '/2 c/3 d/P e/4; positions run from 0 to 6.
  p->Insert(4, u"d", P);
  p->Insert(5, u"e", 4);
  struct Case {
    std::int32_t pos;
    bool protection, beforeSpace;
    std::uint32_t expected;
  };
  // Normally the character before pos gives the attribute (pos 3 gives the space's 2). At pos 0
  // there is none, so a/1 is used. With beforeSpace, a preceding space gives way to the next
  // character (pos 3 gives c/3). With protection, a protected predecessor gives way too (pos 5
  // skips d/P and gives e/4). Positions -5 and 99 are clamped to 0 and 6.
  const Case cases[] = {
      {0, false, false, 1}, {2, false, false, 1},  {3, false, false, 2}, {3, false, true, 3},
      {5, false, false, P}, {5, true, false, 4},   {4, true, false, 3},  {6, false, false, 4},
      {-5, false, false, 1}, {99, false, false, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(p->GetCharAttrIndexAt(c.pos, c.protection, c.beforeSpace), c.expected)
        << c.pos << " " << c.protection << c.beforeSpace;

  TVoCharAttr ca;
  ASSERT_TRUE(p->GetCharAttrAt(5, ca, false, false));
  EXPECT_TRUE(ca.Has(voat::CharStyleON));
  // With protection on, the set comes from e rather than the protected d, so the protected bit is
  // absent.
  p->GetCharAttrAt(5, ca, true, false);  // the free neighbour's set
  EXPECT_FALSE(ca.Get(voat::CharStyleON) & (1u << afsProtected));
  // Position 4 holds d, which was inserted with P, so the interface reports P and its style value.
  std::unique_ptr<TVoStoredCharAttrInterface> intf = p->GetCharAttrInterface(4);
  EXPECT_EQ(intf->GetCharAttr(), P);
  int v = 0;
  EXPECT_TRUE(intf->GetIntValue(voat::CharStyleON, v));
}

TEST_F(ParagraphTest, InsertExKeepsTheFlagByte) {
  TParagraph* p = par(u"ab", 1);
  // The flag bits above the attribute index are kept in the stored word; dump prints them after
  // "+f".
  p->InsertEx(1, u"xy", 3 | kCharFlagWebLink);
  p->InsertEx(0, u"z", 5);
  EXPECT_EQ(dump(*p), "z/5 a/1 x/3+f40 y/3+f40 b/1");
}

TEST_F(ParagraphTest, CopyCharAndClear) {
  TParagraph* src = par(u"hello", 1);
  src->Insert(2, std::make_unique<CountedObj>(u"o"), 2);
  TParagraph* dest = par(u"old text", 7);
  // Count 3 from index 1 takes e, the object inserted at 2 and the first l. dest's old text is
  // replaced and src stays unchanged.
  src->CopyCharAndClear(1, 3, *dest);
  EXPECT_EQ(dump(*dest), "e/1 @o/2 l/1");
  EXPECT_EQ(dump(*src), "h/1 e/1 @o/2 l/1 l/1 o/1");
  EXPECT_NE(dest->GetObjectRef(1), src->GetObjectRef(2));  // a copy
  // Copying a range onto its own paragraph leaves only that range.
  src->CopyCharAndClear(1, 3, *src);
  EXPECT_EQ(dump(*src), "e/1 @o/2 l/1");
  // Position 99 lies past dest's end; the result is src's text placed after dest's, "el" twice.
  src->CopyText(*dest, 99);
  EXPECT_EQ(narrow(dest->Text()), "elel");
}

}  // namespace
}  // namespace folion::wp::test
