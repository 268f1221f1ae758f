// Interning, attribute lookups through style chains and the attribute string.
#include "wp/model/attributes/AttrCache.h"
#include "wp/model/attributes/CharAttrModify.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace folion::wp {
namespace {

// Builds a set from three codes derived from i. Because i % 7 and i / 7 together fix i, every i
// below about 450,000 gives a distinct set; for example, i = 20 gives the values 6, 802 and 7.
TVoCharAttr nthSet(int i) {
  TVoCharAttr ca;
  ca.Set(1, static_cast<std::uint16_t>(i % 7));
  ca.Set(3, static_cast<std::uint16_t>(800 + i / 7));
  ca.Set(8, static_cast<std::uint16_t>(i % 13));
  return ca;
}

// Looking up sets that are already interned, in a cache of 10,000 sets; the stride defeats
// the one-entry fast path.
void BM_InternExisting(benchmark::State& state) {
  TVoAttrCache cache;
  // All 10,000 sets are interned before timing starts, so every timed call is a lookup of a set
  // the cache already holds.
  for (int i = 0; i < 10000; ++i) cache.GetIndex(nthSet(i));
  std::vector<TVoCharAttr> probes;
  // 7919 shares no factor with 10,000, so (i * 7919) % 10000 visits every index exactly once per
  // cycle and neighbouring probes land far apart: i = 1 gives 7919, and i = 2 gives 5838.
  for (int i = 0; i < 10000; ++i) probes.push_back(nthSet((i * 7919) % 10000));
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache.GetIndex(probes[k]));
    if (++k == probes.size()) k = 0;
  }
}
BENCHMARK(BM_InternExisting);

// Adding 10,000 new sets to an empty cache.
void BM_InternNew10k(benchmark::State& state) {
  std::vector<TVoCharAttr> sets;
  for (int i = 0; i < 10000; ++i) sets.push_back(nthSet(i));
  for (auto _ : state) {
    // The cache is built inside the loop, so each iteration starts empty and also pays for
    // constructing and destroying it.
    TVoAttrCache cache;
    for (const TVoCharAttr& ca : sets) benchmark::DoNotOptimize(cache.GetIndex(ca));
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_InternNew10k)->Unit(benchmark::kMillisecond);

// A reader's pattern: 100,000 runs with 5,000 distinct sets.
void BM_Intern100kRuns5kDistinct(benchmark::State& state) {
  std::vector<TVoCharAttr> runs;
  // 31 shares no factor with 5,000, so each block of 5,000 runs covers every set once; over
  // 100,000 runs each set recurs 20 times. For example, i = 200 gives 1200.
  for (int i = 0; i < 100000; ++i) runs.push_back(nthSet((i * 31) % 5000));
  for (auto _ : state) {
    TVoAttrCache cache;
    for (const TVoCharAttr& ca : runs) benchmark::DoNotOptimize(cache.GetIndex(ca));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Intern100kRuns5kDistinct)->Unit(benchmark::kMillisecond);

// The first-match scan that the hash index replaces, for comparison (same 10,000-set cache).
void BM_InternExistingLinearScanReference(benchmark::State& state) {
  std::vector<TVoCharAttr> entries;
  for (int i = 0; i < 10000; ++i) entries.push_back(nthSet(i));
  std::size_t k = 0;
  for (auto _ : state) {
    const TVoCharAttr probe = entries[(k * 7919) % entries.size()];
    std::size_t found = 0;
    // The scan stops at the first SameAs match, so its cost grows with the probe's position in the
    // list.
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].SameAs(probe)) {
        found = i;
        break;
      }
    benchmark::DoNotOptimize(found);
    ++k;
  }
}
BENCHMARK(BM_InternExistingLinearScanReference);

