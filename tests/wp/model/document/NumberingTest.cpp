// Numbering through the document: its format options reach the numbering collection.

#include "DocumentFixture.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/styles/NumberStyleCollection.h"

#include <string>

namespace folion::wp::test {
namespace {

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST_F(DocumentTest, NumberingOptionsFollowTheFormatOptions) {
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
  p->ASet(voat::NumberStyle, 3);  // the default decimal list
  p->ASet(voat::NumberMode, vonm::LowerLetter);

  int level = -1;
  bool skip = true;
  TVoTextStyle* byList = doc.GetNumberStyleEx(*p, level, skip);
  ASSERT_NE(byList, nullptr);
  EXPECT_NE(byList, p);
  doc.RenumberText(body);
  TVoTextStyle* ns = nullptr;
  EXPECT_EQ(Narrow(doc.GetNumberText(*p, ns, false)), "1.");

  doc.FFormatOptionsEx.include(TVoFormatOptionEx::vofNumberingControlledByStyles);
  EXPECT_EQ(doc.GetNumberStyleEx(*p, level, skip), p);  // the paragraph's own mode rules
  body.RenumberText();
  EXPECT_EQ(Narrow(doc.GetNumberText(*p, ns, false)), "a");
}

}  // namespace
}  // namespace folion::wp::test
