/*
 * Maps string indices onto the block's chain of top-level paragraphs by walking from FirstPar, so
 * At and Count take time linear in the paragraph count. Every edit ends in Changed, which
 * reformats the whole document unless FLocked is set.
 */
#include "wp/model/paragraphs/RtfStrings.h"

#include "platform/text/CodePage.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/ParagraphErrors.h"

namespace folion::wp {

TParagraph* TVoRtfStrings::At(std::int32_t i) const {
  if (i < 0) throw EVoParagraphError(parerr::kWrongIndex);
  TParagraph* p = data->FirstPar();
  while (p && i-- > 0) p = p->NextPar();
  if (!p) throw EVoParagraphError(parerr::kWrongIndex);
  return p;
}

TParagraph* TVoRtfStrings::NewPar(std::u16string_view s) const {
  IVoRTFDocument* doc = data->Document();
  auto p = std::make_unique<TParagraph>(*FProps, data);
  const std::uint32_t ca = doc ? doc->DefaultCharAttrIndex() : 0;
  p->SetLoadedCharAttr(ca);
  p->InsertQuickly(0, s, ca);
  return p.release();
}

void TVoRtfStrings::Changed() const {
  if (FLocked) return;
  if (IVoRTFDocument* doc = data->Document()) doc->ReformatAll();
}

std::int32_t TVoRtfStrings::Count() const {
  std::int32_t n = 0;
  for (TParagraph* p = data->FirstPar(); p; p = p->NextPar()) ++n;
  return n;
}

std::u16string TVoRtfStrings::Get(std::int32_t i) const {
  std::u16string text = At(i)->Text();
  // The text makes a round trip through the code page, so characters that code page cannot hold do
  // not come back.
  if (FStringsCodePage != 0)
    text = platform::codePageToUtf16(FStringsCodePage, platform::utf16ToCodePage(FStringsCodePage, text));
  return text;
}

void TVoRtfStrings::Put(std::int32_t i, std::u16string_view s) {
  TParagraph* p = At(i);
  if (p->IsTable() || p->IsRow()) return;
  IVoRTFDocument* doc = data->Document();
  p->SetText(s);
  p->SetCharAttrInText(doc ? doc->DefaultCharAttrIndex() : 0);
  Changed();
}

void TVoRtfStrings::Insert(std::int32_t i, std::u16string_view s) {
  const std::int32_t n = Count();
  if (i < 0 || i > n) throw EVoParagraphError(parerr::kWrongIndex);
  TParagraph* p = NewPar(s);
  // For i < n the new paragraph goes before paragraph i. For i == n it goes after the last one, so
  // with Count 3, Insert(3) links after At(2). On an empty block it becomes the first paragraph.
  if (i < n) {
    At(i)->SetPrevPar(p);
  } else if (n > 0) {
    At(n - 1)->SetNextPar(p);
  } else {
    data->SetFirstParLink(p);
  }
  Changed();
}

std::int32_t TVoRtfStrings::Add(std::u16string_view s) {
  const std::int32_t n = Count();
  Insert(n, s);
  return n;
}

void TVoRtfStrings::Delete(std::int32_t i) {
  At(i)->DeleteParagraph();
  Changed();
}

void TVoRtfStrings::Clear() {
  TParagraph* first = data->FirstPar();
  // The block's first link is cleared before the chain it pointed to is freed.
  data->SetFirstParLink(nullptr);
  TParagraph::FreeChain(first);
  Changed();
}

}  // namespace folion::wp
