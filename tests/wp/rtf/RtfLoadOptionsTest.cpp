// The reader's load options, given the way callers give them: as option words of the format name
// or as the framework's load option set, through the whole load into a document.

#include "wp/dump/DocumentDump.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/io/IOOptions.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/settings/TextHeader.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <string>

namespace folion::wp {
namespace {

using enum TLoadOptions;

// Puts a body inside a minimal RTF header group so that each case only needs to give its content.
std::string wrap(std::string_view body) { return "{\\rtf1\\ansi " + std::string(body) + "}"; }

// Runs the whole load path for one case. It builds a fresh registry with the built-in formats,
// opens a memory stream over the RTF and calls loadDocument with both the format string and the
// option set. It then keeps the canonical dump that the cases search.
struct Loaded {
  TVoRTFDataCollectionBase doc;
  std::string dump;
  Loaded(const std::string& rtf, const std::string& format, const TLoadOptionSet& options) {
    // A new registry for each load, so no case sees formats registered or changed by another.
    TQuilletBasicEnviroment registry;
    formats::registerBuiltinFormats(registry);
    platform::ReadOnlyMemoryStream in(rtf);
    // Option words ride on the format name (for example "RTF-onlybody,") while the option set
    // comes as a separate argument, so both ways of giving options reach the reader through this
    // one call.
    formats::loadDocument(doc, in, format, u"x.rtf", registry, options);
    dump = dump::dumpDocument(doc);
  }
};

// An option set holding just the one given option; cases that pass {} load with the defaults.
TLoadOptionSet set(TLoadOptions o) {
  TLoadOptionSet s;
  s.include(o);
  return s;
}

// One decimal list level, an override that maps \ls1 to it, and a paragraph whose \listtext
// carries the literal number "1." and a tab. Cases check separately whether the number style is
// built and whether that literal text ends up in the paragraph.
constexpr const char* kList =
    "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}\\listid1}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
    "\\pard\\ls1{\\listtext 1.\\tab}item\\par";

// A title in \info, one user property and one named binary entry whose hex "4142" decodes to two
// bytes, which is why the dump fragment reads "data=2".
const std::string kInfo =
    "{\\info{\\title The Title}}{\\*\\userprops{\\propname Prop}\\proptype30{\\staticval Val}}"
    "{\\*\\vobininfo{\\vobinname bin}\\proptype30{\\vobindata 4142}}x";

// Own object data of a class this program does not have, then the picture written for others.
constexpr const char* kQuillet = "{\\*\\quillet 0011}{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}x";

// One load of one body: the dump must contain fragment exactly when present is true.
struct Case {
  const char* name;
  std::string format;  // "RTF" plus option words
  TLoadOptionSet options;
  std::string body;
  std::string fragment;
  bool present;
};

// Rows come in pairs that differ only in an option or word, so the flip of present shows that
// option's effect. "-usenumstyles," after "-nonumstyles," takes the earlier word back. A "}"
// beyond the document's end stops reading unless loNoRTFStartTags is set.
TEST(RtfLoadOptions, OptionsReachTheReader) {
  const Case cases[] = {
      {"header kept", "RTF", {}, "{\\header head}body", "block Header", true},
      {"header: option", "RTF", set(loIgnoreHeaderFooter), "{\\header head}body", "block Header", false},
      {"header: word", "RTF-onlybody,", {}, "{\\header head}body", "block Header", false},
      {"font added", "RTF", {}, "{\\fonttbl{\\f1 Zapf Private;}}\\f1 x", "\"Zapf Private\"", true},
      {"font: option adds none", "RTF", set(loIgnoreFonts), "{\\fonttbl{\\f1 Zapf Private;}}\\f1 x", "Zapf", false},
      {"font: word adds none", "RTF-ignorefonts,", {}, "{\\fonttbl{\\f1 Zapf Private;}}\\f1 x", "Zapf", false},
      {"font: option maps known fonts", "RTF", set(loIgnoreFonts),
       "{\\fonttbl{\\f0 Zapf Private;}{\\f1 Wingdings;}}\\deff0 a\\f1 x", "CharFont=\"Wingdings\"", true},
      {"size read", "RTF", {}, "\\fs40 x", "CharFontSize=2000", true},
      {"size: option", "RTF", set(loIgnoreFontSize), "\\fs40 x", "CharFontSize=2000", false},
      {"list table read", "RTF", {}, kList, "NumberStyle=", true},
      {"list text skipped", "RTF", {}, kList, "\"1.\\titem\"", false},
      {"list table: option", "RTF", set(loIgnoreListTable), kList, "NumberStyle=", false},
      {"list table: word", "RTF-nonumstyles,", {}, kList, "NumberStyle=", false},
      {"list text: word keeps it", "RTF-nonumstyles,", {}, kList, "\"1.\\titem\"", true},
      {"list text: option keeps it", "RTF", set(loDontIgnoreNumberText), kList, "\"1.\\titem\"", true},
      {"list table: word taken back", "RTF-nonumstyles,-usenumstyles,", {}, kList, "NumberStyle=", true},
      {"number definition read", "RTF", {}, "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1}x", "NumberStyle=", true},
      {"number definition: option", "RTF", set(loIgnoreNumberDefs), "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1}x",
       "NumberStyle=", false},
      {"page frame read", "RTF", {}, "\\pgbrdrt\\brdrs x", "pageframe=", true},
      {"page frame: option", "RTF", set(loIgnorePageFrame), "\\pgbrdrt\\brdrs x", "pageframe=", false},
      {"default tab read", "RTF", {}, "\\deftab360 x", "deftab=360", true},
      {"default tab: option", "RTF", set(loIgnoreDefaultTabstop), "\\deftab360 x", "deftab=360", false},
      {"page size read", "RTF", {}, "\\paperw10000\\margl500 x", "paperw=10000", true},
      {"page size: option", "RTF", set(loIgnorePageSize), "\\paperw10000\\margl500 x", "paperw=10000", false},
      {"page margins: option", "RTF", set(loIgnorePageSize), "\\paperw10000\\margl500 x", "margl=500", false},
      {"page info: word", "RTF-nopageinfo,", {}, "\\paperw10000\\margl500 x", "paperw=10000", false},
      {"variables read", "RTF", {}, kInfo, "\"title\" = \"The Title\"", true},
      {"user property read", "RTF", {}, kInfo, "\"Prop\" = \"Val\"", true},
      {"named data read", "RTF", {}, kInfo, "\"bin\" data=2", true},
      {"variables: don't load", "RTF", set(loDontLoadRTFVariables), kInfo, "\"title\"", false},
      {"variables: don't add", "RTF", set(loDontAddRTFVariables), kInfo, "\"Prop\"", false},
      {"variables: word", "RTF-novariables,", {}, kInfo, "\"bin\"", false},
      {"variables: add word", "RTF-dontaddrtfvariables,", {}, kInfo, "\"title\"", false},
      {"excess brace ends reading", "RTF", {}, "{\\rtf1 a}}b", "par \"b\"", false},
      {"excess brace: option", "RTF", set(loNoRTFStartTags), "{\\rtf1 a}}b", "par \"b\"", true},
      {"own object read", "RTF", {}, kQuillet, "embedded=TVoObject:", true},
      {"own object: option", "RTF", set(loIgnoreQuilletObjects), kQuillet, "embedded=TVoObject:", false},
      {"own object: option reads the picture", "RTF", set(loIgnoreQuilletObjects), kQuillet, "PNG", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Bodies that already start with "{\rtf1" are used as they are, so the "}}b" rows keep their
    // text after the document's closing brace.
    const std::string rtf = c.body.starts_with("{\\rtf1") ? c.body : wrap(c.body);
    Loaded l(rtf, c.format, c.options);
    // The whole dump is printed on a mismatch; SCOPED_TRACE adds the case name.
    EXPECT_EQ(l.dump.find(c.fragment) != std::string::npos, c.present) << l.dump;
  }
}

// "\voprheadfoot0" is honoured only under loPrintHeaderFooterParameter. Without that option the
// flag keeps its default true; with it, the 0 turns the flag off.
TEST(RtfLoadOptions, HeaderFooterParameterOnlyWithItsOption) {
  const std::string rtf = wrap("\\voprheadfoot0 x");
  EXPECT_TRUE(Loaded(rtf, "RTF", {}).doc.Header().FPrintHeaderFooterInPageMargins);
  EXPECT_FALSE(Loaded(rtf, "RTF", set(loPrintHeaderFooterParameter)).doc.Header().FPrintHeaderFooterInPageMargins);
}

}  // namespace
}  // namespace folion::wp
