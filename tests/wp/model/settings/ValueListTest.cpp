/*
 * Tests a name=value list whose names ignore case. Adding a known name replaces its value in
 * place, an empty value deletes the entry, and merging lets the argument's values win. The
 * semicolon and CSS text forms both parse and print the same entries.
 */
#include "wp/model/settings/ValueList.h"

#include <gtest/gtest.h>

namespace folion::wp {
namespace {

TEST(ValueList, AddValueReplacesAppendsAndDeletes) {
  TVoValueList l;
  l.AddValue(u"Color", u"red");
  l.AddValue(u"Size", u"12");
  l.AddValue(u"COLOR", u"blue");  // names ignore case: replaced in place
  EXPECT_EQ(l.SemiColonText(), u"Color=blue;Size=12");
  l.AddValue(u"size", u"");
  EXPECT_EQ(l.SemiColonText(), u"Color=blue");
  l.AddValue(u"", u"x");  // no name: nothing
  EXPECT_EQ(l.Count(), 1);

  EXPECT_EQ(l.GetValue(u"color"), u"blue");
  EXPECT_EQ(l.GetValue(u"missing", u"dflt"), u"dflt");
  std::u16string v;
  EXPECT_TRUE(l.Matching(0, u"COLOR", v));
  EXPECT_EQ(v, u"blue");
  EXPECT_FALSE(l.Matching(0, u"Size", v));
  // Index 5 is past the only remaining entry, so there is nothing to match.
  EXPECT_FALSE(l.Matching(5, u"Color", v));
  EXPECT_TRUE(l.RemoveValue(u"Color"));
  EXPECT_FALSE(l.RemoveValue(u"Color"));
  EXPECT_TRUE(l.IsEmpty());
}

TEST(ValueList, MergeLetsTheSourceWin) {
  TVoValueList a, b;
  a.SetSemiColonText(u"x=1;y=2");
  b.SetSemiColonText(u"Y=3;z=4");
  a.Merge(b);
  // Merging a list into itself leaves it unchanged, as the expected text below shows.
  a.Merge(a);
  EXPECT_EQ(a.SemiColonText(), u"x=1;y=3;z=4");
  a.Empty();
  EXPECT_EQ(a.Count(), 0);
}

TEST(ValueList, TextFormsRoundTrip) {
  struct Case {
    std::u16string_view in, semicolon, css;
  };
  // The second case drops blanks around names and values, empty entries, entries without '=', an
  // entry without a name and the empty value of c.
  const Case cases[] = {
      {u"a=1;b=two words", u"a=1;b=two words", u"a:1;b:two words"},
      {u" a = 1 ;; noequals; =orphan;c=", u"a=1", u"a:1"},
      {u"url=http://x?a=b;k=\u00fc", u"url=http://x?a=b;k=\u00fc", u"url:http://x?a=b;k:\u00fc"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    TVoValueList l;
    l.SetSemiColonText(c.in);
    EXPECT_EQ(l.SemiColonText(), c.semicolon);
    EXPECT_EQ(l.CSSText(), c.css);
    TVoValueList css;
    // Parsing the CSS form back must give a list equal to the one parsed from the semicolon form.
    css.SetCSSText(l.CSSText());
    EXPECT_EQ(css, l);
  }
}

}  // namespace
}  // namespace folion::wp
