// Numbering through the document: its format options reach the numbering collection.

#include "DocumentFixture.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/styles/NumberStyleCollection.h"

#include <string>

namespace folion::wp::test {
namespace {

// Each UTF-16 unit is cut to a char, which is enough for the ASCII number texts compared here.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST_F(DocumentTest, NumberingOptionsFollowTheFormatOptions) {
  // By default all four numbering options are off; each is switched on by its own format-option
  // flag.
  TVoNumberingOptions o = doc.NumberingOptions();
  EXPECT_FALSE(o.NumberingControlledByStyles || o.DisableNumberPropsInStyles || o.AutoRestartSimpleNumbering ||
               o.SimpleNumberingPriorityOverOutlines);
  doc.FFormatOptionsEx.include(TVoFormatOptionEx::vofNumberingControlledByStyles);
  doc.FFormatOptionsEx.include(TVoFormatOptionEx::vofAutoRestartSimpleNumbering);
  doc.FFormatOptionsEx.include(TVoFormatOptionEx::vofSimpleNumberingPriorityOverOutlines);
  doc.FFormatOptionsEx3.include(TVoFormatOptionEx3::voDisableNumberPropsInStyles);
  o = doc.NumberingOptions();
  EXPECT_TRUE(o.NumberingControlledByStyles && o.DisableNumberPropsInStyles && o.AutoRestartSimpleNumbering &&
              o.SimpleNumberingPriorityOverOutlines);
}

TEST_F(DocumentTest, StyleControlledNumberingReachesTheCollection) {
  ASSERT_NE(doc.NumberStyles(), nullptr);
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* p = AddPar(body, u"item");
  // The paragraph gets a list style and also a numbering mode of its own, so the two can be told
  // apart in the numbering text.
  p->ASet(voat::NumberStyle, 3);  // the default decimal list
  p->ASet(voat::NumberMode, vonm::LowerLetter);

  int level = -1;
  bool skip = true;
  TVoTextStyle* byList = doc.GetNumberStyleEx(*p, level, skip);
  ASSERT_NE(byList, nullptr);
  // Without style-controlled numbering, the list style is returned in place of the paragraph, so
  // the list's decimal format gives "1.".
  EXPECT_NE(byList, p);
  doc.RenumberText(body);
  TVoTextStyle* ns = nullptr;
  EXPECT_EQ(Narrow(doc.GetNumberText(*p, ns, false)), "1.");

  doc.FFormatOptionsEx.include(TVoFormatOptionEx::vofNumberingControlledByStyles);
  // Once numbering is controlled by styles, the paragraph itself is the number style, so its
  // LowerLetter mode applies.
  EXPECT_EQ(doc.GetNumberStyleEx(*p, level, skip), p);  // the paragraph's own mode rules
  // The text is renumbered after the option changes and before the number text is read again.
  body.RenumberText();
  EXPECT_EQ(Narrow(doc.GetNumberText(*p, ns, false)), "a");
}

// The holder's own numbering calls go through the collection with its document's options.
TEST_F(DocumentTest, HolderNumberingUsesItsDocumentsOptions) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* p = AddPar(body, u"item");
  p->ASet(voat::NumberStyle, 3);
  p->ASet(voat::NumberMode, vonm::LowerLetter);
  int level = -1;
  // The paragraph's own GetNumberStyleEx reaches the same result through its document's options.
  TVoTextStyle* byList = p->GetNumberStyleEx(level);
  ASSERT_NE(byList, nullptr);
  EXPECT_NE(byList, p);

  doc.FFormatOptionsEx.include(TVoFormatOptionEx::vofNumberingControlledByStyles);
  EXPECT_EQ(p->GetNumberStyleEx(level), p);
  body.RenumberText();
  TVoTextStyle* ns = nullptr;
  EXPECT_EQ(Narrow(doc.GetNumberText(*p, ns, false)), "a");

  // A paragraph outside any document keeps the defaults.
  TParagraph loose(doc.RTFProps(), nullptr);
  loose.ASet(voat::NumberStyle, 3);
  loose.ASet(voat::NumberMode, vonm::LowerLetter);
  EXPECT_NE(loose.GetNumberStyleEx(level), &loose);
}

}  // namespace
}  // namespace folion::wp::test
