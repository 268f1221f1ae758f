/*
 * Tests the character and paragraph path of `TVoCustomTextReader` directly against a
 * `FakeIODocument`. The fixture parses an empty stream so the reader has its loaded body, then
 * opens a first paragraph that `par` returns. Tests set reader flags such as hyphen, deleted text,
 * whitespace skipping and render mode. They print characters, Unicode scalars and text objects,
 * and inspect the current paragraph's text, character attributes and objects. They also cover
 * child paragraph levels, block selection, table-nesting reports, page breaks and grouping of
 * merge-command paragraphs into report groups.
 */
#include "wp/io/CustomHTMLTag.h"
#include "wp/io/CustomTextReader.h"
#include "wp/io/IOErrors.h"

#include "platform/io/ByteStream.h"
#include "wp/model/attributes/CharAttrInterfaces.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"

#include "IOFakes.h"

#include <gtest/gtest.h>

namespace folion::wp::test {
namespace {

class Funnel : public ::testing::Test {
protected:
  // The order matters: `Parse` creates the loaded body, and only `NewParagraph` gives printing a
  // target. Without a paragraph nothing is stored, as the test at 574 shows.
  Funnel() {
    r.Parse(empty);
    r.NewParagraph();
  }
  TParagraph& par() { return *r.FCurrentParagraph; }
  FakeIODocument doc;
  platform::MemoryStream empty;
  // Declared after `doc`, so the document it points to already exists.
  TVoCustomTextReader r{&doc};
};

TEST_F(Funnel, ParseCreatesTheLoadedBody) {
  EXPECT_EQ(doc.kindOf(r.FRTFData), IVoIODocument::voIsLoadedBody);
  EXPECT_EQ(r.FRTFData->FirstPar(), &par());
  EXPECT_EQ(r.FFirstLoadedFirstPar, &par());
}

TEST_F(Funnel, SoftHyphenMarksTheNextCharacter) {
  r.PrintWideString(u"ab");
  // The flag marks only the next printed character, 'c' at index 2, and is cleared once used.
  r.FLastWasHyphen = true;
  r.PrintWideString(u"cd");
  EXPECT_EQ(par().Chars().Text(), u"abcd");
  EXPECT_EQ(par().GetCharAttr(1) & kCharFlagHyphenPoint, 0u);
  EXPECT_NE(par().GetCharAttr(2) & kCharFlagHyphenPoint, 0u);
  EXPECT_EQ(par().GetCharAttr(3) & kCharFlagHyphenPoint, 0u);
  EXPECT_FALSE(r.FLastWasHyphen);
}

TEST_F(Funnel, DeletedTextAndZero) {
  r.FLoadAsDeletedText = true;
  r.PrintWideChar(u'x');
  r.FLoadAsDeletedText = false;
  r.PrintWideChar(0);  // stores nothing
  r.PrintWideChar(u'y');
  EXPECT_EQ(par().Chars().Text(), u"xy");
  EXPECT_NE(par().GetCharAttr(0) & kCharFlagDeleteMark, 0u);
  EXPECT_EQ(par().GetCharAttr(1) & kCharFlagDeleteMark, 0u);
}

TEST_F(Funnel, SkipWhiteSpaceHoldsBackOneSpace) {
  r.FSkipWhiteSpace = true;
  // The run " \t\r\n  " collapses to one space written before 'b'. The trailing "\n" is held in
  // `FScippedChar` instead of being stored.
  r.PrintWideString(u"a \t\r\n  b\n");
  EXPECT_EQ(par().Chars().Text(), u"a b");
  EXPECT_EQ(r.FScippedChar, u' ');  // the trailing run waits for a next character
  r.NewParagraph();
  r.PrintWideChar(u'c');
  EXPECT_EQ(par().Chars().Text(), u"c");  // a new paragraph drops it
}

TEST_F(Funnel, BufferedCharactersKeepTheirAttributesAndGoFirst) {
  // Buffered characters keep their own attribute values, 7 and 8, and are flushed ahead of the
  // next printed character.
  r.AddToWBuffer(u'1', 7);
  r.AddToWBuffer(u'2', 8);
  r.PrintWideChar(u'3');
  EXPECT_EQ(par().Chars().Text(), u"123");
  EXPECT_EQ(par().GetCharAttr(0), 7u);
  EXPECT_EQ(par().GetCharAttr(1), 8u);
}

TEST_F(Funnel, NothingStoredWithoutParagraph) {
  // No `Parse` and no `NewParagraph`, so there is no current paragraph: text is dropped and no
  // object is made.
  TVoCustomTextReader bare(&doc);
  bare.PrintWideString(u"lost");
  EXPECT_EQ(bare.FCurrentParagraph, nullptr);
  EXPECT_EQ(bare.PrintTextObj(TVoTextObjType::voobjCustom, u"x", false, false, false, u""), nullptr);
}

TEST_F(Funnel, TextObjectPlaceholders) {
  r.PrintWideChar(u'a');
  r.FSkipWhiteSpace = true;
  // With skipping on, this space is held back rather than stored.
  r.PrintWideChar(u' ');
  TVoTextObjEx* single = r.PrintTextObj(TVoTextObjType::voobjCustom, u"one", false, false, false, u"src");
  // The fifth argument true makes a start tag and the fourth an end tag, as the assertions on
  // `open` and `close` show. Each object takes one character position: `single` at 2 and `open` at
  // 3.
  TVoTextObjEx* open = r.PrintTextObj(TVoTextObjType::voobjMergeField, u"\"Name\"", false, false, true, u"");
  TVoTextObjEx* close = r.PrintTextObj(TVoTextObjType::voobjMergeField, u"Name", false, true, false, u"");
  ASSERT_TRUE(single && open && close);
  EXPECT_EQ(par().Chars().Text(), std::u16string(u"a \x01\x02\x03"));  // the held-back space comes first
  EXPECT_EQ(textObjAt(par(), 2), single);
  EXPECT_EQ(textObjAt(par(), 3), open);
  EXPECT_EQ(single->Source(), u"src");
  EXPECT_EQ(open->Name(), u"Name");  // de-quoted
  EXPECT_TRUE(open->IsStartTag());
  EXPECT_TRUE(close->IsEndTag());
}

TEST_F(Funnel, RenderModeIsUsedOnce) {
  // The mode goes to the next object only; the one after it gets 0.
  r.FObjectRenderMode = 0x10;
  TVoTextObjEx* a = r.PrintTextObj(TVoTextObjType::voobjCustom, u"a", false, false, false, u"");
  TVoTextObjEx* b = r.PrintTextObj(TVoTextObjType::voobjCustom, u"b", false, false, false, u"");
  EXPECT_EQ(a->RenderMode(), 0x10);
  EXPECT_EQ(b->RenderMode(), 0);
}

TEST_F(Funnel, PreprocessHookCanTakeOver) {
  // Setting `handled` makes `PrintTextObj` return nullptr and store no character, so only "keep"
  // takes a position.
  r.FOnTextReaderPreprocessTextObject = [](TVoCustomTextReader&, TParagraph*, TVoTextObjEx& o, const TVoCustomHTMLTag*,
                                           bool& handled) { handled = o.Name() == u"skip"; };
  EXPECT_EQ(r.PrintTextObj(TVoTextObjType::voobjCustom, u"skip", false, false, false, u""), nullptr);
  EXPECT_NE(r.PrintTextObj(TVoTextObjType::voobjCustom, u"keep", false, false, false, u""), nullptr);
  EXPECT_EQ(par().CharCount(), 1);
}

TEST_F(Funnel, EmojiSequences) {
  struct Case {
    std::u32string scalars;
    std::u16string text;  // of the paragraph, 1 = an object
    std::int32_t param;   // of the first SYMBOL object
    std::size_t extras;
  };
  const Case cases[] = {
      {U"\U0001F44D\U0001F3FD", u"\x01", 3, 0},                // skin tone in the low byte
      {U"\U0001F3C3\u200D\u2640\uFE0F", u"\x01", 0x100, 0},    // woman
      {U"\U0001F3C3\u200D\u2642", u"\x01", 0x200, 0},          // man
      {U"\U0001F468\u200D\U0001F4BB", u"\x01", 0, 1},          // other partner: extra list
      {U"\U0001F44D\uFE0F\U0001F3FD", u"\x01\x01", 0, 0},      // FE0F ends the sequence
      {U"\U0001F44Dx", u"\x01x", 0, 0},
      {U"\u00E9", u"\u00E9", -1, 0},                           // BMP: through the funnel
  };
  for (const Case& c : cases) {
    r.NewParagraph();
    // Scalars are fed one call at a time, so the reader must join a sequence across calls.
    for (char32_t s : c.scalars) r.PrintUnicodeEntity(s);
    EXPECT_EQ(par().Chars().Text(), c.text);
    // A negative `param` marks a case that produces no object, so the object checks are skipped.
    if (c.param < 0) continue;
    TVoTextObjEx* sym = textObjAt(par(), 0);
    ASSERT_NE(sym, nullptr);
    EXPECT_TRUE(sym->NameIs(u"SYMBOL"));
    EXPECT_EQ(sym->IParam(), c.param);
    EXPECT_EQ(sym->Extra() ? sym->Extra()->size() : 0u, c.extras);
  }
}

TEST_F(Funnel, SupplementaryCharacterSourceIsItsCode) {
  // 0x1F600 is 128512 in decimal; the object's source is that decimal code.
  r.PrintUnicodeEntity(0x1F600);
  TVoTextObjEx* sym = textObjAt(par(), 0);
  ASSERT_NE(sym, nullptr);
  EXPECT_EQ(sym->Source(), u"128512");
  EXPECT_EQ(sym->ObjType(), TVoTextObjType::voobjTextObject);
}

TEST_F(Funnel, EmojiFontMakesSymbolsOfEveryScalar) {
  // With the emoji font set, even the BMP scalar 0x263A (decimal 9786) becomes a symbol object.
  // Its source names the font and the code, and it gets the D2D render mode.
  r.FAttrInterface->SetFontName(emojiFontName());
  r.PrintUnicodeEntity(0x263A);
  TVoTextObjEx* sym = textObjAt(par(), 0);
  ASSERT_NE(sym, nullptr);
  EXPECT_EQ(sym->Source(), u"\\f \"Segoe UI Emoji\" 9786");
  EXPECT_EQ(sym->RenderMode(), renderMask(TVoTextObjTextRenderMode::voPrintTextUsingD2D));
}

TEST_F(Funnel, ChildParagraphsAndLevels) {
  TParagraph* top = &par();
  // A child raises `FParLevel` to 1. `LeaveChildLevel` returns to the parent and answers true, but
  // answers false at the top level. The next paragraph then becomes the top paragraph's sibling.
  TParagraph* child = r.NewChildParagraph();
  EXPECT_EQ(child->ParentPar(), top);
  EXPECT_EQ(r.FParLevel, 1);
  EXPECT_TRUE(r.LeaveChildLevel());
  EXPECT_EQ(r.FCurrentParagraph, top);
  EXPECT_FALSE(r.LeaveChildLevel());
  TParagraph* next = r.NewParagraph();
  EXPECT_EQ(top->NextPar(), next);
}

TEST_F(Funnel, TableRowUnderOrdinaryParagraphIsReported) {
  // A table row is placed as the child of an ordinary paragraph. The next `NewParagraph` sets
  // `FNeedTableRepair` and sends status 20 with "Table Nesting Problem" to the document.
  TParagraph* row = r.NewChildParagraph();
  row->SetParagraphType(TVoParagraphType::voIsTableRow);
  r.LeaveChildLevel();
  r.NewParagraph();
  EXPECT_TRUE(r.FNeedTableRepair);
  ASSERT_FALSE(doc.status.empty());
  EXPECT_EQ(doc.status.back(), (std::pair<int, std::u16string>{20, u"Table Nesting Problem"}));
}

TEST_F(Funnel, PageBreakGoesToTheNextParagraph) {
  r.FNextParNeedsPageBreak = true;
  // The flag reaches the next new paragraph only; the one after it has no page break.
  TParagraph* p = r.NewParagraph();
  EXPECT_TRUE(p->IsNewPage());
  EXPECT_FALSE(r.NewParagraph()->IsNewPage());
}

TEST_F(Funnel, BlockSelection) {
  // Selecting a block leaves no current paragraph, so characters printed before `NewParagraph` are
  // lost. Selecting the body returns the loaded body. With `FLoadBodyOnly` set, other blocks
  // return nullptr.
  IVoParagraphBlock* header = r.SelectBlock(IVoIODocument::voIsHeader, IVoIODocument::voraOnAllPages, u"");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(doc.kindOf(header), IVoIODocument::voIsHeader);
  r.PrintWideChar(u'-');  // no paragraph yet: nothing stored
  EXPECT_EQ(header->FirstPar(), nullptr);
  r.NewParagraph();
  r.PrintWideChar(u'h');
  ASSERT_NE(header->FirstPar(), nullptr);
  EXPECT_EQ(header->FirstPar()->Text(), u"h");
  EXPECT_EQ(r.SelectBlock(IVoIODocument::voIsBody, 0, u""), r.FRTFData);
  r.FLoadBodyOnly = true;
  EXPECT_EQ(r.SelectBlock(IVoIODocument::voIsFooter, 0, u""), nullptr);
}

}  // namespace
}  // namespace folion::wp::test

