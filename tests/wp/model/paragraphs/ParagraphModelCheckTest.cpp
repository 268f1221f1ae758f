// Random edit sequences checked against a plain reference model of the block: text, attribute
// words and objects per paragraph must agree after every step, and every object must be held
// by exactly the paragraph it names.

#include "ParagraphFixture.h"

#include <random>

namespace folion::wp::test {
namespace {

struct RefChar {
  char16_t c;
  std::uint32_t word;
  std::u16string obj;  // empty: no object
};
using RefPar = std::vector<RefChar>;

std::string dumpRef(const RefPar& p) {
  std::string out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (i) out += ' ';
    if (!p[i].obj.empty()) out += "@" + narrow(p[i].obj);
    else out += static_cast<char>(p[i].c);
    out += "/" + std::to_string(p[i].word);
  }
  return out;
}

TEST_F(ParagraphTest, RandomEditsMatchAReferenceModel) {
  std::mt19937 rng(12345);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<RefPar> ref(1);
  par();
  int objects = 0;
  CountedObj::live = 0;
  for (int step = 0; step < 3000; ++step) {
    const int count = static_cast<int>(ref.size());
    const int pi = pick(0, count - 1);
    TParagraph* p = block.FirstPar()->Sibling(pi);
    ASSERT_NE(p, nullptr);
    RefPar& r = ref[static_cast<std::size_t>(pi)];
    const int len = static_cast<int>(r.size());
    switch (pick(0, 5)) {
      case 0: {  // insert text, positions may lie outside
        const int at = pick(-2, len + 2);
        const std::uint32_t w = static_cast<std::uint32_t>(pick(1, 3));
        std::u16string t(static_cast<std::size_t>(pick(1, 4)), static_cast<char16_t>(u'a' + pick(0, 25)));
        p->Insert(at, t, w);
        const int c = std::clamp(at, 0, len);
        for (std::size_t k = 0; k < t.size(); ++k) r.insert(r.begin() + c + static_cast<int>(k), {t[k], w, {}});
        break;
      }
      case 1: {  // insert an object
        const int at = pick(0, len);
        std::u16string name = u"o" + std::u16string(1, static_cast<char16_t>(u'A' + objects++ % 26));
        p->Insert(at, std::make_unique<CountedObj>(name), 7);
        r.insert(r.begin() + at, {kObjectChar, 7, name});
        break;
      }
      case 2: {  // delete a range, possibly sticking out on either side
        const int at = pick(-3, len + 1);
        const int n = pick(0, 6);
        p->DeleteChars(at, n);
        const int from = std::max(at, 0), to = std::min(at + n, len);
        if (n >= 1 && at < len && from < to) r.erase(r.begin() + from, r.begin() + to);
        break;
      }
      case 3: {  // split
        const int at = pick(0, len);
        p->SplitAt(at);
        RefPar tail(r.begin() + at, r.end());
        r.resize(static_cast<std::size_t>(at));
        ref.insert(ref.begin() + pi + 1, std::move(tail));
        break;
      }
      default: {  // join with the next paragraph
        if (pi + 1 >= count) break;
        ASSERT_TRUE(p->DeleteParagraphEnd());
        RefPar& next = ref[static_cast<std::size_t>(pi + 1)];
        r.insert(r.end(), next.begin(), next.end());
        ref.erase(ref.begin() + pi + 1);
        break;
      }
    }
    // Compare the whole block.
    int i = 0;
    int held = 0;
    for (TParagraph* q = block.FirstPar(); q; q = q->NextPar(), ++i) {
      ASSERT_LT(i, static_cast<int>(ref.size()));
      ASSERT_EQ(dump(*q), dumpRef(ref[static_cast<std::size_t>(i)])) << "step " << step;
      for (TVoTextObj* o : q->GetObjList()) ASSERT_EQ(o->ParentPar(), q);
      held += static_cast<int>(q->GetObjList().size());
    }
    ASSERT_EQ(i, static_cast<int>(ref.size()));
    ASSERT_EQ(held, CountedObj::live) << "an object is held twice or leaked, step " << step;
  }
}

}  // namespace
}  // namespace folion::wp::test
