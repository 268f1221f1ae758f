#include "cli/CommandLine.h"

#include <gtest/gtest.h>

using namespace folion::cli;

namespace {

TEST(Arguments, OptionsFlagsAndPositionals) {
  const Arguments a({"--from", "932", "in.txt", "--to=utf-8", "--trace", "out.txt"}, {"from", "to"});
  EXPECT_TRUE(a.error().empty());
  EXPECT_EQ(a.option("from"), "932");
  EXPECT_EQ(a.option("to"), "utf-8");
  EXPECT_TRUE(a.flag("trace"));
  EXPECT_FALSE(a.option("trace"));
  EXPECT_EQ(a.positional(), (std::vector<std::string>{"in.txt", "out.txt"}));

  const Arguments missing({"in", "--from"}, {"from"});
  EXPECT_EQ(missing.error(), "option --from needs a value");
}

}  // namespace
