/*
 * Checks the base64 and hex codecs against known vectors, including empty input and the bytes 0x00
 * and 0xFF. The decoders allow whitespace between whole units and read malformed text as absent.
 */
#include "platform/io/TextCodecs.h"

#include <gtest/gtest.h>

using namespace folion::platform;

namespace {

TEST(TextCodecs, Base64KnownVectorsAndRoundTrip) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF", 2), "AP8="}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(base64Encode(plain), encoded);
    EXPECT_EQ(base64Decode(encoded), plain);
  }
  EXPECT_EQ(base64Decode("Zm9v\r\nYmFy"), "foobar");
}

TEST(TextCodecs, Base64RejectsMalformedText) {
  // Rejected inputs are: padding of the wrong length, a lone character, data after padding, a
  // character outside the alphabet, too much padding, and padding in the middle.
  for (const char* bad : {"Zg=", "Z", "Zg==Zg==", "Zm9v!", "Z===", "Zm=v"}) EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(TextCodecs, Hex) {
  EXPECT_EQ(hexEncode("\x01\xAB\xFF"), "01abff");
  EXPECT_EQ(hexEncode("\x01\xAB", true), "01AB");
  EXPECT_EQ(hexDecode("01 ab\nFF"), "\x01\xAB\xFF");
  // An odd digit count, a non-hex digit, and whitespace splitting one byte's two digits are all
  // errors.
  for (const char* bad : {"0", "0g", "0 1"}) EXPECT_FALSE(hexDecode(bad)) << bad;
  EXPECT_EQ(hexDigitValue('f'), 15);
  EXPECT_EQ(hexDigitValue('x'), -1);
}

}  // namespace
