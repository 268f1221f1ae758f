#pragma once
// The page settings of the whole document (section 0) with the defaults a cleared document
// starts from, the user's unit and the decimal tab character.

#include "wp/model/settings/SectionProps.h"

namespace folion::wp {

class TTextHeader : public TVoRTFSectionProps {
public:
  explicit TTextHeader(IVoSectionOwner* Owner = nullptr);

  bool IsHeader() const noexcept override { return true; }

  TVoPageSettings DefaultPageSize() const noexcept { return FDefaultPageSize; }
  // Takes the paper's size from the paper table as the default width and height.
  void SetDefaultPageSize(TVoPageSettings size);
  // Takes the sheet of another section as the default. Like the layout record, the default
  // width and height describe the portrait sheet.
  void SetDefaultWH(const TVoRTFSectionProps& SourcePW);

  // Applies the defaults, first widening the default page to at least the margins + 100 twips
  // in each direction.
  void Clear() override;
  // Also copies the defaults, unit and decimal tab character of another header.
  void Assign(const TVoRTFSectionProps& Source) override;

  int FDefaultPageWidth = 12240;
  int FDefaultPageHeight = 15840;
  int FDefaultTopMargin = 1440;
  int FDefaultBottomMargin = 1440;
  int FDefaultRightMargin = 1880;
  int FDefaultLeftMargin = 1880;
  bool FDefaultLandscape = false;
  int FDefaultMarginHeader = 720;
  int FDefaultMarginFooter = 720;
  TVoPageSettings FDefaultPageSize = vo_Letter;
  TVoUnit FUnit = UnitIn;
  char16_t FDecimalTabChar = u'.';
  bool FPrintHeaderFooterInPageMargins = true;
};

}  // namespace folion::wp
