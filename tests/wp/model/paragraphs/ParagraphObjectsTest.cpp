// Object builders: pairs around a text, single and paired objects inserted at a position,
// field objects from the block's factory, the open pair at a position, and slot reuse.

#include "ParagraphFixture.h"

namespace folion::wp::test {
namespace {

class FieldObj : public CountedObj {
public:
  // Keeps the text and mode handed to the factory so tests can check that they arrived.
  FieldObj(std::u16string name, std::u16string text, std::uint32_t mode)
      : CountedObj(std::move(name)), FText(std::move(text)), FMode(mode) {}
  std::u16string FText;
  std::uint32_t FMode;
};

// A block whose document makes the objects (as the document's object classes will).
class FactoryBlock : public FakeBlock {
public:
  using FakeBlock::FakeBlock;
  // When makes is false, both factories return nullptr, which makes the paragraph fall back to its
  // own objects.
  std::unique_ptr<TVoTextObj> NewTextObj(TVoTextObjType t) override {
    if (!makes) return nullptr;
    return std::make_unique<CountedObj>(u"n" + std::u16string(1, static_cast<char16_t>(u'0' + static_cast<int>(t))));
  }
  std::unique_ptr<TVoTextObj> NewFieldObj(std::u16string_view name, std::u16string_view text,
                                          std::uint32_t mode) override {
    if (!makes) return nullptr;
    return std::make_unique<FieldObj>(std::u16string(name), std::u16string(text), mode);
  }
  bool makes = true;
};

class ObjectBuilderTest : public ::testing::Test {
protected:
  ObjectBuilderTest() : block(props, &doc) { props.Init(); }
  TVoRTFProps props;
  FakeDocument doc;
  FactoryBlock block;
};

constexpr auto kLink = TVoTextObjType::voobjHyperlink;
constexpr auto kMark = TVoTextObjType::voobjBookmark;

TEST_F(ObjectBuilderTest, AppendNewObjectPairWrapsTheText) {
  TParagraph* p = block.Add(u"a", 1);
  TVoTextObj* open = p->AppendNewObjectPair(kLink, u"g\x01o", 2);
  // An opening placeholder, the text and a closing placeholder are appended, all with attribute 2;
  // the control character in the text is stored as a space, so the closer lands at position 5.
  EXPECT_EQ(dump(*p), "a/1 @n2/2 g/2  /2 o/2 @n2/2");
  ASSERT_EQ(p->GetObjectRef(1), open);
  EXPECT_EQ(p->CharItem(1), kObjectOpenChar);
  EXPECT_EQ(p->CharItem(5), kObjectCloseChar);
  EXPECT_TRUE(open->HasMode(voobjUsedPairwise) && open->HasMode(voobjIsOpening));
  TVoTextObj* close = p->GetObjectRef(5);
  EXPECT_TRUE(close->HasMode(voobjUsedPairwise) && close->HasMode(voobjIsClosing));
  EXPECT_EQ(open->ObjType(), kLink);
  EXPECT_EQ(close->ObjType(), kLink);
}

TEST_F(ObjectBuilderTest, OpenObjectAtMatchesNestedPairsByDepth) {
  // a [L b [L c ]L d ]L e [M f ]M, positions 0–11
  TParagraph* p = block.Add(u"a", 0);
  // An opening without its closer; the matching closer is added after "d" below.
  TVoTextObj* outer = p->InsertNewObject(1, kLink, true, false, 0);
  p->Append(u"b", 0);
  TVoTextObj* inner = p->AppendNewObjectPair(kLink, u"c", 0);
  p->Append(u"d", 0);
  p->InsertNewObject(p->CharCount(), kLink, true, true, 0);
  p->Append(u"e", 0);
  TVoTextObj* mark = p->AppendNewObjectPair(kMark, u"f", 0);
  ASSERT_EQ(narrow(p->Text()), "abcdef");
  struct Case {
    std::int32_t pos;
    TVoTextObjTypes types;
    TVoTextObj* expected;
  };
  const TVoTextObjTypes links = textObjTypeBit(kLink);
  const TVoTextObjTypes marks = textObjTypeBit(kMark);
  // Positions run a0 [1 b2 [3 c4 ]5 d6 ]7 e8 [9 f10 ]11. An opening character is not inside its
  // own pair, while a closing character is, so 5 gives inner and 7 gives outer.
  const Case cases[] = {
      {0, links, nullptr}, {1, links, nullptr},  {2, links, outer},        {4, links, inner},
      {5, links, inner},   {6, links, outer},    {7, links, outer},        {8, links, nullptr},
      {10, links, nullptr}, {10, marks, mark},   {10, links | marks, mark}, {12, marks, nullptr},
      {99, links, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p->OpenObjectAt(c.pos, c.types), c.expected) << c.pos;
    // InbetweenObjects is true exactly where OpenObjectAt finds an object.
    EXPECT_EQ(p->InbetweenObjects(c.pos, c.types), c.expected != nullptr) << c.pos;
  }
  EXPECT_EQ(p->OpenObjectAt(5, kLink), inner);
}

TEST_F(ObjectBuilderTest, InsertNewObjectPlaceholders) {
  TParagraph* p = block.Add(u"xy", 1);
  struct Case {
    bool hasClosing, isClosing;
    char16_t placeholder;
    bool opening, closing;
  };
  const Case cases[] = {
      {false, false, kObjectChar, false, false},
      {false, true, kObjectChar, false, false},
      {true, false, kObjectOpenChar, true, false},
      {true, true, kObjectCloseChar, false, true},
  };
  for (const Case& c : cases) {
    // Each case inserts at position 1, pushing earlier objects to the right; the placeholder
    // depends on the two flags and the object takes the given attribute 4.
    TVoTextObj* o = p->InsertNewObject(1, kMark, c.hasClosing, c.isClosing, 4);
    ASSERT_EQ(p->GetObjectRef(1), o);
    EXPECT_EQ(p->CharItem(1), c.placeholder);
    EXPECT_EQ(p->GetCharAttr(1), 4u);
    EXPECT_EQ(o->HasMode(voobjIsOpening), c.opening);
    EXPECT_EQ(o->HasMode(voobjIsClosing), c.closing);
    EXPECT_EQ(o->HasMode(voobjUsedPairwise), c.hasClosing);
  }
  // Text() leaves out object placeholders, so only "xy" remains.
  EXPECT_EQ(narrow(p->Text()), "xy");
}

TEST_F(ObjectBuilderTest, AppendTextObjectUsesTheFactoryAndFallsBack) {
  TParagraph* p = block.Add(u"", 0);
  // AppendTextObject asks the block's field factory first, passing the name, text and mode.
  auto* field = dynamic_cast<FieldObj*>(p->AppendTextObject(u"DATE", u"2026-12-14", 0x10, 3));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->FText, u"2026-12-14");
  EXPECT_EQ(field->FMode, 0x10u);
  EXPECT_EQ(field->ObjType(), TVoTextObjType::voobjTextObject);
  EXPECT_EQ(field->Name(), u"DATE");
  // With the factory returning nothing, the paragraph makes a plain object that still keeps the
  // name and the type.
  block.makes = false;
  TVoTextObj* plain = p->AppendTextObject(u"PAGE", u"1", 0, 3);
  EXPECT_EQ(dynamic_cast<FieldObj*>(plain), nullptr);
  EXPECT_EQ(plain->Name(), u"PAGE");
  EXPECT_EQ(plain->ObjType(), TVoTextObjType::voobjTextObject);
  EXPECT_EQ(dump(*p), "@DATE/3 @PAGE/3");
  EXPECT_TRUE(p->HasObjects(false, textObjTypeBit(TVoTextObjType::voobjTextObject)));
  EXPECT_FALSE(p->HasObjects(false, textObjTypeBit(kLink)));
  EXPECT_TRUE(p->HasObjects(true, 0));
}

TEST_F(ObjectBuilderTest, FreedSlotsAreReusedLowestFirst) {
  TParagraph* p = block.Add(u"", 0);
  // Six objects fill slots 1 to 6, one per character.
  for (int i = 0; i < 6; ++i) p->AppendNewObject(kMark, 0);
  ASSERT_EQ(p->ObjectSlotCount(), 6u);
  // Deleting a character frees its object and empties its slot.
  p->DeleteChars(3, 1);
  // Characters 3 and 1 hold the objects in slots 4 and 2, and deleting them frees those two slots.
  p->DeleteChars(1, 1);
  ASSERT_EQ(p->GetVoTextObj(2), nullptr);
  ASSERT_EQ(p->GetVoTextObj(4), nullptr);
  // New objects take the free slots from the lowest up (2, then 4) before a fresh slot 7 is
  // opened.
  const std::uint32_t expected[] = {2, 4, 7};
  for (std::uint32_t nr : expected) {
    p->AppendNewObject(kMark, 0);
    EXPECT_EQ(p->GetObjectIndex(p->CharCount() - 1), nr);
  }
  // Every character still names its own object, each object once.
  std::set<const TVoTextObj*> seen;
  for (std::int32_t i = 0; i < p->CharCount(); ++i) {
    ASSERT_NE(p->GetObjectRef(i), nullptr);
    EXPECT_EQ(p->GetObjectRef(i)->ParentPar(), p);
    EXPECT_TRUE(seen.insert(p->GetObjectRef(i)).second);
  }
}

TEST_F(ObjectBuilderTest, SetObjectRefReplacesAndFrees) {
  TParagraph* p = block.Add(u"xy", 1);
  // The counter is reset because objects from earlier tests may still be counted.
  CountedObj::live = 0;
  p->SetObjectRef(1, std::make_unique<CountedObj>(u"a"));
  EXPECT_EQ(dump(*p), "x/1 @a/1");
  p->SetObjectRef(1, std::make_unique<CountedObj>(u"b"));
  EXPECT_EQ(dump(*p), "x/1 @b/1");
  EXPECT_EQ(CountedObj::live, 1);  // the replaced object is freed
  p->SetObjectRef(1, nullptr);
  EXPECT_EQ(CountedObj::live, 0);
  // The object passed in is freed as well, so the live count stays 0.
  p->SetObjectRef(5, std::make_unique<CountedObj>(u"c"));  // outside the text: nothing
  EXPECT_EQ(CountedObj::live, 0);
}

}  // namespace
}  // namespace folion::wp::test
