// Styles read from the style sheet: their holders in the document's style collection and the
// clean-up that leaves paragraphs only what differs from their style.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/styles/StyleCollection.h"
#include "wp/model/styles/StyleElement.h"

namespace folion::wp {

namespace {

const TVoRTFStyleInfo* findByNumber(const std::vector<TVoRTFStyleInfo>& infos, int number) {
  for (const auto& s : infos)
    if (!s.IsCharStyle && s.Number == number) return &s;
  return nullptr;
}

}  // namespace

void TVoRTFReader::createStyles() {
  if (!FStyles) return;
  for (const auto& s : FStyleInfos) {
    if (s.IsCharStyle) continue;
    TVoTextStyle* holder = FStyles->AddStyle(s.Name);
    const int nr = FStyles->FindStyleNr(s.Name);
    if (!holder || nr <= 0) continue;
    FStyleNrMap.emplace_back(s.Number, nr);
    for (int code = 1; code <= 16; ++code)
      if (s.CharAttr.Has(code)) holder->ASet(code, s.CharAttr.Get(code));
    for (const auto& [code, value] : s.ParAttrs) holder->ASet(code, value);
  }
  // Names resolve only once every style exists: a style may be based on one defined later.
  for (const auto& s : FStyleInfos) {
    if (s.IsCharStyle) continue;
    TVoRTFStyleElement* el = FStyles->GetStyle(std::u16string_view(s.Name));
    if (!el) continue;
    if (const TVoRTFStyleInfo* base = findByNumber(FStyleInfos, s.BasedOn); base && base->Name != s.Name)
      FStyles->SetBaseStyleName(el->TextStyle(), base->Name);
    if (const TVoRTFStyleInfo* next = findByNumber(FStyleInfos, s.Next)) el->SetNextStyleName(next->Name);
  }
}

void TVoRTFReader::cleanUpStyledParagraphs(TParagraph* first, int depth) {
  if (depth > kMaxTableDepth * 3 + 8) return;  // table, row and cell per nesting level
  for (TParagraph* p = first; p; p = p->NextPar()) {
    if (p->FStyle > 0) {
      if (TVoTextStyle* style = FStyles->GetTextStyle(p->FStyle)) p->ADeleteEqualSettings(*style);
    }
    if (p->ChildPar()) cleanUpStyledParagraphs(p->ChildPar(), depth + 1);
  }
}

}  // namespace folion::wp
