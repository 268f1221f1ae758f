// Clearing the document, transactions and sections.

#include "DocumentFixture.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/settings/ExtraDataCollection.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/StyleCollection.h"

namespace folion::wp::test {
namespace {

using K = TVoPagePropertyKind;
using R = TVoPagePropertyRange;

// Copies each UTF-16 code unit into one char, so only ASCII text reads correctly; it only labels
// SCOPED_TRACE output.
std::string Narrow16(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The body made by AddPar and the header block fetched with Get are the two blocks counted when
// the before-clear message arrives. Clear(true, true) must then send before-clear first and
// after-clear last, hand both blocks to the engine, and leave no body, no sections and an
// unmodified document.
TEST_F(DocumentTest, ClearNotifiesBeforeAndAfterAndResetsState) {
  AddPar(doc.SelectBody(), u"text");
  doc.Get(K::voIsHeader, R::voraOnAllPages);
  doc.AddSectionProps();
  doc.SetModified(true);
  std::vector<int> countsSeen;
  engine.onMsg = [&](int code, std::intptr_t) {
    if (code == voMsgBeforeClear || code == voMsgAfterClear) countsSeen.push_back(doc.Count());
  };
  // Setup messages are dropped so that front() and back() see only what Clear sends.
  engine.msgs.clear();
  doc.Clear(true, true);
  const std::vector<int> codes = engine.Codes();
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes.front(), voMsgBeforeClear);
  EXPECT_EQ(codes.back(), voMsgAfterClear);
  EXPECT_EQ(countsSeen, (std::vector<int>{2, 0}));  // blocks still there at 1013, gone at 1014
  EXPECT_EQ(engine.removed.size(), 2u);
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_EQ(doc.Body(), nullptr);
  EXPECT_EQ(doc.LastSectionID(), 0);
  EXPECT_EQ(doc.SectionPropertyCount(), 0);
  EXPECT_FALSE(doc.Modified());
  EXPECT_GE(cursor.resets, 1);
}

// A Clear that passes new properties without clearing both styles and page information must throw
// before it sends a message, removes a block or resets the cursor.
TEST_F(DocumentTest, NewPropsWithoutFullClearIsRefusedBeforeAnythingChanges) {
  TVoRTFPropsOwner other;
  AddPar(doc.SelectBody(), u"kept");
  engine.msgs.clear();
  for (auto [styles, pageInfo] : {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
    try {
      doc.Clear(styles, pageInfo, &other.Props());
      FAIL() << "accepted";
    } catch (const EVoDocumentError& e) {
      EXPECT_STREQ(e.what(), "When a new RTFProp object should be set all data must be deleted");
    }
  }
  EXPECT_EQ(doc.Count(), 1);
  ASSERT_NE(doc.Body(), nullptr);
  EXPECT_EQ(doc.Body()->FirstPar()->Text(), u"kept");
  // An empty message log and zero cursor resets show that the check comes before any side effect
  // of clearing.
  EXPECT_TRUE(engine.msgs.empty());
  EXPECT_EQ(cursor.resets, 0);
  EXPECT_EQ(&doc.RTFProps(), &doc.RTFProps());
}

TEST(DocumentClearTest, ClearWithNewPropsSwitchesToThem) {
  TVoRTFPropsOwner other;  // outlives the document
  TVoRTFDataCollectionBase d;
  // A full clear with new properties attaches the document to them, which other then counts as one
  // attached document.
  d.Clear(true, true, &other.Props());
  EXPECT_EQ(&d.RTFProps(), &other.Props());
  EXPECT_EQ(other.Props().AttachedRTFDataCount(), 1);
  // Body() is non-null after this call, so asking for the first paragraph creates the body block
  // that the next line inspects.
  d.FirstPar();  // paragraphs use the new properties
  EXPECT_EQ(&d.Body()->RTFProps(), &other.Props());
}

// Only the styles half of Clear touches variables: an unmarked one is removed, voxDoNotClear keeps
// name and value, and voxDoNotRemoveOnClear keeps the name but empties the value.
TEST_F(DocumentTest, ClearKeepsMarkedVariables) {
  TVoRTFExtraDataCollection& vars = doc.RTFVariables();
  vars.AddString(u"plain", u"1");
  vars.AddString(u"keep", u"2").SetOptions(TVoRTFExtraDataOptions{voxDoNotClear});
  vars.AddString(u"empty", u"3").SetOptions(TVoRTFExtraDataOptions{voxDoNotRemoveOnClear});
  doc.Clear(false, false);
  EXPECT_EQ(vars.Count(), 3);  // variables belong to the styles part of clearing
  doc.Clear(true, false);
  EXPECT_EQ(vars.FindVar(u"plain"), nullptr);
  EXPECT_EQ(vars.GetString(u"keep"), u"2");
  ASSERT_NE(vars.FindVar(u"empty"), nullptr);
  EXPECT_EQ(vars.GetString(u"empty"), u"");
}

// A styles clear drops added paragraph styles and rebuilds the number styles to their count right
// after construction, even after they were emptied. A page-information clear returns the header to
// width 12240, while Clear(true, false) leaves the width alone.
TEST_F(DocumentTest, ClearRecreatesDefaultOutlineStylesAndHeaderDefaults) {
  TVoRTFPropsOwner owner;
  TVoRTFDataCollectionBase d(owner.Props());
  const int outlines = owner.NumStyles().Count();
  ASSERT_GT(outlines, 0);
  owner.ParStyles().Add(u"Custom");
  owner.NumStyles().ClearStyles();
  d.Header().SetPageWidth(20000);
  d.Clear(true, true);
  EXPECT_EQ(owner.ParStyles().FindStyle(u"Custom"), nullptr);
  EXPECT_EQ(owner.NumStyles().Count(), outlines);
  EXPECT_EQ(d.Header().PageWidth(), 12240);
  d.Header().SetPageWidth(20000);
  d.Clear(true, false);  // page information kept
  EXPECT_EQ(d.Header().PageWidth(), 20000);
}

// Three groups are handed out before Clear. Only a styles clear on unlocked properties restarts
// numbering, so the next group is 1; skipping styles or setting FLocked keeps the counter, so the
// next group is 4.
TEST_F(DocumentTest, ClearOfStylesRestartsOutlineGroupNumbers) {
  struct Case {
    bool styles, locked;
    int next;  // group number handed out after the Clear
  };
  for (const Case c : {Case{true, false, 1}, Case{false, false, 4}, Case{true, true, 4}}) {
    SCOPED_TRACE(testing::Message() << "styles " << c.styles << " locked " << c.locked);
    TVoRTFPropsOwner owner;
    TVoRTFDataCollectionBase d(owner.Props());
    owner.Props().ResetOutlineGroups();
    for (int i = 0; i < 3; ++i) owner.Props().NewOutlineGroup();
    owner.Props().FLocked = c.locked;
    d.Clear(c.styles, false);
    owner.Props().FLocked = false;
    EXPECT_EQ(owner.Props().NewOutlineGroup(), c.next);
  }
}

// TransactionCommit deletes unnamed blocks, those with an empty name. It deletes those made before
// the transaction when delOld is set, and those made inside it when delNew is set. Named blocks
// stay in every case, and each remaining block's transaction id drops to 0.
TEST_F(DocumentTest, TransactionCommitDeletesUnnamedOldAndNewAsAsked) {
  struct Case {
    bool delOld, delNew;
    std::vector<std::u16string> remaining;
  };
  const Case cases[] = {
      {false, false, {u"", u"named-old", u"", u"named-new"}},
      {true, false, {u"named-old", u"", u"named-new"}},
      {false, true, {u"", u"named-old", u"named-new"}},
      {true, true, {u"named-old", u"named-new"}},
  };
  for (const Case& c : cases) {
    TVoRTFDataCollectionBase d;
    d.SelectBody();
    d.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
    d.Append(K::voIsFooter, R::voraNamed, u"named-old", 0);
    d.TransactionStart();
    TVoRTFDataBlock& created = d.Append(K::voIsFooter, R::voraOnAllPages, u"", 0);
    EXPECT_EQ(created.FTransactionID, d.TransactionID());
    d.Append(K::voIsHeader, R::voraNamed, u"named-new", 0);
    d.TransactionCommit(c.delOld, c.delNew);
    std::vector<std::u16string> names;
    for (auto& b : d.Blocks()) {
      // The body is unnamed as well but must survive a commit, so it is left out here and checked
      // on its own.
      if (b->Kind() == K::voIsBody) continue;
      names.push_back(b->Name());
      EXPECT_EQ(b->FTransactionID, 0);
    }
    EXPECT_EQ(names, c.remaining) << c.delOld << c.delNew;
    EXPECT_NE(d.Body(), nullptr);
    EXPECT_FALSE(d.InTransaction());
  }
}

// Rollback removes the two blocks appended after TransactionStart and reports each to the engine.
// The older block stays at index 0, and the cursor is moved away from the removed block it stood
// in.
TEST_F(DocumentTest, TransactionRollbackRemovesExactlyTheNewBlocks) {
  TVoRTFDataBlock& old = doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
  doc.TransactionStart();
  TVoRTFDataBlock* created = &doc.Append(K::voIsHeader, R::voraOnFirstPage, u"", 0);
  doc.Append(K::voIsFootnote, R::voraNamed, u"FOOT_1", 0);
  cursor.block = created;
  doc.TransactionRollback();
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.Items(0), &old);
  EXPECT_EQ(engine.removed.size(), 2u);
  EXPECT_NE(cursor.block, created);
}

// Section ids start at 1 and rise with each StartNewSection, and a new section copies the header's
// page settings. SectionIDOfPar gives the id of the nearest preceding top-level section start, so
// a table cell belongs to its table's section. ClearSectionProps removes every section and the
// paprNewSection marks.
TEST_F(DocumentTest, SectionsGetIncreasingIdsAndHeaderSettings) {
  doc.Header().SetPageWidth(11906);
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* p1 = AddPar(body, u"one");
  TParagraph* p2 = AddPar(body, u"two");
  TParagraph* table = body.AppendNewPar();
  table->SetParagraphType(TVoParagraphType::voIsTable);
  TParagraph* row = table->AppendNewRow();
  TParagraph* cell = row->AppendNewCell();
  TParagraph* p4 = AddPar(body, u"four");

  EXPECT_EQ(doc.SectionIDOfPar(*cell), 0);
  const std::int32_t s1 = doc.StartNewSection(*p2, false);
  const std::int32_t s2 = doc.StartNewSection(*p4, false);
  EXPECT_EQ(s1, 1);
  EXPECT_EQ(s2, 2);
  EXPECT_EQ(doc.GetSectionProps(s1).PageWidth(), 11906);
  EXPECT_EQ(doc.SectionIDOfPar(*p1), 0);
  EXPECT_EQ(doc.SectionIDOfPar(*p2), 1);
  EXPECT_EQ(doc.SectionIDOfPar(*cell), 1);  // from a cell back to the top-level start
  EXPECT_EQ(doc.SectionIDOfPar(*p4), 2);
  EXPECT_EQ(&doc.GetPageProps(*cell), &doc.GetSectionProps(1));
  // Section 0 has no properties object of its own; the header serves, cast to its
  // section-properties base so the addresses compare.
  EXPECT_EQ(&doc.GetPageProps(*p1), static_cast<TVoRTFSectionProps*>(&doc.Header()));

  doc.ClearSectionProps();
  EXPECT_EQ(doc.SectionIDOfPar(*p4), 0);
  EXPECT_FALSE(p2->prop.has(paprNewSection));
  EXPECT_EQ(doc.SectionPropertyCount(), 0);
}

// UsedByPar(props, par) is true only for the properties in force at par: the header for section 0,
// otherwise that section's object. The foreign section also has id 1 but never matches, so the id
// alone does not decide.
TEST_F(DocumentTest, UsedByParNamesTheSectionOfEachParagraph) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* p1 = AddPar(body, u"one");
  TParagraph* table = body.AppendNewPar();
  table->SetParagraphType(TVoParagraphType::voIsTable);
  TParagraph* cell = table->AppendNewRow()->AppendNewCell();
  TParagraph* p3 = AddPar(body, u"three");
  doc.StartNewSection(*table, false);
  doc.StartNewSection(*p3, false);
  TVoRTFSectionProps& header = doc.Header();
  TVoRTFSectionProps& s1 = doc.GetSectionProps(1);
  TVoRTFSectionProps& s2 = doc.GetSectionProps(2);
  TVoRTFDataCollectionBase other;
  TVoRTFSectionProps& foreign = other.AddSectionProps();  // id 1 too, but not ours
  struct Case {
    TParagraph* par;
    bool inHeader, in1, in2, inForeign;
  };
  for (const Case c : {Case{p1, true, false, false, false}, Case{cell, false, true, false, false},
                       Case{p3, false, false, true, false}}) {
    SCOPED_TRACE(Narrow16(c.par->Text()));
    EXPECT_EQ(doc.UsedByPar(header, *c.par), c.inHeader);
    EXPECT_EQ(doc.UsedByPar(s1, *c.par), c.in1);
    EXPECT_EQ(doc.UsedByPar(s2, *c.par), c.in2);
    EXPECT_EQ(doc.UsedByPar(foreign, *c.par), c.inForeign);
  }
}

// AssignSettings copies page settings, every section with its id, LastSectionID, variables, the
// label definition and format options, but no text. Assigning a document to itself leaves its
// sections as they were.
TEST_F(DocumentTest, AssignSettingsCopiesPageSettingsVariablesAndOptions) {
  doc.Header().SetPageWidth(11906);
  doc.AddSectionProps();
  TVoRTFSectionProps& s2 = doc.AddSectionProps();
  s2.SetSelect(TVoRTFSectionPropsSelects{TVoRTFSectionPropsSelect::vosec_Margins});
  s2.SetLeftMargin(500);
  doc.RTFVariables().SetString(u"Title", u"Report");
  doc.LabelDef().SetColumnCount(3);
  doc.FFormatOptionsEx3.include(TVoFormatOptionEx3::vofAutomaticHeaderOnEachPage);
  AddPar(doc.SelectBody(), u"text");

  TVoRTFDataCollectionBase copy;
  copy.AssignSettings(doc);
  EXPECT_EQ(copy.Header().PageWidth(), 11906);
  ASSERT_EQ(copy.SectionPropertyCount(), 2);
  EXPECT_EQ(copy.GetSectionProps(2).LeftMargin(), 500);
  EXPECT_EQ(copy.GetSectionProps(1).LeftMargin(), copy.Header().LeftMargin());
  EXPECT_EQ(copy.LastSectionID(), 2);
  EXPECT_EQ(copy.RTFVariables().GetString(u"Title"), u"Report");
  EXPECT_EQ(copy.LabelDef().ColumnCount(), 3);
  EXPECT_TRUE(copy.FFormatOptionsEx3.contains(TVoFormatOptionEx3::vofAutomaticHeaderOnEachPage));
  EXPECT_EQ(copy.Body(), nullptr);  // text is not settings
  EXPECT_EQ(doc.SectionPropertyCount(), 2);  // the source is untouched
  doc.AssignSettings(doc);
  EXPECT_EQ(doc.GetSectionProps(2).LeftMargin(), 500);
}

// A section started in a table cell is marked on the cell's row, so cells of earlier rows stay in
// section 0.
TEST_F(DocumentTest, SectionInsideTableMarksTheRow) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* table = body.AppendNewPar();
  table->SetParagraphType(TVoParagraphType::voIsTable);
  TParagraph* row1 = table->AppendNewRow();
  TParagraph* c1 = row1->AppendNewCell();
  TParagraph* row2 = table->AppendNewRow();
  TParagraph* c2 = row2->AppendNewCell();
  const std::int32_t id = doc.StartNewSection(*c2, false);
  EXPECT_TRUE(row2->prop.has(paprNewSection));
  EXPECT_EQ(doc.SectionIDOfPar(*c1), 0);
  EXPECT_EQ(doc.SectionIDOfPar(*c2), id);
}

