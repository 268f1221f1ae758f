// Style lookup by name as readers do it per paragraph, renumbering a long outline and the number
// text of its last paragraph.

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/NumberText.h"
#include "wp/model/styles/StyleCollection.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace folion::wp {
namespace {

// The name is built as a narrow string and widened character by character, which holds here
// because it contains only ASCII letters, digits and a blank.
std::u16string styleName(int i) {
  std::string s = "Style " + std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

void BM_FindStyleByName(benchmark::State& state) {
  TVoRTFProps props;
  TVoRTFStyleCollection styles(props);
  props.SetParStyles(&styles);
  const int count = static_cast<int>(state.range(0));
  std::vector<std::u16string> names;
  for (int i = 0; i < count; ++i) {
    // Odd i give "Style 3", while even i drop the first six characters and prefix "s", so 4 gives
    // "s4".
    names.push_back(i % 2 ? styleName(i) : u"s" + styleName(i).substr(6));  // with and without a blank
    styles.Add(names.back());
  }
  for (auto _ : state) {
    // For count = 500, 7919 % 500 is 419, which shares no factor with 500, so every 500 lookups
    // visit each name once.
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(styles.FindStyle(names[(i * 7919) % count]));
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  // The styles object is destroyed before props, so props must stop pointing at it first.
  props.SetParStyles(nullptr);
}
BENCHMARK(BM_FindStyleByName)->Arg(500)->Unit(benchmark::kMillisecond);

// 10,000 paragraphs of the default outline cycling through levels 1, 2, 3.
struct Outline {
  // Declaration order matters: styles and numbers are built from props, and members are
  // initialized in the order they are declared.
  TVoRTFProps props;
  TVoRTFStyleCollection styles{props};
  TVoRTFNumberStyleCollection numbers{props};
  std::unique_ptr<TParagraph> first;
  TParagraph* last = nullptr;

  explicit Outline(int n) {
    props.SetParStyles(&styles);
    props.SetNumStyles(&numbers);
    numbers.FGenerateLegalOutlineAsDefault = true;
    props.Init();
    TVoGroupSlots slots;
    // The option is set before Init, and the slots then give one number style per level; level i %
    // 3 + 1 runs 1, 2, 3, 1, and so on.
    numbers.InitGroupArray(1, slots);
    for (int i = 0; i < n; ++i) {
      auto p = std::make_unique<TParagraph>(props);
      const int level = i % 3 + 1;
      p->ASet(voat::NumberStyle, slots.Style[level - 1]->FStyleID);
      p->ASet(voat::NumberLevel, level);
      TParagraph* raw = p.get();
      // The first paragraph stays owned by first, and each later one is handed to its predecessor
      // through SetNextPar. last tracks the tail as a plain pointer.
      if (!first)
        first = std::move(p);
      else
        last->SetNextPar(std::move(p));
      last = raw;
    }
  }
  ~Outline() {
    // The chain is freed through FreeChain after release, and props is unhooked from both
    // collections, which are destroyed before it.
    TParagraph::FreeChain(first.release());
    props.SetParStyles(nullptr);
    props.SetNumStyles(nullptr);
  }
};

void BM_RenumberOutline(benchmark::State& state) {
  Outline doc(static_cast<int>(state.range(0)));
  for (auto _ : state) RenumberText(doc.numbers, doc.first.get(), nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenumberOutline)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_NumberTextOfLastParagraph(benchmark::State& state) {
  Outline doc(static_cast<int>(state.range(0)));
  // Numbering runs once before timing, so the timed loop measures only the number text of the last
  // paragraph.
  RenumberText(doc.numbers, doc.first.get(), nullptr);
  for (auto _ : state) {
    TVoTextStyle* ns = nullptr;
    benchmark::DoNotOptimize(GetNumberText(doc.numbers, *doc.last, ns, false));
  }
}
BENCHMARK(BM_NumberTextOfLastParagraph)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace folion::wp
