/*
 * Tests TVoCharAttrStack, which follows pairs of opening and closing text objects and exposes the
 * combined character attributes of the styles currently open. The fixture keeps styles keyed by a
 * name and class pair and gives the stack a lookup into that map. of() merges styles in order to
 * build the expected value, and dumpCa turns both sides into comparable text. The last test checks
 * how paired merge-field and protection objects set and clear bits in a special-text flag word.
 */
#include "TextObjFixture.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/CharacterAttr.h"
#include "wp/model/attributes/TextStyle.h"
#include "wp/model/textobjects/CharAttrStack.h"

#include <map>

namespace folion::wp::test {
namespace {

using T = TVoTextObjType;

// "code=value" for each defined code.
std::string dumpCa(const TVoCharAttr& ca) {
  std::string out;
  // Only codes 1 to 16 are printed, so differences in higher codes would not show up in these
  // comparisons.
  for (int c = 1; c <= 16; ++c)
    if (ca.Has(c)) out += std::to_string(c) + "=" + std::to_string(ca.Get(c)) + " ";
  return out;
}

class CharAttrStackTest : public TextObjTest {
protected:
  CharAttrStackTest() {
    // The expectations below show which key each object resolves to. The SPAN object named red
    // uses ("red", "SPAN"), and the hyperlink named nav uses ("A", "nav").
    add(u"red", u"SPAN", voat::CharColor, 5);
    add(u"A", u"nav", voat::CharStyleON, 1);
    add(u"big", u"", voat::CharFontSize, 40);
  }
  void add(std::u16string name, std::u16string cls, int code, int value) {
    auto s = std::make_unique<TVoTextStyle>(props);
    s->ASet(code, value);
    styles[{name, cls}] = std::move(s);
  }
  // Unknown keys give nullptr. The lambda captures this, so a stack must not outlive the fixture.
  TVoCharAttrStack stack(TVoCharAttrStack::TOptions opt = {}) {
    return TVoCharAttrStack(
        [this](std::u16string_view n, std::u16string_view c) -> TVoTextStyle* {
          auto it = styles.find({std::u16string(n), std::u16string(c)});
          return it == styles.end() ? nullptr : it->second.get();
        },
        opt);
  }
  TVoCharAttr of(std::initializer_list<const TVoTextStyle*> list) {
    TVoCharAttr ca;
    // Merges the listed styles' character properties into one attribute set, in list order, the
    // same order in which the stack opens them.
    for (const TVoTextStyle* s : list) s->AGetCharProps(ca, true, true);
    return ca;
  }
  const TVoTextStyle* style(const std::u16string& n, const std::u16string& c) { return styles[{n, c}].get(); }

