#include "wp/model/attributes/AttrCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace folion::wp {
namespace {

TEST(AttrCodes, EveryCodeHasUniqueNamesAndADescriptionStartingWithItsNumber) {
  std::set<std::string> full, shortNames;
  for (int c = 1; c <= voatLastCode; ++c) {
    const TVoAttrCodeInfo* info = attrCodeInfo(c);
    ASSERT_NE(info, nullptr) << c;
    EXPECT_TRUE(full.insert(std::string(info->Name)).second) << info->Name;
    EXPECT_TRUE(shortNames.insert(std::string(info->ShortName)).second) << info->ShortName;
    EXPECT_EQ(info->Description.substr(0, std::to_string(c).size() + 2), "[" + std::to_string(c) + "]");
    // Every name finds its own code in both lookups.
    EXPECT_EQ(findAttrCodeByName(info->Name, false), c);
    EXPECT_EQ(findAttrCodeByName(info->ShortName, true), c);
  }
  EXPECT_EQ(attrCodeInfo(0), nullptr);
  EXPECT_EQ(attrCodeInfo(180), nullptr);
}

TEST(AttrCodes, NameLookupRules) {
  struct Case {
    const char* name;
    bool abbreviated;
    int code;
  } cases[] = {
      {"charfont", false, 1},     // full names ignore case
      {"cF", true, 1},            // short names are exact
      {"cf", true, 0},            // … and case-sensitive (no full name "cf" either)
      {"CharFontSize", true, 3},  // abbreviated falls back to full names
      {"cS", false, 0},           // full form does not read short names
      {"ParKeep", true, 93},
      {"Nonsense", false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(findAttrCodeByName(c.name, c.abbreviated), c.code) << c.name;
}

TEST(AttrCodes, KindsAndTemplateExemptions) {
  EXPECT_EQ(attrCodeKind(voat::CharFont), TVoExpectedValueForCode::voexFONT);
  EXPECT_EQ(attrCodeKind(voat::NumberFONT), TVoExpectedValueForCode::voexFONT);
  EXPECT_EQ(attrCodeKind(voat::UnderlineColor), TVoExpectedValueForCode::voexCOLOR);
  EXPECT_EQ(attrCodeKind(voat::PAR_NAME), TVoExpectedValueForCode::voexSTRING);
  int exempt = 0;
  for (int c = 0; c <= 255; ++c) exempt += isTemplateRedirectedCode(c) ? 0 : 1;
  EXPECT_EQ(exempt, 8);
  for (int c : {59, 92, 93, 94, 126, 150, 168, 169}) EXPECT_FALSE(isTemplateRedirectedCode(c)) << c;
}

}  // namespace
}  // namespace folion::wp
