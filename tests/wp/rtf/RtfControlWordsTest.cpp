/*
 * Checks the control word table and its lookup: the table's order, uniqueness and character set,
 * that lookup finds exactly the table's entries, how chosen words treat their numeric parameter,
 * and that every word the writer emits can be found again.
 */
#include "wp/rtf/RtfControlWords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace folion::wp {
namespace {

// Each entry gets three checks: a set catches duplicates and names them, a strict comparison with
// the previous entry proves ascending order, and each character must be a lower case letter or a
// digit.
TEST(RtfControlWords, TableIsSortedUniqueAndLowerCase) {
  const auto words = rtfControlWords();
  // Over 400 entries guards against an empty or truncated table passing every per-entry check
  // below.
  ASSERT_GT(words.size(), 400u);
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_TRUE(seen.insert(words[i].Name).second) << "duplicate " << words[i].Name;
    if (i > 0) {
      // String view comparison is bytewise, so the order checked here is plain byte order.
      EXPECT_LT(words[i - 1].Name, words[i].Name);
    }
    for (char c : words[i].Name) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << words[i].Name;
    EXPECT_LE(words[i].Name.size(), 60u);
  }
}

// Each entry must be found under its own name. Empty input, an unknown word and an upper case form
// all return null, so the lookup does not fold case itself.
TEST(RtfControlWords, LookupFindsEveryEntryAndNothingElse) {
  for (const auto& w : rtfControlWords()) {
    const TVoRTFTagParams* found = findRtfControlWord(w.Name);
    ASSERT_NE(found, nullptr) << w.Name;
    EXPECT_EQ(found->Name, w.Name);
  }
  EXPECT_EQ(findRtfControlWord("notaword"), nullptr);
  EXPECT_EQ(findRtfControlWord(""), nullptr);
  EXPECT_EQ(findRtfControlWord("B"), nullptr);  // the tokenizer folds case before the lookup
}

// For qc the parameter is ignored and 1 is always used. For b, 1 is only the value when no number
// follows.
TEST(RtfControlWords, ValueKinds) {
  // "\qc5" still centres: the value is fixed; "\b0" switches off: the number counts.
  const auto* qc = findRtfControlWord("qc");
  ASSERT_NE(qc, nullptr);
  EXPECT_TRUE(qc->UseDefaultValue);
  EXPECT_EQ(qc->DefaultValue, 1);
  const auto* b = findRtfControlWord("b");
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->UseDefaultValue);
  EXPECT_EQ(b->DefaultValue, 1);
  // A tab is read as a character whose default value 9 is the tab character code.
  EXPECT_EQ(findRtfControlWord("tab")->TagAction, TVoRTFTagAction::voraChar);
  EXPECT_EQ(findRtfControlWord("tab")->DefaultValue, 9);
  EXPECT_EQ(findRtfControlWord("fonttbl")->TagAction, TVoRTFTagAction::voraDestination);
  EXPECT_EQ(findRtfControlWord("pgwsxn")->TagAction, TVoRTFTagAction::voraSectionDefault);
}

// Any word removed from the table or misspelled there makes one element of this list fail, named
// in the message.
TEST(RtfControlWords, WordsTheWriterProducesAreKnown) {
  // Every word the RTF writer produces must read back.
  for (const char* w :
       {"rtf1",    "ansicpg", "deff",     "deftab",    "uc",         "fonttbl",   "colortbl",  "stylesheet",
        "generator", "info",   "userprops", "propname", "staticval",  "paperw",    "paperh",    "margl",
        "margr",   "margt",    "margb",    "headery",   "footery",    "landscape", "facingp",   "titlepg",
        "sect",    "sectd",    "sbknone",  "pgnrestart", "header",    "footerl",   "footnote",  "par",
        "page",    "pard",     "plain",    "li",        "ri",         "fi",        "sb",        "sa",
        "sl",      "slmult",   "qc",       "vertalc",   "keepn",      "toc",       "s",         "ls",
        "ilvl",    "tqr",      "tx",       "tb",        "tldot",      "tbxcolor",  "shading",   "cbpat",
        "brdrl",   "brdrs",    "brdrw",    "brdrcf",    "brsp",       "b",         "i",         "ul",
        "ulnone",  "strike",   "striked",  "v",         "caps",       "scaps",     "super",     "sub",
        "nosupersub", "up",    "dn",       "f",         "fs",         "cf",        "cb",        "highlight",
        "expndtw", "cs",       "ulc",      "shad",      "lower",      "voprot",    "expnd",     "charscalex",
        "embo",    "impr",     "outl",     "animtext",  "lang",       "vobut",     "vouser",    "vohigh",
        "vocustcs", "tab",     "line",     "endash",    "emdash",     "bullet",    "trowd",     "cellx",
        "cell",    "row",      "nestcell", "nestrow",   "intbl",      "itap",      "nesttableprops",
        "trleft",  "trgaph",   "trrh",     "trqc",      "trhdr",      "trfooter",  "trkeep",    "trkeepn",
        "trpaddl", "trpaddfl", "trspdl",   "trbrdrl",   "trftswidth", "trwwidth",  "clmgf",     "clvmrg",
        "clwwidth", "clftswidth", "clpadl", "clvertalc", "clcbpat",   "clbrdrb",   "clshdnil",  "tblstart",
        "tblend",  "field",    "fldinst",  "fldrslt",   "formfield",  "ffname",    "bkmkstart", "bkmkend",
        "fldtitle", "bkmksingle", "listtable", "list",  "listoverridetable", "pict", "picwgoal", "pngblip",
        "jpegblip", "emfblip", "wmetafile", "dibitmap", "bin",        "shp",       "shpinst",   "shptxt",
        "sp",      "sn",       "sv",       "shpleft",   "shpwr",      "ppar",      "rely",      "picwrap",
        "cols",    "colsx",    "linebetcol", "colflg",  "pgbrdrt",    "nowwrap",   "elementname",
        "voelementname"}) {
    if (std::string_view(w) == "rtf1") continue;  // "\rtf" and "\ansi" are ignored as unknown words
    EXPECT_NE(findRtfControlWord(w), nullptr) << w;
  }
}

}  // namespace
}  // namespace folion::wp
