/*
 * Tests the paragraph style collection. It covers splitting a style name into a lower-case key and
 * a class, lookups by name, class and user mask, the list of missed names and change broadcasts.
 * It also covers base-style links and cycle checks, copying styles between collections, clearing
 * with locks, ids and the list shown to users.
 */
#include "StyleFixture.h"

namespace folion::wp::test {
namespace {

using StyleCollection = StyleTest;

TEST_F(StyleCollection, NameKeys) {
  struct Case {
    const char16_t* name;
    const char16_t* key;
    const char16_t* cls;
  } cases[] = {
      {u"Heading", u"heading", u""},       {u"heading 1", u"heading", u"1"},
      {u".intro", u"intro", u""},          {u".", u".", u""},
      {u"Body Text", u"body", u"TEXT"},    {u"\u00DCberschrift 1", u"\u00FCberschrift", u"1"},
  };
  // The key is the lower-cased first word and the class is the rest, so "heading 1" gives heading
  // and 1 and "Body Text" gives body and TEXT. A leading dot is dropped unless nothing follows it.
  for (const Case& c : cases) {
    TVoRTFStyleElement* e = styles.Add(c.name);
    EXPECT_EQ(e->FLowercaseName, c.key) << narrow(c.name);
    EXPECT_EQ(e->FLowercaseNameLen, static_cast<int>(std::u16string_view(c.key).size()));
    EXPECT_EQ(e->FCSSClassName, c.cls) << narrow(c.name);
  }
  // NameNoSpace turns blanks into underscores, and style ids start at 101.
  EXPECT_EQ(styles.GetStyle(u"BODY TEXT")->NameNoSpace(), u"Body_Text");
  EXPECT_EQ(styles.Items(0)->FStyleID, 101);
}

TEST_F(StyleCollection, FindStyleByNameAndClass) {
  TVoRTFStyleElement* headingIntro = styles.Add(u"heading.intro");
  TVoRTFStyleElement* introHeading = styles.Add(u"intro.heading");
  TVoRTFStyleElement* spaced = styles.Add(u"heading INTRO");
  TVoRTFStyleElement* plain = styles.Add(u"Heading");
  // Each deletion falls through to the next candidate: introHeading, then headingIntro, then
  // spaced, then plain.
  EXPECT_EQ(styles.FindStyle(u"Heading", u"intro"), introHeading);
  EXPECT_EQ(styles.FindStyle(u"Heading", u"INTRO"), introHeading);
  styles.DeleteItem(introHeading);
  EXPECT_EQ(styles.FindStyle(u"Heading", u"intro"), headingIntro);
  styles.DeleteItem(headingIntro);
  EXPECT_EQ(styles.FindStyle(u"Heading", u"INTRO"), spaced);
  EXPECT_EQ(styles.FindStyle(u"Heading", u"intro"), plain);  // the class must match exactly
  EXPECT_EQ(styles.FindStyle(u"heading intro"), spaced);  // a blank: the full name, any case
  EXPECT_EQ(styles.FindStyle(u"HEADING"), plain);
  EXPECT_EQ(styles.FindStyle(u""), nullptr);
  // After the failed lookup CurrID reads 0, and the next successful lookup sets it to the found
  // style's id.
  EXPECT_EQ(styles.CurrID(), 0);
  styles.FindStyle(u"heading");
  EXPECT_EQ(styles.CurrID(), plain->FStyleID);
}

TEST_F(StyleCollection, UsedByMaskFilters) {
  TVoRTFStyleElement* e = styles.Add(u"Quote", 0x2);
  // The mask is matched by bits: 0x1 shares none with the style's 0x2, while 0x6 does.
  EXPECT_EQ(styles.FindStyle(u"Quote", u"", 0x1), nullptr);
  EXPECT_EQ(styles.FindStyle(u"Quote", u"", 0x6), e);
  EXPECT_EQ(styles.Add(u"Quote", 0x1), e);  // an existing style keeps its users
  EXPECT_EQ(e->FUsedBy, 0x2u);
}

TEST_F(StyleCollection, MissListAnswersRepeatedMissesUntilAnAdd) {
  // With optimized search a miss is stored as the name plus '&' and answers later misses. An Add
  // clears the list, and so does turning the option off.
  styles.SetOptimizedSearch(true);
  EXPECT_EQ(styles.FindStyle(u"Missing"), nullptr);
  ASSERT_EQ(styles.NotAvailableStyles().size(), 1u);
  EXPECT_EQ(styles.NotAvailableStyles()[0], u"Missing&");
  EXPECT_EQ(styles.FindStyle(u"Missing"), nullptr);
  EXPECT_EQ(styles.NotAvailableStyles().size(), 1u);
  TVoRTFStyleElement* e = styles.Add(u"Missing");
  EXPECT_TRUE(styles.NotAvailableStyles().empty());
  EXPECT_EQ(styles.FindStyle(u"Missing"), e);
  styles.FindStyle(u"Other");
  styles.SetOptimizedSearch(false);
  EXPECT_TRUE(styles.NotAvailableStyles().empty());
}

TEST_F(StyleCollection, AddBroadcastsOnlyOnCreation) {
  styles.Add(u"Normal");
  styles.Add(u"normal");
  // Only the first Add creates a style and broadcasts; the second name differs only by case.
  EXPECT_EQ(doc.broadcasts, std::vector<int>{voMsgStyleListChanged});
  // AddStyle creates the style without broadcasting and selects it.
  styles.AddStyle(u"Quiet");
  EXPECT_EQ(doc.broadcasts.size(), 1u);
  EXPECT_EQ(styles.SelectedStyle()->FFullName, u"Quiet");
}

TEST_F(StyleCollection, BaseStylesRefuseCyclesAndUnknownNumbers) {
  TVoRTFStyleElement* a = styles.Add(u"A");
  TVoRTFStyleElement* b = styles.Add(u"B");
  TVoRTFStyleElement* c = styles.Add(u"C");
  // A is the base of B and B the base of C, so any link back to A would close a cycle.
  styles.SetBaseStyle(b->TextStyle(), a->FStyleID);
  styles.SetBaseStyle(c->TextStyle(), b->FStyleID);
  EXPECT_EQ(c->TextStyle().FStyle, b->FStyleID);
  styles.SetBaseStyle(a->TextStyle(), a->FStyleID);  // itself
  EXPECT_EQ(a->TextStyle().FStyle, 0);
  styles.SetBaseStyle(a->TextStyle(), b->FStyleID);  // direct
  EXPECT_EQ(a->TextStyle().FStyle, 0);
  styles.SetBaseStyle(a->TextStyle(), c->FStyleID);  // indirect
  EXPECT_EQ(a->TextStyle().FStyle, 0);
  // An unknown id is refused too, leaving 0.
  styles.SetBaseStyle(a->TextStyle(), 999);
  EXPECT_EQ(a->TextStyle().FStyle, 0);
  EXPECT_EQ(styles.CheckStyleIntegrity(nullptr, 999), TWCheckStyleIntegrityResult::voStyleUnknown);
  EXPECT_EQ(styles.CheckStyleIntegrity(&c->TextStyle(), c->FStyleID),
            TWCheckStyleIntegrityResult::voStyleCircularReference);
}

TEST_F(StyleCollection, BaseStyleNameUsesTheParagraphsClass) {
  TVoRTFStyleElement* p = styles.Add(u"p.Body");
  TVoRTFStyleElement* plain = styles.Add(u"Cellish");
  TParagraph* par = block.Add();
  // Given "Body", a paragraph finds the style "p.Body" and is marked paprMustInit.
  styles.SetBaseStyleName(*par, u"Body");
  EXPECT_EQ(par->FStyle, p->FStyleID);
  EXPECT_TRUE(par->prop.has(paprMustInit));
  // An unknown name clears the base link to 0.
  styles.SetBaseStyleName(plain->TextStyle(), u"Nothing");
  EXPECT_EQ(plain->TextStyle().FStyle, 0);
}

TEST_F(StyleCollection, AddCopyBringsTheBaseChainAndTheDefault) {
  TVoRTFProps otherProps;
  TVoRTFStyleCollection other(otherProps);
  otherProps.SetParStyles(&other);
  TVoRTFStyleElement* base = other.Add(u"Base");
  base->TextStyle().ASet(voat::IndentLeft, 100);
  TVoRTFStyleElement* derived = other.Add(u"Derived");
  other.SetBaseStyle(derived->TextStyle(), base->FStyleID);
  derived->SetIsDefault(true);
  styles.Add(u"Filler");
  // Copying Derived also brings its base with IndentLeft 100, relinks the base to the new id, and
  // makes the copy the default.
  int nr = styles.AddCopy(derived);
  TVoRTFStyleElement* copy = styles.GetStyle(nr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FFullName, u"Derived");
  EXPECT_EQ(styles.GetStyleName(copy->TextStyle().FStyle), u"Base");
  EXPECT_EQ(styles.GetStyle(u"Base")->TextStyle().AGetDef(voat::IndentLeft, 0), 100);
  EXPECT_EQ(styles.DefaultID(), nr);
  // Copying a style already in this collection returns its own id, and null returns 0.
  EXPECT_EQ(styles.AddCopy(copy), nr);
  EXPECT_EQ(styles.AddCopy(nullptr), 0);
  otherProps.SetParStyles(nullptr);
}

TEST_F(StyleCollection, AssignCopiesAndRelinksBaseStylesByName) {
  TVoRTFStyleElement* a = styles.Add(u"A");
  TVoRTFStyleElement* b = styles.Add(u"B");
  styles.SetBaseStyle(b->TextStyle(), a->FStyleID);
  b->SetNextStyleName(u"A");
  b->TextStyle().ASet(voat::IndentLeft, 5);
  TVoRTFStyleCollection copy(props);
  copy.Add(u"Old");
  copy.Assign(styles);
  ASSERT_EQ(copy.Count(), 2);
  // B's base is relinked to the copy's A by name, not by the old id.
  EXPECT_EQ(copy.GetStyle(u"B")->TextStyle().FStyle, copy.GetStyle(u"A")->FStyleID);
  EXPECT_EQ(copy.GetStyle(u"B")->NextStyleName(), u"A");
  EXPECT_EQ(copy.GetStyle(u"B")->TextStyle().AGetDef(voat::IndentLeft, 0), 5);
  // Assigning a collection to itself keeps both styles.
  copy.Assign(copy);
  EXPECT_EQ(copy.Count(), 2);

  // Locked against clearing: only styles of equal name change, none is added.
  TVoRTFStyleCollection locked(props);
  TVoRTFStyleElement* la = locked.Add(u"a");
  locked.FLockMode.include(TVoRTFStyleCollectionLockMode::voNeverClearStyles);
  locked.Assign(styles);
  EXPECT_EQ(locked.Count(), 1);
  // The name match ignores case, and "a" takes the source's spelling "A".
  EXPECT_EQ(la->FFullName, u"A");
}

TEST_F(StyleCollection, ClearStylesKeepsLockedAndFiresAlways) {
  int fired = 0;
  styles.FOnClearedStyles = [&](TVoRTFStyleCollection&) { ++fired; };
  TVoRTFStyleElement* keep = styles.Add(u"Keep");
  keep->FLock.include(TVoRTFStyleElementLock::voClearDoesNotDelete);
  TVoRTFStyleElement* def = styles.Add(u"Default");
  def->SetIsDefault(true);
  styles.Add(u"Other", 0x4);
  // ClearStyles(0x1) keeps the locked style and Other, whose mask is 0x4; the default style is
  // removed, so DefaultID becomes -1.
  styles.ClearStyles(0x1);
  EXPECT_EQ(styles.Count(), 2);  // "Other" is used by another loader
  EXPECT_EQ(styles.DefaultID(), -1);
  styles.ClearStyles(0x1);
  // The callback fires on every ClearStyles call, even when nothing more is removed.
  EXPECT_EQ(fired, 2);
  // Clear also removes locked styles, and ids start again at 101.
  styles.Clear();
  EXPECT_EQ(styles.Count(), 0);
  EXPECT_EQ(styles.Add(u"New")->FStyleID, 101);
}

TEST_F(StyleCollection, TextStyleCacheSurvivesDeletions) {
  // Creates S0 to S4 with ids 101 to 105.
  for (int i = 0; i < 5; ++i) styles.Add(u"S" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  TVoTextStyle* last = styles.GetTextStyle(105);
  ASSERT_NE(last, nullptr);
  // Deleting 105 must drop it from the cache, and deleting 101 must not shift ids, so 104 still
  // names S3.
  styles.DeleteItem(styles.GetStyle(105));
  EXPECT_EQ(styles.GetTextStyle(105), nullptr);
  styles.DeleteItem(styles.GetStyle(101));
  EXPECT_EQ(styles.GetStyleName(104), u"S3");
}

TEST_F(StyleCollection, StringListStartsWithTheFixedEntries) {
  styles.Add(u"Zeta");
  styles.Add(u"alpha");
  std::vector<std::u16string> list;
  // With true, three fixed entries come before the two styles, making five.
  EXPECT_EQ(styles.GetStringList(list, true, u""), 0);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0], u"<default>");
  EXPECT_EQ(list[2], u"<New Style...>");
  EXPECT_EQ(styles.GetStringList(list, false, u"ZETA"), 0);
  // A name that is not in the collection returns -1.
  EXPECT_EQ(styles.GetStringList(list, false, u"none"), -1);
}

}  // namespace
}  // namespace folion::wp::test
