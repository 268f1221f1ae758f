#include "platform/text/CaseMapping.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace folion::platform;

namespace {

TEST(CaseMapping, SimpleMappingsKeepLength) {
  EXPECT_EQ(toUpper(u"grüße ǆ ı"), u"GRÜßE Ǆ I");
  EXPECT_EQ(toLower(u"İSTANBUL ΣΑΣ"), u"istanbul σασ");  // no final-sigma or dot context rules
  EXPECT_EQ(toLower(u"ÄÖÜ ABC"), u"äöü abc");
  // Supplementary characters map as one code point (Deseret).
  EXPECT_EQ(toUpper(u"\U00010428"), u"\U00010400");
  const std::u16string lone(1, char16_t(0xD801));
  EXPECT_EQ(toUpper(lone), lone);
}

TEST(CaseMapping, FullMappingsMayChangeLength) {
  EXPECT_EQ(toUpperFull(u"straße"), u"STRASSE");
  EXPECT_EQ(toLowerFull(u"ABC"), u"abc");
}

TEST(CaseMapping, IndependentOfTheProcessLocale) {
  // A Turkish locale must not turn "i" into dotted capital I.
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "tr_TR.UTF-8");
  EXPECT_EQ(toUpper(u"i"), u"I");
  EXPECT_EQ(toUpperUtf8("istanbul"), "ISTANBUL");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(CaseMapping, ComparisonsIgnoringCase) {
  EXPECT_TRUE(equalsIgnoreCase(u"Überschrift 1", u"überSCHRIFT 1"));
  EXPECT_FALSE(equalsIgnoreCase(u"abc", u"abd"));
  EXPECT_TRUE(equalsIgnoreCaseUtf8("Heading", "HEADING"));
  EXPECT_TRUE(asciiEqualsIgnoreCase("RTF-NoStyles", "rtf-nostyles"));
  EXPECT_FALSE(asciiEqualsIgnoreCase("ä", "Ä"));  // ASCII forms leave other bytes alone
  EXPECT_EQ(asciiLower("AbC-ß"), "abc-ß");
  EXPECT_EQ(asciiUpper("docx"), "DOCX");
}

}  // namespace
