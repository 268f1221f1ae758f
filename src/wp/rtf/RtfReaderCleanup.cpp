// The parse-end clean-up: writers repeat a style's formatting on every paragraph and the default
// font on every run, so a loaded paragraph keeps only what differs from its style, and text only
// what differs from the document's default text attributes.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/styles/StyleCollection.h"
#include "wp/model/styles/StyleElement.h"

#include <memory>
#include <unordered_map>

namespace folion::wp {

namespace {

constexpr int kDefaultCodes[] = {voat::CharFont, voat::CharCharset, voat::CharFontSize};

class TVoRTFCleanup {
public:
  TVoRTFCleanup(TVoRTFProps& props, TVoRTFStyleCollection* styles, bool dropStyles, const TVoCharAttr* defaults)
      : FProps(props), FStyles(styles), FDropStyles(dropStyles), FDefaults(defaults) {
    // The collection looks numbers up linearly; chains are walked here through one index.
    if (FStyles)
      for (int i = 0; i < FStyles->Count(); ++i)
        FHolders.emplace(FStyles->Items(i)->FStyleID, &FStyles->Items(i)->TextStyle());
  }

  void run(TParagraph* first, int cellStyle, int depth) {
    // Table, row and cell per nesting level; deeper trees were capped while reading.
    if (depth > TVoRTFReader::kMaxTableDepth * 3 + 8) return;
    for (TParagraph* p = first; p; p = p->NextPar()) {
      if (FDropStyles) p->FStyle = 0;
      const TVoTextStyle* style = p->FStyle > 0 ? merged(p->FStyle, cellStyle) : nullptr;
      if (style) p->ADeleteEqualSettings(*style);
      if (FDefaults) cleanText(*p, style);
      if (TParagraph* child = p->ChildPar()) {
        const bool cell = p->prop.has(paprIsTable) && p->ParagraphType() != TVoParagraphType::voIsTable &&
                          p->ParagraphType() != TVoParagraphType::voIsTableRow;
        run(child, cell && p->FStyle > 0 ? p->FStyle : cellStyle, depth + 1);
      }
    }
  }

private:
  // The style with its base chain, and for the paragraph codes 17–59 the enclosing cell's style
  // under it: made once per style and cell style, not per paragraph.
  const TVoTextStyle* merged(int style, int cellStyle) {
    if (!FStyles) return nullptr;
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(style)) << 32) |
                              static_cast<std::uint32_t>(cellStyle);
    if (auto it = FMerged.find(key); it != FMerged.end()) return it->second.get();
    auto h = std::make_unique<TVoTextStyle>(FProps);
    int steps = 0;
    for (int nr = style; nr > 0 && steps <= TVoTextStyle::voMaxStyleDepth; ++steps) {
      const auto found = FHolders.find(nr);
      if (found == FHolders.end()) break;
      const TVoTextStyle* s = found->second;
      h->AMerge(*s, false);
      nr = s->FStyle;
    }
    if (steps == 0) h.reset();
    if (h && cellStyle > 0 && cellStyle != style) {
      if (const TVoTextStyle* cell = merged(cellStyle, 0)) h->AMerge(*cell, false, 17, 59);
    }
    return (FMerged[key] = std::move(h)).get();
  }

  // Character sets lose the default font, charset and size unless the style sets that code.
  void cleanText(TParagraph& p, const TVoTextStyle* style) {
    std::uint32_t keep = 0;
    for (std::size_t k = 0; k < std::size(kDefaultCodes); ++k)
      if (style && style->AHasAttrib(kDefaultCodes[k])) keep |= 1u << k;
    auto clean = [&](std::uint32_t word) {
      const std::uint32_t index = word & kCharAttrIndexMask;
      const std::uint64_t key = (static_cast<std::uint64_t>(index) << 3) | keep;
      auto it = FCleaned.find(key);
      if (it == FCleaned.end()) {
        TVoCharAttr ca = FProps.Attributes().CharAttrAt(index);
        bool changed = false;
        for (std::size_t k = 0; k < std::size(kDefaultCodes); ++k) {
          const int code = kDefaultCodes[k];
          if ((keep & (1u << k)) || !ca.Has(code) || !FDefaults->Has(code) || ca.Get(code) != FDefaults->Get(code))
            continue;
          ca.Del(code);
          changed = true;
        }
        it = FCleaned.emplace(key, changed ? FProps.Attributes().GetIndex(ca) : index).first;
      }
      return (word & ~kCharAttrIndexMask) | it->second;
    };
    const int n = p.CharCount();
    // Runs share one word: look each run up once.
    std::uint32_t lastWord = 0, lastClean = clean(0);
    for (int i = 0; i < n; ++i) {
      const std::uint32_t w = p.GetCharAttr(i);
      if (w != lastWord) {
        lastWord = w;
        lastClean = clean(w);
      }
      if (lastClean != w) p.SetCharAttr(i, lastClean);
    }
    p.SetLoadedCharAttr(clean(p.LoadedCharAttr()));
  }

  TVoRTFProps& FProps;
  TVoRTFStyleCollection* FStyles;
  bool FDropStyles;
  const TVoCharAttr* FDefaults;
  std::unordered_map<int, const TVoTextStyle*> FHolders;
  std::unordered_map<std::uint64_t, std::unique_ptr<TVoTextStyle>> FMerged;
  std::unordered_map<std::uint64_t, std::uint32_t> FCleaned;
};

}  // namespace

void TVoRTFReader::cleanUp() {
  if (FOptions.DontFixAttr || FOptions.DontDeleteAttrEqualToParStyle) return;
  // The document takes the RTF default font as its default text font.
  if (FOptions.DocumentDefaults && !FOptions.ClipboardOperation && !FOptions.IgnoreFonts && FDeffSeen) {
    const auto d = static_cast<std::size_t>(FDeff);
    if (d < FFonts.size() && FFonts[d].DocFont >= 0) {
      TVoCharAttr& def = FResult.DocumentDefaults;
      def.Set(voat::CharFont, static_cast<std::uint16_t>(FFonts[d].DocFont));
      if (FFonts[d].Charset > 0) def.Set(voat::CharCharset, static_cast<std::uint16_t>(FFonts[d].Charset));
      FResult.HasDocumentDefaults = true;
    }
  }
  TVoRTFCleanup c(FProps, FStyles, FOptions.DontUseParStyles,
                  FResult.HasDocumentDefaults ? &FResult.DocumentDefaults : nullptr);
  c.run(FResult.Body.get(), 0, 0);
  for (auto& b : FResult.Blocks) c.run(b.First.get(), 0, 0);
}

}  // namespace folion::wp
