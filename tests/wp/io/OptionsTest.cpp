/*
 * Pins the bit positions of the option sets and the preconditions of the base reader and writer,
 * then tests the SetOptions parsing that readers and writers share. Options are items starting at
 * "-" in the format text. They are matched case-insensitively as substrings, with a comma appended
 * to the final item. Quoted paths are taken out first and keep their case, and codepage takes the
 * digits that follow it.
 */
#include "wp/io/CustomTextReader.h"
#include "wp/io/CustomTextWriter.h"
#include "wp/io/IOErrors.h"
#include "wp/io/IOOptions.h"

#include "IOFakes.h"

#include <gtest/gtest.h>

namespace folion::wp::test {
namespace {

TEST(OptionSets, BitOrderIsTheInterface) {
  // Hooks and stored settings see these bits: a value moving breaks them.
  EXPECT_EQ(TLoadOptionSet{TLoadOptions::loIgnoreDefaultTabstop}.bits(), 1u);
  EXPECT_EQ(TLoadOptionSet{TLoadOptions::loIgnoreStylesheet}.bits(), 1u << 11);
  EXPECT_EQ(TLoadOptionSet{TLoadOptions::loNoRTFStartTags}.bits(), 1u << 26);
  EXPECT_EQ(TLoadOptionSet{TLoadOptions::loAlwaysAppendTextInTopLevel}.bits(), 1u << 28);
  EXPECT_EQ(TLoadHTMLOptionSet{TLoadHTMLOptions::loIgnoreTextOutsideOfBodyTag}.bits(), 1u << 9);
  EXPECT_EQ(TStoreOptionSet{TStoreOptions::soUseUnicode}.bits(), 1u << 15);
  EXPECT_EQ(TStoreOptionSet{TStoreOptions::soDontWriteOpenTagsAutsideOfStartPar}.bits(), 1u << 24);
  EXPECT_EQ(THTMLStoreOptionSet{THTMLStoreOptions::soWriteFragmentCode}.bits(), 1u << 12);
  EXPECT_EQ(TVoTextWriterModes{TVoTextWriterMode::vowpUpdateCharAttrAtParEnd}.bits(), 1u << 11);
}

TEST(ReaderWriterBase, NeedsDocumentAndProperties) {
  try {
    // A null document fails in the base constructor with this message.
    TVoCustomTextReader r(nullptr);
    FAIL();
  } catch (const EVoIOClassError& e) {
    EXPECT_STREQ(e.what(), "We need a TVoRTFDataCollection and RTFProperties");
  }
  FakeIODocument doc;
  doc.withProps = false;
  // A document without RTF properties makes the writer's constructor throw too.
  EXPECT_THROW(TVoCustomTextWriter w(&doc), EVoIOClassError);
}

class Options : public ::testing::Test {
protected:
  FakeIODocument doc;
  TVoCustomTextReader r{&doc};
};

TEST_F(Options, ItemsMatchAsSubstrings) {
  r.SetOptions("RTF-nostyles,-noimages");
  EXPECT_TRUE(r.FOptNoStyles);
  EXPECT_TRUE(r.FOptNoImages);  // the final item gets its comma appended
  // Items that are not named stay false.
  EXPECT_FALSE(r.FOptNoBinary);

  TVoCustomTextReader inner(&doc);
  inner.SetOptions("HTML-xx-NOSTYLES,yy");  // inside a longer text, in any case
  EXPECT_TRUE(inner.FOptNoStyles);

  TVoCustomTextReader none(&doc);
  none.SetOptions("nostyles,");  // without a "-" there are no options
  EXPECT_FALSE(none.FOptNoStyles);
}

TEST_F(Options, EveryItemSetsItsFlag) {
  // Pointers to members of TQuilletReaderWriter let one loop check each flag on the writer, which
  // holds the same fields as the reader.
  const std::pair<const char*, bool TQuilletReaderWriter::*> cases[] = {
      {"-listimages,", &TQuilletReaderWriter::_ListImages},
      {"-softlinebreaks,", &TQuilletReaderWriter::FOptSoftlinebreaks},
      {"-onlybody,", &TQuilletReaderWriter::FOptOnlyBody},
      {"-dontwriteopengroups,", &TQuilletReaderWriter::FOptDontWriteOpenGroups},
      {"-noparnames,", &TQuilletReaderWriter::FOptNoParNames},
      {"-nocompression,", &TQuilletReaderWriter::FOptNoCompression},
      {"-writeheaderfooter,", &TQuilletReaderWriter::Fwriteheaderfooter},
      {"-inheritparattr,", &TQuilletReaderWriter::FOptInheritParAttr},
      {"-ignorefonts,", &TQuilletReaderWriter::FOptIgnoreFonts},
      {"-clipboardoperation,", &TQuilletReaderWriter::FClipboardOperation},
      {"-ignorefontsize,", &TQuilletReaderWriter::FOptIgnoreFontSize},
      {"-nonumstyles,", &TQuilletReaderWriter::FOptNoNumStyles},
      {"-basetext,", &TQuilletReaderWriter::FOptBaseText},
      {"-nomergefields,", &TQuilletReaderWriter::FOptNoMergeFields},
      {"-divtree,", &TQuilletReaderWriter::FOptDivTree},
      {"-nohyperlinks,", &TQuilletReaderWriter::FOptNoHyperlinks},
      {"-nobookmarks,", &TQuilletReaderWriter::FOptNoBookmarks},
      {"-novariables,", &TQuilletReaderWriter::FOptNoVariables},
      {"-nobinary,", &TQuilletReaderWriter::FOptNoBinary},
      {"-nopageinfo,", &TQuilletReaderWriter::FOptNoPageInfo},
      {"-nopagebreaks,", &TQuilletReaderWriter::FOptNoPageBreaks},
      {"-nodefaultfont,", &TQuilletReaderWriter::FOptNoDefaultFont},
      {"-ignorekeepn,", &TQuilletReaderWriter::FOptIgnoreKeepN},
      {"-ignorecollapsedpar,", &TQuilletReaderWriter::FOptIgnoreCollapsedPar},
      {"-alwaysembed,", &TQuilletReaderWriter::FOptAlwaysEmbed},
      {"-dontaddrtfvariables", &TQuilletReaderWriter::FOptDontAddRTFVariables},
      {"-nostarttags", &TQuilletReaderWriter::FOptNoStartTags},
      {"-noafsProtected", &TQuilletReaderWriter::FOptNoafsProtected},  // works despite its capital
      {"-utf8", &TQuilletReaderWriter::FOptUTF8},
      {"-addoutlinelevels", &TQuilletReaderWriter::FOptAddOutlineLevels},
      {"-noinplaceeditors", &TQuilletReaderWriter::FOptNoInplaceEditors},
      {"-dontnesttable,", &TQuilletReaderWriter::FOpt_dontnesttable},
  };
  for (const auto& [item, field] : cases) {
    TVoCustomTextWriter w(&doc);
    // Each item gets a fresh writer and "X" as its format name. FOptNoStyles staying false shows
    // that no item also sets nostyles.
    w.SetOptions(std::string("X") + item);
    EXPECT_TRUE(w.*field) << item;
    EXPECT_FALSE(w.FOptNoStyles) << item;
  }
}

TEST_F(Options, UseNumStylesClearsNoNumStyles) {
  // When both items appear, the nonumstyles flag ends up cleared.
  r.SetOptions("RTF-nonumstyles,-usenumstyles,");
  EXPECT_FALSE(r.FOptNoNumStyles);
}

TEST_F(Options, PathsKeepTheirCase) {
  r.SetOptions("HTML-imgpath:\"C:\\Img\\Pics\",-csspath:\"/Srv/Css\",-nostyles,");
  // Paths are stored without their quotes, and _DefImgPath is false once an image path is given.
  EXPECT_EQ(r.FImgPath, u"C:\\Img\\Pics");
  EXPECT_FALSE(r._DefImgPath);
  EXPECT_EQ(r.FCssPath, u"/Srv/Css");
  EXPECT_TRUE(r.FOptNoStyles);
  // The path is taken out before matching: a path containing an item sets nothing.
  TVoCustomTextReader p(&doc);
  p.SetOptions("-imgpath:\"/x/-nostyles,/\"");
  EXPECT_EQ(p.FImgPath, u"/x/-nostyles,/");
  EXPECT_FALSE(p.FOptNoStyles);
}

TEST_F(Options, CodePage) {
  // Before any option is set, HasOptCodePage is false and the code page already has a value of at
  // least 2. "codepage" with no digits still counts as given, with the value 0.
  EXPECT_FALSE(r.HasOptCodePage);
  EXPECT_GE(r.FOptCodePage, 2);
  r.SetOptions("ANSI-codepage1251,");
  EXPECT_TRUE(r.HasOptCodePage);
  EXPECT_EQ(r.FOptCodePage, 1251);
  TVoCustomTextReader empty(&doc);
  empty.SetOptions("ANSI-codepage,");
  EXPECT_TRUE(empty.HasOptCodePage);
  EXPECT_EQ(empty.FOptCodePage, 0);
}

TEST_F(Options, ReaderWords) {
  // The item "ignoreunkownfonts", spelled as here, sets FOptIgnoreUnknownFonts.
  r.SetOptions("HTML-waitforfragment,-ignoreunkownfonts,");
  EXPECT_TRUE(r.FOptWaitForFragment);
  EXPECT_TRUE(r.FOptIgnoreUnknownFonts);
}

}  // namespace
}  // namespace folion::wp::test
