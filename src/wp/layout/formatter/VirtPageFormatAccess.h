#pragma once
// The formatter on the document's own pages: IVoFormatPage and IVoFormatPageList over
// TVoVirtPage and the page list each block owns, set up by page set-up (InitPage), and the
// page source that hands the formatter the body's list and the one-page lists of headers,
// footers, footnotes and text boxes.

#include "wp/layout/formatter/FormatPages.h"
#include "wp/layout/pages/PageSetup.h"
#include "wp/layout/pages/VirtPage.h"

#include <map>
#include <memory>
#include <vector>

namespace folion::wp {

class TVoVirtPageFormatPage final : public IVoFormatPage {
public:
  TVoVirtPageFormatPage(TVoVirtPage& page, const TVoReformatSpecial& reformat) : FPage(&page), FReformat(reformat) {}
  void Attach(TVoVirtPage& page) noexcept { FPage = &page; }
  TVoVirtPage& Page() const noexcept { return *FPage; }
  // Starts the page's state afresh for a pass.
  void ResetState(std::int32_t sectionID);
  // Copies the state the formatter kept into the page's fields.
  void WriteBack();

  std::int32_t GetFreeRectCount() const override { return FPage->GetFreeRectCount(); }
  TVoVirtPagePrintRect GetFreeRect(std::int32_t nr) const override;
  std::int32_t AddLine(const TVoVirtPageImageLineRef& ref, std::int32_t rectnr) override {
    return FPage->AddLine(ref, rectnr);
  }
  TVoVirtPageImageLineRef& LineRef(std::int32_t index) override;
  std::int32_t LineCount() const override { return FPage->LineCount(); }
  void SetLineCount(std::int32_t count) override { FPage->SetLineCount(count); }
  TVoFreeSpace FindStartPos(std::int32_t minx, std::int32_t& x, std::int32_t maxx, std::int32_t y, std::int32_t h,
                            std::int32_t& nospaceuntil) override;
  void FindEndPos(std::int32_t& right, std::int32_t maxx, std::int32_t y, std::int32_t h) override;
  void InsertAtBottom(TVoRTFDataBlock& footnote, TVoTextObj* anchor, std::int32_t height) override;
  std::int32_t InsertFootnotePart(TVoRTFDataBlock& footnote, TVoTextObj* anchor, std::int32_t part) override;
  std::int32_t TextAreaHeight() const override { return FPage->TextAreaHeight(); }
  std::int32_t TextAreaWidth() const override { return FPage->TextWidth(); }
  std::int32_t BottomLineCount() const override { return FPage->GetBottomLineCount(); }
  void SetBottomLineCount(std::int32_t count) override { FPage->SetBottomLineCount(count); }
  void SetLastPrintedYPos(std::int32_t y) override { FPage->SetLastPrintedYPos(y); }
  void AddImage(TVoTextObj& obj, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  std::int32_t GetImageRefCount() const override { return FPage->GetImageRefCount(); }
  void SetImageRefCount(std::int32_t count) override { FPage->SetImageRefCount(count); }
  std::int32_t PaperHeight() const override { return FPage->FHeight; }
  void MoveImages(std::int32_t dy) override;
  std::int32_t ColumnCount() const override { return FPage->_LastColumnCount; }
  std::int32_t SetHorzColumns(std::int32_t y, std::int32_t count, std::int32_t gapTw, std::int32_t maxHTw,
                              std::int32_t flags) override;
  std::int32_t BalanceColumns(std::int32_t& y) override { return FPage->BalanceColumns(y, false); }
  void DisableBalance() override { FPage->_Curr_DisableBalanceForThisSet = FPage->_Curr_Column_Set; }
  TVoFormatPageState& State() override { return FState; }

private:
  TVoVirtPage* FPage;
  const TVoReformatSpecial& FReformat;
  std::int32_t FLastStartX = 0;  // the page wants the line's start for FindEndPos
  TVoFormatPageState FState;
};

class TVoVirtPageFormatList final : public IVoFormatPageList {
public:
  TVoVirtPageFormatList(TVoRTFDataBlock& block, const TVoReformatSpecial& reformat) : FBlock(block), FReformat(reformat) {}
  TVoPageSetup Setup;  // SectionID is set per page

  IVoFormatPage& GetPages(std::int32_t index) override;
  std::int32_t GetPageCount() const override;
  void SetPageCount(std::int32_t count) override;
  void InitPage(std::int32_t index, std::int32_t sectionID) override;
  void PassFinished() override;
  void SetColumns(std::int32_t count, std::int32_t gapTw, std::int32_t flags) override;

private:
  TVoRTFDataBlock& FBlock;
  const TVoReformatSpecial& FReformat;
  std::vector<std::unique_ptr<TVoVirtPageFormatPage>> FPages;
};

class TVoDocumentPageSource final : public IVoFormatPageSource {
public:
  // How headers, footers and footnotes are laid out on their own: the formatter's
  // ReformatSpecial, set once both exist.
  void SetReformatSpecial(TVoReformatSpecial reformat) { FReformat = std::move(reformat); }
  TVoPrintHeaderFooter PrintHeaderFooter = TVoPrintHeaderFooter::vorOnAllPages;

  IVoFormatPageList& BodyPages(TVoRTFDataBlock& body) override;
  IVoFormatPageList& SpecialPages(TVoRTFDataBlock& block, std::int32_t widthPx) override;
  void SetSpecialParams(TVoRTFDataBlock& block, const TVoSpecialReformatParams& params) override;

private:
  TVoVirtPageFormatList& ListOf(TVoRTFDataBlock& block);
  TVoReformatSpecial FReformat;
  std::map<const TVoRTFDataBlock*, std::unique_ptr<TVoVirtPageFormatList>> FLists;
  std::map<const TVoRTFDataBlock*, TVoSpecialReformatParams> FSpecial;
};

}  // namespace folion::wp