// Styles 1 to 10 form one chain, because each style's FStyle names the next one and style 10 ends
// it with 0. Style nr sets codes 17+nr through 24+nr to the value nr, and only style 10 sets
// LINENUM_X.
class ChainStyles : public IVoParStyles {
public:
  explicit ChainStyles(TVoRTFProps& props) {
    for (int nr = 1; nr <= 10; ++nr) {
      auto s = std::make_unique<TVoTextStyle>(props);
      s->FStyle = nr < 10 ? nr + 1 : 0;
      for (int c = 17; c < 25; ++c) s->ASet(c + nr, nr);
      FStyles[nr] = std::move(s);
    }
    FStyles[10]->ASet(voat::LINENUM_X, 360);
  }
  TVoTextStyle* GetStyleElement(int nr) override {
    auto it = FStyles.find(nr);
    // Numbers that are not in the map, including the 0 that ends the chain, yield nullptr.
    return it == FStyles.end() ? nullptr : it->second.get();
  }
  // Only lookup by number takes part in the benchmarks, so name lookups are stubbed.
  int FindStyleNr(std::u16string_view) override { return 0; }
  std::u16string GetStyleName(int) override { return {}; }

private:
  std::map<int, std::unique_ptr<TVoTextStyle>> FStyles;
};

void BM_AGetOwn(benchmark::State& state) {
  TVoRTFProps props;
  TVoTextStyle s(props);
  for (int c = 17; c < 29; ++c) s.ASet(c, c);
  int v = 0;
  // No style collection is installed on props here, so the read can only see the style's own
  // codes.
  for (auto _ : state) benchmark::DoNotOptimize(s.AGet(voat::SpaceAfter, v));
}
BENCHMARK(BM_AGetOwn);

// A code that only the 10th style of the chain defines.
void BM_AGetInheritedTenStyles(benchmark::State& state) {
  TVoRTFProps props;
  ChainStyles styles(props);
  props.SetParStyles(&styles);
  TVoTextStyle s(props);
  // Putting s at the head of the chain means a LINENUM_X lookup misses in s and in styles 1 to 9
  // before style 10 answers.
  s.FStyle = 1;
  for (int c = 17; c < 29; ++c) s.ASet(c, c);
  int v = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.AGetInherited(voat::LINENUM_X, v));
  // The props object outlives styles, which is destroyed first, so it must not keep pointing at
  // it.
  props.SetParStyles(nullptr);
}
BENCHMARK(BM_AGetInheritedTenStyles);

void BM_AttrStringRoundTrip(benchmark::State& state) {
  TVoRTFProps props;
  props.Init();
  TVoTextStyle s(props);
  s.ASetFontName(u"Times New Roman");
  s.ASet(voat::CharFontSize, 1100);
  s.ASetColor(voat::CharColor, 0x123456);
  s.ASetAddCharStyle(3);
  for (int c = 17; c < 24; ++c) s.ASet(c, c * 20);
  s.ASetStringPropW(voat::PAR_NAME, u"cell");
  s.TabstopAdd(720, TTabKind::tkLeft);
  s.TabstopAdd(4320, TTabKind::tkRight, TTabFill::tkDots, 1);
  for (auto _ : state) {
    // Each iteration serializes the style, parses the text into a fresh style and counts the
    // result, so both directions are timed.
    std::string text = s.AGetVoSS(true, true, true, false, false);
    TVoTextStyle t(props);
    t.ASetVoSS(text, false);
    benchmark::DoNotOptimize(t.ACountAttr());
  }
}
BENCHMARK(BM_AttrStringRoundTrip);

// Changing one code over a 10,000-character paragraph made of 100-character runs.
void BM_CharAttrModifyRuns(benchmark::State& state) {
  TVoRTFProps props;
  std::vector<std::uint32_t> words(10000);
  // Character i gets the index of set i / 100, which gives 100 runs of 100 identical indices:
  // characters 0–99 use set 0 and characters 100–199 use set 1.
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = props.Attributes().GetIndex(nthSet(static_cast<int>(i / 100)));
  int size = 1000;
  for (auto _ : state) {
    CharAttrModify(props, words, voat::CharFontSize, TVoCharAttrModifyMode::voSetValue, size);
    // Alternating between 1000 and 1200 makes every call a real change instead of setting the
    // value that is already there.
    size = size == 1000 ? 1200 : 1000;
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CharAttrModifyRuns);

}  // namespace
}  // namespace folion::wp