namespace folion::wp::test {
namespace {

TEST_F(Funnel, ReportGroupsTakeTheirParagraphs) {
  // a [start b [start c end] d end] e
  auto add = [&](std::u16string text, bool start, bool end) {
    // Each added paragraph is a new top-level paragraph with its text and, where asked, the start
    // or end merge flag.
    TParagraph* p = r.NewParagraph();
    r.PrintWideString(text);
    if (start) p->prop.include(paprIsMergeCommandStart);
    if (end) p->prop.include(paprIsMergeCommandEnd);
    return p;
  };
  par().SetText(u"a");
  TParagraph* g1 = add(u"g1", true, false);
  add(u"b", false, false);
  TParagraph* g2 = add(u"g2", true, false);
  add(u"c", false, false);
  TParagraph* end2 = add(u"x2", false, true);
  add(u"d", false, false);
  TParagraph* end1 = add(u"x1", false, true);
  add(u"e", false, false);
  // A start paragraph becomes a report group that adopts the paragraphs up to its matching end.
  // The end paragraph then follows the group at the group's own level: x2 lands inside g1 right
  // after g2, and x1 becomes g1's next sibling at the top level with its end flag removed.
  r.BuildReportGroups(*r.FRTFData);
  EXPECT_EQ(g1->ParagraphType(), TVoParagraphType::voIsReportGroup);
  EXPECT_EQ(g1->GetTextOfChildren(u'|', false), u"b|g2|x2|d|");
  EXPECT_EQ(g2->GetTextOfChildren(u'|', false), u"c|");
  EXPECT_EQ(end2->ParentPar(), g1);
  EXPECT_EQ(end1->ParentPar(), nullptr);
  EXPECT_FALSE(end1->prop.has(paprIsMergeCommandEnd));
  EXPECT_EQ(g1->NextPar(), end1);

  // A start paragraph that already has a child and no matching end makes `BuildReportGroups`
  // throw.
  TParagraph* bad = r.NewParagraph();
  bad->prop.include(paprIsMergeCommandStart);
  r.NewChildParagraph();
  EXPECT_THROW(r.BuildReportGroups(*r.FRTFData), EVoIOError);
}

}  // namespace
}  // namespace folion::wp::test
