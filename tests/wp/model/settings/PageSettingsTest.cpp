/*
 * Tests the paper-size table and the page layout shared by TTextHeader and TVoRTFSectionProps,
 * using a recording owner that logs broadcasts and reformats. A section keeps its own values only
 * for the groups selected in FSelect and only while it is not locked. Otherwise reads fall back to
 * the header and writes go to it. Lengths are in twips. SetPageWH changes several of them at once,
 * honours a tolerance and rolls back when the owner fails; RecalcLayout converts each axis with
 * its own resolution; RoundTwips snaps tab positions. The layout also round-trips through a
 * "key:value;" attribute string.
 */
#include "wp/model/attributes/BroadcastCodes.h"
#include "wp/model/settings/PaperSizes.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"

#include "SettingsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace folion::wp {
namespace {

class PageSettings : public ::testing::Test {
protected:
  test::RecordingSectionOwner owner;
  TTextHeader header{&owner};
  // Section ID 1, reading its fallback values from header and reporting to owner.
  TVoRTFSectionProps section{&header, &owner, 1};
};

// --- paper table ---

struct PaperCase {
  TVoPageSettings kind;
  int widthTW, heightTW, paperCode;
  const char* caption;
};

// Sizes in twips, 1440 per inch; a paper code of -1 marks sizes that have none.
TEST(PaperSizes, TwipsFromThirtyTwoBitSizes) {
  const PaperCase cases[] = {
      {vo_Custom, 11906, 16838, -1, "Custom"},
      {vo_Letter, 12240, 15840, 1, "Letter 8 1/2 x 11 in"},
      {vo_Legal, 12240, 20160, 5, "Legal 8 1/2 x 14 in"},
      {vo_Executive, 10440, 15120, 7, "Executive 7.25 x 10.5 in"},
      {vo_DinA1, 33676, 47622, -1, "DIN A1 594 x 840 mm"},
      {vo_DinA2, 23811, 33676, -1, "DIN A2 420 x 594 mm"},
      {vo_DinA3, 16838, 23811, 8, "DIN A3 297 x 420 mm"},
      {vo_DinA4, 11906, 16838, 9, "DIN A4 210 x 297 mm"},
      {vo_DinA5, 8391, 11906, 11, "DIN A5 148 x 210 mm"},
      {vo_DinA6, 5953, 8391, 70, "DIN A6 105 x 148 mm"},
  };
  // The table must have exactly these entries, so each one is checked.
  ASSERT_EQ(PaperSizeTable().size(), std::size(cases));
  for (const PaperCase& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(PaperSize(c.kind).Kind, c.kind);
    EXPECT_EQ(PaperWidthTwips(c.kind), c.widthTW);
    EXPECT_EQ(PaperHeightTwips(c.kind), c.heightTW);
    EXPECT_EQ(PaperSize(c.kind).PaperCode, c.paperCode);
    EXPECT_EQ(PaperSize(c.kind).Caption, c.caption);
  }
  // Lookup matches both orientations and sizes near an entry; 12250 × 15830 is 10 twips off Letter
  // on each side. No match gives vo_Custom.
  EXPECT_EQ(FindPaperSize(16838, 11906), vo_DinA4);  // landscape sheet
  EXPECT_EQ(FindPaperSize(12250, 15830), vo_Letter);
  EXPECT_EQ(FindPaperSize(1000, 1000), vo_Custom);
}

TEST_F(PageSettings, PageSizeSetsThePortraitSheetAlsoInLandscape) {
  header.SetPageSize(vo_DinA4);
  EXPECT_EQ(header.PageWidth(), 11906);
  EXPECT_EQ(header.PageHeight(), 16838);
  EXPECT_EQ(header.PageSize(), vo_DinA4);
  header.SetLandscape(true);
  header.SetPageSize(vo_DinA5);
  EXPECT_EQ(header.Layout.paperw, 8391);
  EXPECT_EQ(header.Layout.paperh, 11906);
  EXPECT_EQ(header.PageWidth(), 11906);
  // In landscape the Layout still holds the portrait sheet, and PageWidth and PageHeight report it
  // turned.
  EXPECT_EQ(header.PageHeight(), 8391);
}

// --- header fallback and locking ---

struct FallbackCase {
  const char* name;
  TVoRTFSectionPropsSelect select;
  std::function<void(TVoRTFSectionProps&, int)> set;
  std::function<int(const TVoRTFSectionProps&)> get;
  // v1 and v2 differ, so each step shows which store took the value; mirror uses 1 for both
  // because it is a flag.
  int v1 = 3, v2 = 2;  // distinct from the defaults
};

TEST_F(PageSettings, UnselectedValuesLiveInTheHeaderAndLockedSectionsWriteThere) {
  // The header goes through the same lambdas as a section; the modulo in the numbering and
  // paper-size setters keeps the casts inside their enums.
  const FallbackCase cases[] = {
      {"width", vosec_PageSize, [](auto& s, int v) { s.SetPageWidth(v); }, [](auto& s) { return s.PageWidth(); }},
      {"height", vosec_PageSize, [](auto& s, int v) { s.SetPageHeight(v); }, [](auto& s) { return s.PageHeight(); }},
      {"left", vosec_Margins, [](auto& s, int v) { s.SetLeftMargin(v); }, [](auto& s) { return s.LeftMargin(); }},
      {"right", vosec_Margins, [](auto& s, int v) { s.SetRightMargin(v); }, [](auto& s) { return s.RightMargin(); }},
      {"top", vosec_Margins, [](auto& s, int v) { s.SetTopMargin(v); }, [](auto& s) { return s.TopMargin(); }},
      {"bottom", vosec_Margins, [](auto& s, int v) { s.SetBottomMargin(v); }, [](auto& s) { return s.BottomMargin(); }},
      {"header", vosec_Margins, [](auto& s, int v) { s.SetMarginHeader(v); }, [](auto& s) { return s.MarginHeader(); }},
      {"tab", vosec_TabDefault, [](auto& s, int v) { s.SetDefaultTabstop(v); }, [](auto& s) { return s.DefaultTabstop(); }},
      {"mirror", vosec_PageMirror, [](auto& s, int v) { s.Setmarginmirror(v != 0); },
       [](auto& s) { return int(s.marginmirror()); }, 1, 1},
      {"numbering", vosec_PageNumberingMode,
       [](auto& s, int v) { s.SetPageNumberingMode(TVoRTFSectionNumbering(v % 4)); },
       [](auto& s) { return int(s.PageNumberingMode()); }},
      {"papersize", vosec_PageSize, [](auto& s, int v) { s.SetPageSize(TVoPageSettings(v % 10)); },
       [](auto& s) { return int(s.PageSize()); }},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh owner, header and section per case, so one case's values do not leak into the next.
    test::RecordingSectionOwner o;
    TTextHeader h{&o};
    TVoRTFSectionProps s{&h, &o, 1};
    // The header's default value, restored between steps.
    const int headerValue = c.get(h);
    const int v1 = c.v1, v2 = c.v2;

    s.FSelect = {};
    c.set(s, v1);  // not selected: the header takes it
    EXPECT_EQ(c.get(h), v1);
    EXPECT_EQ(c.get(s), v1);

    // Restores the header, so the next step can show that the selected write does not reach it.
    c.set(h, headerValue);
    s.FSelect = {c.select};
    c.set(s, v2);  // selected: the section keeps its own
    EXPECT_EQ(c.get(s), v2);
    EXPECT_EQ(c.get(h), headerValue);

    s.FLocked = true;
    // Even while its group is selected, a locked section writes to the header and keeps reporting
    // its own v2.
    c.set(s, v1);  // locked: the header again
    EXPECT_EQ(c.get(h), v1);
    EXPECT_EQ(c.get(s), v2);
  }
}

TEST_F(PageSettings, SettersRejectNegativeLengthsAndCapTheWidth) {
  header.SetPageWidth(-5);
  header.SetLeftMargin(-1);
  header.SetPageHeight(-100);
  // The negative values were ignored, leaving the Letter defaults 12240 × 15840 and margins of
  // 1880.
  EXPECT_EQ(header.PageWidth(), 12240);
  EXPECT_EQ(header.LeftMargin(), 1880);
  EXPECT_EQ(header.PageHeight(), 15840);
  header.SetPageWidth(2'000'000'000);
  EXPECT_EQ(header.PageWidth(), TVoRTFSectionProps::voMaxPageWidth);
}

TEST_F(PageSettings, LandscapeKeepsTheWidthInPaperh) {
  section.FSelect = {vosec_PageSize};
  section.SetLandscape(true);
  // In landscape the width is stored in paperh and the height is read from paperw; LogPageWidth
  // gives paperw.
  section.SetPageWidth(20000);
  EXPECT_EQ(section.Layout.paperh, 20000);
  EXPECT_EQ(section.PageWidth(), 20000);
  EXPECT_EQ(section.PageHeight(), section.Layout.paperw);
  EXPECT_EQ(section.LogPageWidth(), section.Layout.paperw);
  // Only the section turned; the header stays portrait.
  EXPECT_FALSE(header.Landscape());
}

// --- SetPageWH ---

TEST_F(PageSettings, SetPageWHChangesOnlyBeyondTheTolerance) {
  // Each value is within 20 twips of the current one (10, 10, 5, 5, 0, 0), so nothing changes and
  // false is returned.
  EXPECT_FALSE(header.SetPageWH(12250, 15830, 1885, 1875, 1440, 1440, 20));
  EXPECT_TRUE(owner.broadcasts.empty());
  EXPECT_EQ(header.PageWidth(), 12240);

  // The arguments are width, height, left, right, top, bottom and tolerance; only the width and
  // the right margin are given and differ.
  EXPECT_TRUE(header.SetPageWH(11906, 0, -1, 1000, -1, -1, 20));
  EXPECT_EQ(header.PageWidth(), 11906);
  EXPECT_EQ(header.PageHeight(), 15840);  // 0 and −1: not given
  EXPECT_EQ(header.LeftMargin(), 1880);
  EXPECT_EQ(header.RightMargin(), 1000);
  ASSERT_EQ(owner.codes(), std::vector<int>{voMsgPageSizeChanged});
}

TEST_F(PageSettings, SetPageWHPutsAllSixValuesBackWhenAnEngineFails) {
  section.FSelect = {vosec_Margins};  // the size lives in the header, the margins here
  const TVoLayout ownBefore = section.Layout, headerBefore = header.Layout;
  // The owner throws on the page-size broadcast; both layouts must come back whole, the size in
  // the header and the margins in the section.
  owner.throwOn = voMsgPageSizeChanged;
  EXPECT_THROW(section.SetPageWH(11906, 16838, 100, 200, 300, 400, 0), std::runtime_error);
  EXPECT_EQ(section.Layout, ownBefore);
  EXPECT_EQ(header.Layout, headerBefore);
}

TEST_F(PageSettings, SetPageWHInOtherUnits) {
  owner.props.FXPixelsPerInchCache = 96;
  owner.props.FYPixelsPerInchCache = 192;
  // 21 × 1440 / 2.54 = 11905.5 rounds to 11906, 29.7 cm to 16838 and 2 cm to 1134; -1 and NaN
  // leave the right and bottom margins as they were.
  EXPECT_TRUE(header.SetPageWHCentimeter(21.0, 29.7, 2.0, 2.0, -1, std::nan(""), 0));
  EXPECT_EQ(header.PageWidth(), 11906);
  EXPECT_EQ(header.PageHeight(), 16838);
  EXPECT_EQ(header.LeftMargin(), 1134);
  EXPECT_EQ(header.BottomMargin(), 1440);
  // Each pixel value uses its axis resolution: 816 / 96 = 8.5 in = 12240 twips wide and 2112 / 192
  // = 11 in = 15840 high, while left 96 px and top 192 px are one inch each.
  EXPECT_TRUE(header.SetPageWHPix(816, 2112, 96, -1, 192, -1, 0));
  EXPECT_EQ(header.PageWidth(), 12240);
  EXPECT_EQ(header.PageHeight(), 15840);
  EXPECT_EQ(header.LeftMargin(), 1440);
  EXPECT_EQ(header.TopMargin(), 1440);
}

TEST_F(PageSettings, UpdateBracketSendsOnePageSizeNotification) {
  // The brackets nest; only the outermost EndUpdate sends, and it sends once for both changes.
  header.BeginUpdate();
  header.BeginUpdate();
  header.SetPageWH(11906, 16838, -1, -1, -1, -1, 0);
  header.SetLeftMargin(1000);
  header.EndUpdate();
  EXPECT_TRUE(owner.broadcasts.empty());
  header.EndUpdate();
  EXPECT_EQ(owner.codes(), std::vector<int>{voMsgPageSizeChanged});
  header.BeginUpdate();
  header.EndUpdate();  // nothing changed: nothing sent
  EXPECT_EQ(owner.broadcasts.size(), 1u);
}

// --- RecalcLayout ---

TEST_F(PageSettings, RecalcLayoutConvertsEachAxisWithItsResolution) {
  owner.props.FXPixelsPerInchCache = 96;
  // Different X and Y resolutions make a conversion on the wrong axis show.
  owner.props.FYPixelsPerInchCache = 192;
  // A header margin of 100 twips is raised in pixels: 254 × 192 / 1440 ≈ 33.9, rounded to 34.
  header.SetMarginHeader(100);
  header.RecalcLayout();
  // 12240 × 96 / 1440 = 816 and 15840 × 192 / 1440 = 2112; the 1880 margin gives 125.3, rounded to
  // 125.
  EXPECT_EQ(header.LayoutPIX.paperw, 816);
  EXPECT_EQ(header.LayoutPIX.paperh, 2112);
  EXPECT_EQ(header.LayoutPIX.margl, 125);
  EXPECT_EQ(header.LayoutPIX.margt, 192);
  EXPECT_EQ(header.LayoutPIX.marg_header, 34);  // raised to 254 twips
  EXPECT_EQ(header.MarginHeader(), 100);        // the stored value stays for the writers
  // The text area is the paper minus both margins of its axis.
  EXPECT_EQ(header.papWidth, 816 - 125 - 125);
  EXPECT_EQ(header.papHeight, 2112 - 192 - 192);
  EXPECT_EQ(owner.reformats.size(), 1u);

  header.SetLandscape(true);
  // With true no further reformat is recorded; in landscape the horizontal 15840 is converted at
  // 96 to 1056 and the vertical 12240 at 192 to 1632.
  header.RecalcLayout(true);
  EXPECT_EQ(header.LayoutPIX.paperh, 1056);  // the width, horizontal
  EXPECT_EQ(header.LayoutPIX.paperw, 1632);
  EXPECT_EQ(header.papWidth, 1056 - 125 - 125);
  EXPECT_EQ(header.papHeight, 1632 - 192 - 192);
  EXPECT_EQ(owner.reformats.size(), 1u);
}

TEST_F(PageSettings, RecalcLayoutKeepsATextAreaForImpossibleMargins) {
  // Side margins wider than the paper and a top margin taller than it.
  header.ASetVoSS("paperw:0;paperh:100;margl:9000;margr:9000;margt:5000;");
  header.RecalcLayout(true);
  EXPECT_GT(header.papWidth, 0);
  EXPECT_GT(header.papHeight, 0);
  // The text area stays positive while the stored values keep what was set.
  EXPECT_EQ(header.PageWidth(), 0);
  EXPECT_EQ(header.LeftMargin(), 9000);
}

// --- RoundTwips ---

struct RoundCase {
  bool roundTabs;
  TVoUnit unit;
  int divInch, divCm;
  int tw, expected;
};

TEST_F(PageSettings, RoundTwipsSnapsToTheUnitStepAndTheTextAreaEdge) {
  // The Letter width minus both default margins: 8480 twips.
  const int area = 12240 - 1880 - 1880;
  // With the 90-twip inch step these cases show, 135 is 1.5 steps and rounds up to 180, and 43
  // plus one is still below half a step and gives 0. 8280 is a multiple of 90 and stays.
  const RoundCase cases[] = {
      {true, UnitIn, 0, 0, 100, 90},
      {true, UnitIn, 0, 0, 135, 180},
      {true, UnitIn, 0, 0, 44, 90},   // below the step: raised by one, then rounded up
      {true, UnitIn, 0, 0, 43, 0},
      {true, UnitIn, 0, 0, 4, 0},     // not raised
      {true, UnitIn, 100, 0, 149, 100},
      {true, UnitCm, 0, 0, 200, 144},
      {true, UnitCm, 0, 50, 180, 200},
      {true, UnitIn, 0, 0, area - 30, area},  // within one step of the text area edge
      {true, UnitIn, 0, 0, area - 200, 8280},
      {true, UnitPt, 0, 0, 135, 135},
      {false, UnitIn, 0, 0, 135, 135},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "tw " << c.tw << " unit " << int(c.unit));
    owner.props.FRoundTabs = c.roundTabs;
    owner.props.FRoundTabsDivForInch = c.divInch;
    owner.props.FRoundTabsDivForCm = c.divCm;
    header.FUnit = c.unit;
    EXPECT_EQ(section.RoundTwips(c.tw), c.expected);
  }
  // Without the owner's props no rounding happens.
  owner.withProps = false;
  EXPECT_EQ(section.RoundTwips(135), 135);
}

// --- clearing and copying ---

TEST_F(PageSettings, HeaderClearWidensTheDefaultPageBeyondItsMargins) {
  header.FDefaultLeftMargin = 7000;
  header.FDefaultRightMargin = 7000;
  header.FDefaultTopMargin = 100;
  header.SetPageWidth(5000);
  header.SetDefaultTabstop(100);
  // The default side margins of 7000 + 7000 leave no room on the default page, so Clear widens it
  // to 14100; the tab stop and the footer margin return to 720.
  header.Clear();
  EXPECT_EQ(header.FDefaultPageWidth, 14100);
  EXPECT_EQ(header.PageWidth(), 14100);
  EXPECT_EQ(header.PageHeight(), 15840);
  EXPECT_EQ(header.LeftMargin(), 7000);
  EXPECT_EQ(header.TopMargin(), 100);
  EXPECT_EQ(header.DefaultTabstop(), 720);
  EXPECT_EQ(header.MarginFooter(), 720);
}

TEST_F(PageSettings, DefaultsOfTheHeader) {
  header.SetDefaultPageSize(vo_DinA4);
  header.FDefaultLandscape = true;
  header.Clear();
  // The default landscape A4 comes out turned: 16838 wide and 11906 high.
  EXPECT_EQ(header.PageWidth(), 16838);
  EXPECT_EQ(header.PageHeight(), 11906);
  EXPECT_EQ(header.PageSize(), vo_DinA4);
  EXPECT_TRUE(header.Landscape());

  TVoRTFSectionProps other{&header, &owner, 2};
  other.FSelect = {vosec_PageSize};
  other.SetPageSize(vo_DinA5);
  // Takes the other section's size, here portrait A5.
  header.SetDefaultWH(other);
  EXPECT_EQ(header.FDefaultPageWidth, 8391);
  EXPECT_EQ(header.FDefaultPageHeight, 11906);
  EXPECT_EQ(header.DefaultPageSize(), vo_DinA5);
}

TEST_F(PageSettings, SectionClearAssignAndCopy) {
  header.SetPageSize(vo_DinA4);
  header.SetLeftMargin(500);
  section.Layout = TVoLayout{};
  section.Clear();
  // Clearing a section copies the header's layout and page size.
  EXPECT_EQ(section.Layout, header.Layout);
  EXPECT_EQ(section.FPageSize, vo_DinA4);

  TVoRTFSectionProps copy{&header, &owner, 7};
  section.FSelect = {vosec_PageSize, vosec_Margins};
  section.SetPageSize(vo_DinA5);
  section.FTrayFirstPage = voPrimaryTray;
  copy.Assign(section);
  // Assign copies the layout and the trays, but the copy keeps its own ID 7.
  EXPECT_EQ(copy.SectionID(), 7);
  EXPECT_EQ(copy.Layout, section.Layout);
  EXPECT_EQ(copy.FTrayFirstPage, voPrimaryTray);
  EXPECT_TRUE(copy.SamePageSize(section));
  // The section's A5 differs from the header's A4.
  EXPECT_FALSE(copy.SamePageSize(header));

  TVoRTFSectionProps plain{&header, &owner, 8};
  plain.Layout = TVoLayout{};
  plain.CopyLayoutData(section);  // effective values, also those from the header
  EXPECT_EQ(plain.Layout.paperw, 8391);
  EXPECT_EQ(plain.Layout.margl, 500);
  EXPECT_EQ(plain.FPageSize, vo_DinA5);
}

// --- attribute string ---

TEST_F(PageSettings, AttributeStringOfTheDefaultsAndRoundTrip) {
  EXPECT_EQ(header.AGetVoSS(),
            "landscape:0;paperw:12240;paperh:15840;margr:1880;margl:1880;margt:1440;margb:1440;"
            "marg_header:720;marg_footer:720;deftabstop:720;marginmirror:0;");

  section.FSelect = {vosec_PageSize, vosec_Margins, vosec_TabDefault, vosec_PageMirror};
  section.SetLandscape(true);
  section.SetPageSize(vo_DinA3);
  // The -1 width and height leave the A3 size; only the four margins are set.
  section.SetPageWH(-1, -1, 11, 22, 33, 44, 0);
  section.SetMarginHeader(555);
  section.SetMarginFooter(666);
  section.SetDefaultTabstop(360);
  section.Setmarginmirror(true);
  const std::string text = section.AGetVoSS();

  TVoRTFSectionProps back{&header, &owner, 2};
  back.FSelect = section.FSelect;
  back.ASetVoSS(text);
  // Reading the string and writing it again gives the same text and the same layout.
  EXPECT_EQ(back.AGetVoSS(), text);
  EXPECT_EQ(back.Layout, section.Layout);
  // A3 in landscape: the width is the A3 height, 23811.
  EXPECT_EQ(back.PageWidth(), 23811);

  // Negative, non-numeric, empty, overflowing and unknown entries are skipped without stopping the
  // parse, so the final margr entry still applies.
  back.ASetVoSS("paperw:-5;paperh:abc;margl:;deftabstop:99999999999;bogus:1;margr:7;");
  EXPECT_EQ(back.Layout.paperw, section.Layout.paperw);
  EXPECT_EQ(back.Layout.paperh, section.Layout.paperh);
  EXPECT_EQ(back.Layout.deftabstop, 360);
  EXPECT_EQ(back.Layout.margr, 7);
}

}  // namespace
}  // namespace folion::wp
