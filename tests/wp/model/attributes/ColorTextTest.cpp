#include "wp/model/attributes/ColorText.h"

#include "wp/model/attributes/AttrTypes.h"

#include <gtest/gtest.h>

namespace folion::wp {
namespace {

TEST(ColorText, ReadsEveryForm) {
  struct Case {
    const char* text;
    std::uint32_t color;
  } cases[] = {
      {"", voUndefinedColor},
      {"transparent", voUndefinedColor},
      {"TRANSPARENT", voUndefinedColor},
      {"clRed", 0x0000FF},
      {"clred", 0x0000FF},
      {"RED", 0x0000FF},
      {"navy", 0x800000},
      {"#FF0000", 0x0000FF},     // HTML order: red, green, blue
      {"#102030", 0x302010},
      {"$000000FF", 0x0000FF},   // writer form: skipped pair, blue, green, red
      {"#00FF0000", 0xFF0000},
      {"$FF0000", 0xFF0000},     // "$" + 6: blue, green, red
      {"FF0000", 0x0000FF},      // 6 without prefix: red, green, blue
      {"00FF0000", 0x0000FF},    // 8 without prefix: skipped pair, red, green, blue
      {"0x000000FF", 0x0000FF},  // "0x" reads as "$"
      {"#GG0000", 0x0000FF},     // a bad pair reads as 255
      {"#12345", voUndefinedColor},
      {"#1234567", voUndefinedColor},
      {"clNoSuchColour", voUndefinedColor},
      {" #FF0000 ", 0x0000FF},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorTextToColor(c.text), c.color) << c.text;
}

TEST(ColorText, WritingThenReadingGivesTheSameColour) {
  for (std::uint32_t c : {0x000000u, 0x0000FFu, 0xFFFFFFu, 0x123456u, 0xC0C0C0u, 0x010203u, voUndefinedColor}) {
    std::string text = ColorToColorText(c);
    EXPECT_EQ(ColorTextToColor(text), c) << text;
  }
  EXPECT_EQ(ColorToColorText(0x0000FF), "clRed");
  EXPECT_EQ(ColorToColorText(0x123456), "$00123456");
  // The undefined colour used to come back as white; it is written so that it reads as undefined.
  EXPECT_EQ(ColorToColorText(voUndefinedColor), "transparent");
}

}  // namespace
}  // namespace folion::wp
