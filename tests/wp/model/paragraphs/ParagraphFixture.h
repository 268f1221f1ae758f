#pragma once
// Fakes for the seams a paragraph calls (document, text block) and a compact dump of a
// paragraph's characters: "a/1 b/1 @x/2" = text, attribute index, object placeholder named x.

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"

#include "../ModelFakes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace folion::wp::test {

// A text object that counts its live instances: frees and copies are visible to tests.
class CountedObj : public TVoTextObj {
public:
  explicit CountedObj(std::u16string name) {
    SetName(std::move(name));
    ++live;
  }
  ~CountedObj() override { --live; }
  std::unique_ptr<TVoTextObj> CreateCopy(TParagraph*) const override {
    auto c = std::make_unique<CountedObj>(Name());
    return c;
  }
  static inline int live = 0;
};

inline std::string narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out;
}

// "a/1 b/1 @x/2": one entry per character; flags shown as "+f<hex>" when set.
inline std::string dump(const TParagraph& p) {
  std::string out;
  for (std::int32_t i = 0; i < p.CharCount(); ++i) {
    if (i) out += ' ';
    const char16_t c = p.CharItem(i);
    if (TVoTextObj* o = p.GetObjectRef(i)) out += "@" + narrow(o->Name());
    else if (c < 32) out += "\\" + std::to_string(c);
    else out += static_cast<char>(c < 128 ? c : '?');
    const std::uint32_t w = p.GetCharAttr(i);
    out += "/" + std::to_string(w & kCharAttrIndexMask);
    if (w & kCharAttrFlagMask) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "+f%02X", w >> 24);
      out += buf;
    }
  }
  return out;
}

// Names every paragraph of the block in document order, with its depth: "a b >c >>d e".
inline std::string order(const FakeBlock& block) {
  std::string out;
  for (TParagraph* p = block.FirstPar(); p; p = p->Next()) {
    if (!out.empty()) out += ' ';
    out += std::string(static_cast<std::size_t>(p->depth()), '>') + narrow(p->Text());
  }
  return out;
}

// Every link agrees with its counterpart.
inline void expectConsistent(const FakeBlock& block) {
  for (TParagraph* p = block.FirstPar(); p; p = p->Next()) {
    if (p->NextPar()) {
      EXPECT_EQ(p->NextPar()->PrevPar(), p);
      EXPECT_EQ(p->NextPar()->ParentPar(), p->ParentPar());
    }
    if (p->ChildPar()) {
      EXPECT_EQ(p->ChildPar()->ParentPar(), p);
      EXPECT_EQ(p->ChildPar()->PrevPar(), nullptr);
    }
    EXPECT_EQ(p->Block(), &block);
  }
  if (block.FirstPar()) {
    EXPECT_EQ(block.FirstPar()->PrevPar(), nullptr);
    EXPECT_EQ(block.FirstPar()->ParentPar(), nullptr);
  }
}

// "F" merge-first, "M" merge, "V" row-merge-first, "R" row-merge, "." plain; rows split by "|".
inline std::string shape(const TParagraph* table) {
  std::string out;
  for (TParagraph* row = table->ChildPar(); row; row = row->NextPar()) {
    if (!out.empty()) out += '|';
    for (TParagraph* c = row->ChildPar(); c; c = c->NextPar()) {
      EXPECT_TRUE(c->prop.has(paprIsTable));
      out += c->prop.has(paprColMergeFirst) ? 'F'
             : c->prop.has(paprColMerge)    ? 'M'
             : c->prop.has(paprRowMergeFirst) ? 'V'
             : c->prop.has(paprRowMerge)    ? 'R'
                                            : '.';
    }
  }
  return out;
}

class ParagraphTest : public ::testing::Test {
protected:
  ParagraphTest() : block(props, &doc) { props.Init(); }
  TParagraph* par(std::u16string_view text = u"", std::uint32_t ca = 0) { return block.Add(text, ca); }

  TVoRTFProps props;
  FakeDocument doc;
  FakeBlock block;
};

}  // namespace folion::wp::test