  std::map<std::pair<std::u16string, std::u16string>, std::unique_ptr<TVoTextStyle>> styles;
};

TEST_F(CharAttrStackTest, NestedPairsPushAndPopByTag) {
  TParagraph* p = par();
  TVoTextObjEx* span = put(p, T::voobjSPANStyle, kObjectOpenChar, u"", 1);
  span->SetStyleName(u"red");
  TVoTextObjEx* link = put(p, T::voobjHyperlink, kObjectOpenChar, u"", 2);
  link->SetStyleName(u"nav");
  // The link also carries a style of its own. It adds a font size on top of the named styles.
  link->MakeStyle(true)->ASet(voat::CharFontSize, 24);
  // Unlike spanEnd, this closing SPAN carries 9 instead of the opening span's 1.
  TVoTextObjEx* stray = put(p, T::voobjSPANStyle, kObjectCloseChar, u"", 9);
  TVoTextObjEx* linkEnd = put(p, T::voobjHyperlink, kObjectCloseChar, u"", 2);
  TVoTextObjEx* spanEnd = put(p, T::voobjSPANStyle, kObjectCloseChar, u"", 1);

  TVoCharAttrStack s = stack();
  EXPECT_FALSE(s.Used());
  EXPECT_TRUE(s.Handle(span));
  EXPECT_EQ(dumpCa(s.Current()), dumpCa(of({style(u"red", u"SPAN")})));
  EXPECT_TRUE(s.Handle(link));
  EXPECT_EQ(dumpCa(s.Current()), dumpCa(of({style(u"red", u"SPAN"), style(u"A", u"nav"), link->Style()})));
  EXPECT_EQ(s.Count(), 2);
  EXPECT_FALSE(of({style(u"red", u"SPAN")}).IsEmpty());
  // Confirms that the link's own style changes the result, so the earlier match needs all three
  // styles.
  EXPECT_NE(dumpCa(s.Current()), dumpCa(of({style(u"red", u"SPAN"), style(u"A", u"nav")})));
  EXPECT_FALSE(s.Handle(stray));  // another tag: the stack stays
  EXPECT_EQ(s.Count(), 2);
  EXPECT_TRUE(s.Handle(linkEnd));
  EXPECT_EQ(dumpCa(s.Current()), dumpCa(of({style(u"red", u"SPAN")})));
  EXPECT_TRUE(s.Handle(spanEnd));
  EXPECT_TRUE(s.Current().IsEmpty());
  // With every pair closed, Pop on the empty stack fails and a null object is ignored.
  EXPECT_FALSE(s.Pop());
  EXPECT_FALSE(s.Handle(nullptr));

  // With the first option set, the stack ignores SPAN objects and stays unused.
  TVoCharAttrStack off = stack({true, false});
  EXPECT_FALSE(off.Handle(span));
  EXPECT_FALSE(off.Used());
}

TEST_F(CharAttrStackTest, CodeObjectsUseTheStyleOfTheirName) {
  TParagraph* p = par();
  TVoTextObjEx* code = put(p, T::voobjCode, kObjectOpenChar, u"big", 3);
  TVoCharAttrStack plain = stack();
  EXPECT_FALSE(plain.Handle(code));
  // A code object is handled only with the second option set. Its name "big" is then looked up
  // with an empty class.
  TVoCharAttrStack checking = stack({false, true});
  EXPECT_TRUE(checking.Handle(code));
  EXPECT_EQ(dumpCa(checking.Current()), dumpCa(of({style(u"big", u"")})));
}

TEST(TextObjSpecialText, PairsSetAndClearTheirKind) {
  using K = TVoSpecialCharacterAttrKind;
  // Each special-text kind occupies one bit of the flag word.
  auto bit = [](K k) { return 1u << static_cast<unsigned>(k); };
  TVoTextObjEx toc(T::voobjMergeField), toc2(T::voobjMergeField), prot(T::voobjTextProtection);
  toc.SetName(u"x_TOC_1");
  toc.SetMode(modeMask(voobjUsedPairwise) | modeMask(voobjIsOpening));
  toc2.SetMode(modeMask(voobjUsedPairwise) | modeMask(voobjIsClosing));
  toc2.SetName(u"x_TOC_1");
  prot.SetModeBit(voobjIsOpening, true);
  std::uint32_t f = toc.UpdateSpecialTextFlags(0, true, true);
  EXPECT_EQ(f, bit(K::voTableOfContents));
  f = prot.UpdateSpecialTextFlags(f, true, true);
  EXPECT_EQ(f, bit(K::voTableOfContents) | bit(K::voProtectedText));
  // With the third argument false, the closing TOC object leaves the flags as they are. With true,
  // it clears only the TOC bit.
  EXPECT_EQ(toc2.UpdateSpecialTextFlags(f, true, false), f);
  EXPECT_EQ(toc2.UpdateSpecialTextFlags(f, true, true), bit(K::voProtectedText));
  // With the second argument false, the opening TOC object adds nothing to an empty word.
  EXPECT_EQ(toc.UpdateSpecialTextFlags(0, false, true), 0u);
}

}  // namespace
}  // namespace folion::wp::test