// Both documents share one properties object. AppendAsSection copies from's body to the end of
// into's body as a new section whose page settings come from from's header, and into's header
// keeps its default width. A document with other properties, or the target itself, is refused and
// nothing is appended.
TEST(DocumentSectionsTest, AppendAsSectionCopiesBodyWithPageSettings) {
  TVoRTFPropsOwner owner;
  TVoRTFDataCollectionBase into(owner.Props()), from(owner.Props()), stranger;
  into.SelectBody().AppendNewPar()->InsertQuickly(0, u"a", 0);
  TParagraph* b = from.SelectBody().AppendNewPar();
  b->InsertQuickly(0, u"b", 0);
  from.SelectBody().AppendNewPar()->InsertQuickly(0, u"c", 0);
  from.StartNewSection(*b, false);  // the other document's own section id is not carried
  from.Header().SetPageWidth(11906);
  const std::int32_t id = into.AppendAsSection(from);
  ASSERT_EQ(id, 1);
  std::vector<std::u16string> texts;
  for (TParagraph* p = into.Body()->FirstPar(); p; p = p->NextPar()) texts.push_back(p->Text());
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(into.SectionIDOfPar(*into.Body()->LastPar()), 1);
  EXPECT_EQ(into.SectionIDOfPar(*into.Body()->FirstPar()), 0);
  EXPECT_EQ(into.GetSectionProps(id).PageWidth(), 11906);
  EXPECT_EQ(into.Header().PageWidth(), 12240);
  EXPECT_EQ(from.Body()->ParCount(), 2);  // the source keeps its text
  EXPECT_THROW(into.AppendAsSection(stranger), EVoDocumentError);
  EXPECT_THROW(into.AppendAsSection(into), EVoDocumentError);
  EXPECT_EQ(into.Body()->ParCount(), 3);
}

