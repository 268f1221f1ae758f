/*
 * Checks that engineMessageLine turns a message number and its text into a "Name : text" line:
 * known numbers get their name, and any other number, negatives included, falls back to
 * "Message[n]".
 */
#include "pdfengine/EngineMessages.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineMessages, LinesNameKnownNumbersAndShowOthers) {
  const struct {
    std::int32_t number;
    const char* line;
  } cases[] = {
      {1, "BeforeBeginDoc : t"},   {2, "AfterEndDoc : t"},     {3, "EmbedFont : t"},
      {4, "InputPDFFile : t"},     {24, "AfterBeginDoc : t"},  {25, "BeforeEndDoc : t"},
      {26, "AfterStartPage : t"},  {27, "BeforeEndPage : t"},  {1001, "RTF LOAD : t"},
      {1002, "RTF PageCount : t"}, {1003, "RTF PrintPage : t"}, {5, "Message[5] : t"},
      {-1, "Message[-1] : t"},
  };
  for (const auto& c : cases) EXPECT_EQ(folion::pdf::engineMessageLine(c.number, "t"), c.line);
}

}  // namespace
