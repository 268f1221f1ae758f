#include "wp/xml/CustomXMLTree.h"

#include <gtest/gtest.h>

#include <string>

using namespace folion::wp;

namespace {

// Depth of the deepest element below the root, counted without recursion.
int treeDepth(const TVoXMLOneLevel& root) {
  int deepest = 0;
  std::vector<std::pair<const TVoXMLOneLevel*, int>> pending{{&root, 0}};
  while (!pending.empty()) {
    const auto [item, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (int i = 0; i < item->Count(); ++i) pending.emplace_back(item->Item(i), depth + 1);
  }
  return deepest;
}

std::string repeat(std::string_view piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// Deeper than the limit, elements attach to the deepest allowed level: nothing is rejected,
// nothing recurses, and the tree writes back.
TEST(XMLHostileInput, DeepNestingIsCappedNotRejected) {
  folion::InputLimits limits;
  limits.maxNestingDepth = 100;
  TVoCustomXMLTree tree(limits);
  int lastCode = -1;
  tree.FOnError = [&](int code, std::size_t) { lastCode = code; };
  tree.LoadFromString(repeat("<a>", 5000) + "x" + repeat("</a>", 5000) + "<b/>");
  EXPECT_EQ(lastCode, -1);
  EXPECT_EQ(treeDepth(tree.Root()), 101);
  EXPECT_NE(tree.Find("b"), nullptr);
  const std::string saved = tree.AsANSIString();
  TVoCustomXMLTree again(limits);
  again.LoadFromString(saved);
  EXPECT_TRUE(again.Root().SameAs(tree.Root()));

  // With the default limit a deep unclosed document still loads, copies, compares and is freed.
  TVoCustomXMLTree deep;
  deep.LoadFromString(repeat("<d>", 50000));
  EXPECT_EQ(treeDepth(deep.Root()), static_cast<int>(folion::InputLimits().maxNestingDepth) + 1);
  EXPECT_TRUE(deep.Root().Duplicate()->SameAs(deep.Root()));
}

TEST(XMLHostileInput, ProgrammaticDeepTreesNeedNoRecursion) {
  TVoCustomXMLTree tree;
  TVoXMLOneLevel* item = &tree.Root();
  for (int i = 0; i < 100000; ++i) item = item->AppendTag("n");
  EXPECT_NE(tree.FindRecursive("missing"), item);
  const std::string saved = tree.AsANSIString();
  EXPECT_EQ(saved.size(), 100000u * 7 + 47);
  tree.Clear();
}

TEST(XMLHostileInput, HugeAttributeCountsStayLinear) {
  std::string tag = "<a";
  for (int i = 0; i < 100000; ++i) tag += " p" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  tag += "/>";
  TVoCustomXMLTree tree;
  tree.LoadFromString(tag);
  ASSERT_NE(tree.Find("a"), nullptr);
  EXPECT_EQ(tree.Find("a")->FParams.size(), 100000u);
  tree.AppendFromString(tag);  // merging indexes by name instead of searching per attribute
  EXPECT_EQ(tree.Find("a")->FParams.size(), 100000u);
}

// Each of these would cost the square of the input size if a scan restarted per construct.
TEST(XMLHostileInput, RepeatedBrokenConstructsStayLinear) {
  const std::string inputs[] = {
      repeat("<a>", 10000) + repeat("</b>", 100000),  // stray end tags under a deep stack
      repeat("<a x='>", 200000),                      // quotes that never close
      repeat("<a x=\">", 200000),
      repeat("&", 1000000),
      repeat("<!x", 200000),
      repeat("<!DOCTYPE [", 100000),
  };
  for (const std::string& input : inputs) {
    TVoCustomXMLTree tree;
    tree.LoadFromString(input);
    SUCCEED();
  }
}

TEST(XMLHostileInput, UnterminatedConstructsAtTheEnd) {
  struct Case {
    const char* input;
    const char* lastElement;  // name of the last top-level element, or "" for none
  };
  const Case cases[] = {
      {"<a", "a"},
      {"<a b=\"unterminated", "a"},
      {"<a><!-- never closed", "a"},
      {"<a><![CDATA[ never closed", "a"},
      {"<?xml version=\"1.0\"", ""},
      {"<!DOCTYPE x [ <!ENTITY", ""},
      {"<a>&#", "a"},
      {"<a>&amp", "a"},
      {"<", ""},
      {"</", ""},
      {"<a></", "a"},
      {"<a/", "a"},
      {"\xEF\xBB\xBF", ""},
  };
  for (const Case& c : cases) {
    TVoCustomXMLTree tree;
    tree.FManageXML = true;
    tree.LoadFromString(c.input);
    const int count = tree.Root().Count();
    if (*c.lastElement) {
      ASSERT_GT(count, 0) << c.input;
      EXPECT_EQ(tree.Root().Item(count - 1)->GetName(), c.lastElement) << c.input;
    } else {
      EXPECT_EQ(count, 0) << c.input;
    }
    TVoCustomXMLTree again;
    again.LoadFromString(tree.AsANSIString());
    EXPECT_TRUE(again.Root().SameAs(tree.Root())) << c.input;
  }
}

TEST(XMLHostileInput, ArbitraryBytesNeverCrash) {
  // A small deterministic generator over the bytes that steer the scanner.
  const char alphabet[] = "<>/!?-[]=\"' &#;xa\0\r\n\tCDAT";
  std::uint32_t state = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string input;
    for (int i = 0; i < 400; ++i) {
      state = state * 1103515245u + 12345u;
      input += alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    TVoCustomXMLTree tree;
    tree.FHTMLMode = round % 3 == 0;
    tree.FAllowTextOutsideOfTags = round % 2 == 0;
    tree.LoadFromString(input);
    TVoCustomXMLTree again;
    again.FHTMLMode = tree.FHTMLMode;
    again.LoadFromString(tree.AsANSIString());
  }
}

}  // namespace
