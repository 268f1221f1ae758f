// Choosing the header or footer of a page.

#include "wp/model/document/DataCollection.h"

#include "wp/model/paragraphs/Paragraph.h"
#include "platform/core/ScopeGuard.h"

#include <string>

namespace folion::wp {

// Only reorders the arguments for Find.
TVoRTFDataBlock* TVoRTFDataCollectionBase::FindSpecialTextRange(TVoPagePropertyRange Range, TVoPagePropertyKind Kind,
                                                                std::u16string_view Name,
                                                                std::int32_t UsedForSectionID) {
  return Find(Kind, Range, Name, UsedForSectionID);
}

bool TVoRTFDataCollectionBase::HasSpecialTextForLastPage(TVoPagePropertyKind Kind, std::int32_t UsedForSectionID) {
  // Uses the same "*" name as the range lookups in FindSpecialText.
  return Find(Kind, TVoPagePropertyRange::voraOnLastPage, u"*", UsedForSectionID) != nullptr;
}

// Tries in order: the OnGetSpecialText hook, a block named after the page number, range rules that
// depend on first page, last page and section, a parity range, the hook's proposal, and finally a
// scan of all blocks. pagenr is 0-based; the hook and the block names use the 1-based number.
TVoRTFDataBlock* TVoRTFDataCollectionBase::FindSpecialText(TParagraph* CurrentFormatPar,
                                                           std::int32_t CurrentFormatPosInPar, std::int32_t pagenr,
                                                           TVoPagePropertyKind Kind, bool LastPage,
                                                           std::int32_t UsedForSectionID, bool FromFormatter) {
  using R = TVoPagePropertyRange;
  // The flag stays set for the whole call if it was already set or the formatter is calling, and
  // is restored when the restorer goes out of scope.
  ValueRestorer<bool> inFormatter(FInFormatterCall, FInFormatterCall || FromFormatter);
  const std::int32_t S = UsedForSectionID;

  TVoRTFDataBlock* proposed = nullptr;
  if (OnGetSpecialText) {
    bool UseThis = false;
    bool isLast = LastPage;
    // The hook may change LastPage for the rules below. When it sets UseThis, its proposal is
    // returned as it is, even nullptr.
    OnGetSpecialText(*this, CurrentFormatPar, CurrentFormatPosInPar, pagenr + 1, Kind, isLast, UseThis, proposed);
    LastPage = isLast;
    if (UseThis) return proposed;
  }

  const std::int32_t pageNumber = pagenr + 1;
  std::u16string givenName = u"#";
  // Example: pagenr 4 is page 5, so the name is "#5".
  for (char c : std::to_string(pageNumber)) givenName.push_back(static_cast<char16_t>(c));

  const bool automatic =
      (Kind == TVoPagePropertyKind::voIsHeader &&
       FFormatOptionsEx3.contains(TVoFormatOptionEx3::vofAutomaticHeaderOnEachPage)) ||
      (Kind == TVoPagePropertyKind::voIsFooter &&
       FFormatOptionsEx3.contains(TVoFormatOptionEx3::vofAutomaticFooterOnEachPage));
  // Get returns a reference, so with the automatic option a block for this page number is always
  // returned. If it is empty, the character attributes of its first paragraph are cleared.
  if (automatic) {
    TVoRTFDataBlock& b = Get(Kind, R::voraOnGivenPageNr, givenName, S);
    if (b.IsEmpty() && b.FirstPar()) b.FirstPar()->ClearCharAttributes(true);
    return &b;
  }
  if (TVoRTFDataBlock* b = Find(Kind, R::voraOnGivenPageNr, givenName, S)) return b;

  auto F = [&](R r) { return FindSpecialTextRange(r, Kind, u"*", S); };
  // Parity uses the 1-based number: pagenr 0 is page 1 and is odd.
  const bool oddNumber = pageNumber % 2 == 1;
  const bool first = pagenr == 0;
  TVoRTFDataBlock* r = nullptr;
  // The first page of the main text (section 0) tries the first-page block. It then tries the
  // last-page block when the document has only one page, or the odd-pages block otherwise.
  if (first && S == 0) {
    r = F(R::voraOnFirstPage);
    if (!r && LastPage) r = F(R::voraOnLastPage);
    if (!r && !LastPage) r = F(R::voraOnOddPages);
  } else if (first && S > 0) {
    r = F(R::voraOnFirstPage);
    if (!r) r = F(R::voraOnOddPages);
    if (!r) r = F(R::voraOnAllPages);
  } else if (S > 0) {
    r = F(oddNumber ? R::voraOnOddPages : R::voraOnEvenPages);
    if (!r) r = F(R::voraOnAllPages);
  } else {
    // Later pages of the main text use the last-page range or the range for pages that are neither
    // first nor last.
    r = F(LastPage ? R::voraOnLastPage : R::voraNotOnFirstAndLastPages);
  }
  // Every case then falls back to the parity range, and then to the hook's proposal.
  if (!r) r = F(oddNumber ? R::voraOnOddPages : R::voraOnEvenPages);
  if (!r) r = proposed;
  if (r) return r;

  // The last resort matches blocks of this kind and section directly. It also covers the
  // not-on-last-page and not-on-first-page ranges, which no rule above asks for. The first match
  // in block order wins.
  for (auto& b : FBlocks) {
    if (b->FKind != Kind || b->FUsedForSectionID != S) continue;
    switch (b->FRange) {
      case R::voraOnAllPages: return b.get();
      case R::voraOnOddPages: if (oddNumber) return b.get(); break;
      case R::voraOnEvenPages: if (!oddNumber) return b.get(); break;
      case R::voraOnFirstPage: if (first) return b.get(); break;
      case R::voraNotOnLastPage: if (!LastPage) return b.get(); break;
      case R::voraNotOnFirstPage: if (!first) return b.get(); break;
      default: break;
    }
  }
  return nullptr;
}

}  // namespace folion::wp