class PageLookup : public IVoPageSectionLookup {
public:
  std::int32_t SectionIDOfPage(std::int32_t pagenr) const override { return pagenr == 1 ? 3 : pagenr == 2 ? 9 : -1; }
};

// GetPageProps for a page number asks the attached lookup for a section id. An existing section
// gives its own properties, while an id with no section (9) or -1 gives the header. Creating
// section 3 through GetSectionProps makes AddSectionProps hand out 4 next.
TEST_F(DocumentTest, PagePropsFromLayoutSectionOrHeader) {
  PageLookup lookup;
  doc.SetPageSectionLookup(&lookup);
  TVoRTFSectionProps& s3 = doc.GetSectionProps(3);  // an unknown id creates the section
  EXPECT_EQ(&doc.GetPageProps(std::int32_t{1}), &s3);
  EXPECT_EQ(&doc.GetPageProps(std::int32_t{2}), static_cast<TVoRTFSectionProps*>(&doc.Header()));  // section 9 unknown
  EXPECT_EQ(&doc.GetPageProps(std::int32_t{7}), static_cast<TVoRTFSectionProps*>(&doc.Header()));
  EXPECT_EQ(doc.AddSectionProps().SectionID(), 4);
  // The lookup is a local that dies before the fixture's document, so it is detached first.
  doc.SetPageSectionLookup(nullptr);
}

}  // namespace
}  // namespace folion::wp::test
