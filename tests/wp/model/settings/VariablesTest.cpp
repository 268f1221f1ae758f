/*
 * Tests the collection of named document variables. It covers text and stream values, lookups that
 * ignore case or accept a prefix, and the options given to new variables. It also checks saving
 * and loading one value through a stream or a file, the standard information names, what clearing
 * the document keeps, and deep copying.
 */
#include "wp/model/settings/ExtraDataCollection.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace folion::wp {
namespace {

TEST(Variables, AddedByNameAreSavedAndLoadedWithRTF) {
  TVoRTFExtraDataCollection vars;
  TVoRTFExtraDataItem& title = vars.AddString(u"Title", u"Report");
  // A variable created by name gets the RTF save and load options and text mode.
  EXPECT_EQ(title.Options(), (TVoRTFExtraDataOptions{voxSaveToRTF, voxLoadFromRTF}));
  EXPECT_EQ(title.Mode(), voxText);
  // The third argument appends to the existing value, so "Report" and " 2026" are joined.
  vars.AddString(u"title", u" 2026", true);  // names ignore case
  EXPECT_EQ(vars.Count(), 1);
  EXPECT_EQ(vars.GetString(u"TITLE"), u"Report 2026");
  vars.SetString(u"Title", u"New");
  EXPECT_EQ(vars.GetString(u"Title"), u"New");
  EXPECT_EQ(vars.GetString(u"missing"), u"");

  vars.AddString(u"CustomerName", u"A");
  // With the second argument true a prefix is enough, so "customer" finds CustomerName; without it
  // the full name is needed.
  EXPECT_EQ(vars.FindVar(u"customer", true), &vars.Items(1));
  EXPECT_EQ(vars.FindVar(u"customer"), nullptr);
  EXPECT_EQ(vars.Find(u"Title", voxData), nullptr);
  EXPECT_EQ(&vars.GetVarItem(u"CUSTOMERNAME"), &vars.Items(1));
  // GetVarItem creates a missing variable, which is why Count reaches 3.
  EXPECT_EQ(vars.GetVarItem(u"Fresh").Options(), (TVoRTFExtraDataOptions{voxSaveToRTF, voxLoadFromRTF}));
  EXPECT_EQ(vars.Count(), 3);
}

TEST(Variables, StreamsAndModes) {
  TVoRTFExtraDataCollection vars;
  // The length is passed explicitly because the bytes include a zero.
  platform::MemoryStream src(std::string("\x00\x01\xff", 3));
  TVoRTFExtraDataItem& blob = vars.AddStream(u"Blob", src);
  EXPECT_EQ(blob.Mode(), voxData);
  ASSERT_NE(vars.GetStream(u"blob"), nullptr);
  EXPECT_EQ(vars.GetStream(u"blob")->data(), std::string("\x00\x01\xff", 3));
  // A data variable has no text value.
  EXPECT_EQ(vars.GetString(u"Blob"), u"");

  // AddStreamItem on an existing name empties its data but keeps the same object, so the earlier
  // reference stays valid.
  vars.AddStreamItem(u"Blob");  // emptied, same item
  EXPECT_EQ(vars.Count(), 1);
  EXPECT_EQ(blob.data().size(), 0u);

  // Adding text under the name of a data variable switches it to text mode, and GetStream then
  // returns null.
  vars.AddString(u"Blob", u"now text");  // becomes a text variable
  EXPECT_EQ(blob.Mode(), voxText);
  EXPECT_EQ(vars.GetStream(u"Blob"), nullptr);

  InputLimits small;
  small.maxPartBytes = 2;
  platform::MemoryStream big(std::string("abc"));
  // Three bytes against a limit of 2 throw ELimitExceeded, and no variable is left behind.
  EXPECT_THROW(vars.AddStream(u"Big", big, small), ELimitExceeded);
  EXPECT_EQ(vars.FindVar(u"Big"), nullptr);
}

TEST(Variables, ItemValueSurvivesStreamAndFile) {
  TVoRTFExtraDataItem text(u"Author");
  // The text holds a non-ASCII letter and a character that needs two UTF-16 units, so the round
  // trip covers both.
  text.Settext(u"J\u00fcrgen \U0001F600");
  platform::MemoryStream m;
  text.SaveToStream(m);
  m.setPosition(0);
  TVoRTFExtraDataItem back(u"Author");
  back.LoadFromStream(m);
  EXPECT_EQ(back.text(), text.text());

  platform::MemoryStream bad(std::string("\xff\xfe"));
  // Bytes that fail to convert throw EConvertError and leave the earlier text in place.
  EXPECT_THROW(back.LoadFromStream(bad), EConvertError);
  EXPECT_EQ(back.text(), text.text());

  TVoRTFExtraDataItem data(u"Picture");
  data.SetMode(voxData);
  data.data().write(std::string("\x89PNG\x00", 5));
  const auto file = std::filesystem::temp_directory_path() / "folion_settings_variable.bin";
  data.SaveToFile(file);
  TVoRTFExtraDataItem loaded(u"Picture");
  loaded.SetMode(voxData);
  loaded.LoadFromFile(file);
  std::filesystem::remove(file);
  EXPECT_EQ(loaded.data().data(), data.data().data());
  // The file was removed above, so loading it again throws EFileError.
  EXPECT_THROW(loaded.LoadFromFile(file), EFileError);
}

TEST(Variables, StandardInformationNames) {
  for (const char16_t* name : {u"Title", u"Subject", u"Author", u"Keywords", u"Operator", u"DocComm",
                               u"Generator", u"Manager", u"Company", u"Category", u"HLinkBase"})
    EXPECT_TRUE(TVoRTFExtraDataItem(name).IsStandardRTFInfo());
  // The check is case-sensitive, and a name that only starts like a standard one does not count.
  for (const char16_t* name : {u"Comment", u"title", u"", u"HLinkBase2"})
    EXPECT_FALSE(TVoRTFExtraDataItem(name).IsStandardRTFInfo());
}

TEST(Variables, ClearingTheDocumentKeepsMarkedVariables) {
  TVoRTFExtraDataCollection vars;
  vars.AddString(u"Plain", u"1");
  auto& keep = vars.AddString(u"Keep", u"2");
  keep.SetOptions({voxDoNotClear});
  auto& empty = vars.AddString(u"Emptied", u"3");
  empty.SetOptions({voxDoNotRemoveOnClear, voxInvisible});
  auto& both = vars.AddString(u"Both", u"4");
  both.SetOptions({voxDoNotClear, voxDoNotRemoveOnClear});

  // While FLocked is set, ClearForDocument removes nothing.
  vars.FLocked = true;
  vars.ClearForDocument();
  EXPECT_EQ(vars.Count(), 4);

  vars.FLocked = false;
  // Unlocked, Plain is removed. Keep keeps its value through voxDoNotClear. Emptied stays but
  // loses its value and keeps its options, and Both keeps entry and value.
  vars.ClearForDocument();
  ASSERT_EQ(vars.Count(), 3);
  EXPECT_EQ(vars.GetString(u"Keep"), u"2");
  ASSERT_NE(vars.FindVar(u"Emptied"), nullptr);
  EXPECT_EQ(vars.GetString(u"Emptied"), u"");
  EXPECT_EQ(vars.FindVar(u"Emptied")->Options(), (TVoRTFExtraDataOptions{voxDoNotRemoveOnClear, voxInvisible}));
  EXPECT_EQ(vars.GetString(u"Both"), u"4");
  EXPECT_EQ(vars.FindVar(u"Plain"), nullptr);
}

TEST(Variables, AssignCopiesEverything) {
  TVoRTFExtraDataCollection a, b;
  a.AddString(u"T", u"x").SetSubType(voxNumber);
  platform::MemoryStream s(std::string("bytes"));
  a.AddStream(u"D", s);
  b.AddString(u"Old", u"gone");
  // Assign replaces b's contents, so Old disappears.
  b.Assign(a);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(b.Items(0).SubType(), voxNumber);
  EXPECT_EQ(b.GetStream(u"D")->data(), "bytes");
  // Writing to the source's data after Assign leaves the copy unchanged, so the bytes were copied,
  // not shared.
  a.Items(1).data().write(std::string("more"));
  EXPECT_EQ(b.GetStream(u"D")->data(), "bytes");
  EXPECT_EQ(b.FindVar(u"Old"), nullptr);
}

}  // namespace
}  // namespace folion::wp
