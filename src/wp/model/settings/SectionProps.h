#pragma once
// The page settings of one section. A section defines the settings it selects (FSelect); every
// other value is read from and written to the document header (TTextHeader), as are all writes
// while the section is locked.

#include "wp/model/settings/SectionOwner.h"
#include "wp/model/settings/SectionTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::wp {

class TTextHeader;

class TVoRTFSectionProps {
public:
  // Widths beyond this are taken as this: layout works in 32-bit pixels.
  static constexpr int voMaxPageWidth = 14'400'000;
  // Header and footer distances below this are raised by RecalcLayout.
  static constexpr int voMinHeaderFooterMargin = 254;
  // The text area never shrinks below this in RecalcLayout, so malformed margins cannot make
  // layout divide by zero or loop; the stored values are kept for exact round trips.
  static constexpr int voMinTextAreaTwips = 144;

  explicit TVoRTFSectionProps(TTextHeader* Header = nullptr, IVoSectionOwner* Owner = nullptr,
                              int SectionID = 0);
  TVoRTFSectionProps(const TVoRTFSectionProps&) = delete;
  TVoRTFSectionProps& operator=(const TVoRTFSectionProps&) = delete;
  virtual ~TVoRTFSectionProps();

  virtual bool IsHeader() const noexcept { return false; }
  int SectionID() const noexcept { return FSectionID; }
  void SetSectionID(int id) noexcept { FSectionID = id; }
  TTextHeader* Header() const noexcept { return FHeader; }
  void SetHeader(TTextHeader* header) noexcept { FHeader = header; }
  IVoSectionOwner* Owner() const noexcept { return FRTFData; }
  void SetOwner(IVoSectionOwner* owner) noexcept { FRTFData = owner; }

  // --- page settings; getters fall back to the header, setters may write to it ---
  // The width and height of the page as laid out (landscape already applied).
  int PageWidth() const;
  void SetPageWidth(int tw);
  int PageHeight() const;
  void SetPageHeight(int tw);
  // The portrait sheet as the record stores it.
  int LogPageWidth() const;
  int LogPageHeight() const;
  TVoPageSettings PageSize() const;
  // Looks the paper up in the paper table and sets the sheet's width and height.
  void SetPageSize(TVoPageSettings size);
  bool Landscape() const;
  void SetLandscape(bool on);
  bool marginmirror() const;
  void Setmarginmirror(bool on);
  TVoRTFSectionNumbering PageNumberingMode() const;
  void SetPageNumberingMode(TVoRTFSectionNumbering mode);
  bool hasTitlePg() const;
  void SethasTitlePg(bool on);
  bool hasFacingP() const;
  void SethasFacingP(bool on);
  int LeftMargin() const;
  void SetLeftMargin(int tw);
  int RightMargin() const;
  void SetRightMargin(int tw);
  int TopMargin() const;
  void SetTopMargin(int tw);
  int BottomMargin() const;
  void SetBottomMargin(int tw);
  int MarginHeader() const;
  void SetMarginHeader(int tw);
  int MarginFooter() const;
  void SetMarginFooter(int tw);
  int DefaultTabstop() const;
  void SetDefaultTabstop(int tw);
  TVoRTFSectionPropsSelects Select() const noexcept { return FSelect; }
  void SetSelect(TVoRTFSectionPropsSelects select) noexcept { FSelect = select; }

  // The effective settings as one portrait record (what AGetVoSS writes).
  TVoLayout EffectiveLayout() const;

  // Changes width and height (when > 0) and the margins (when ≥ 0) that differ from the current
  // values by more than ToleranceTW. True when anything changed; the engines then get 1029.
  // When anything raises (an engine's handler included) all six values are put back.
  bool SetPageWH(int WidthTW, int HeightTW, int margl, int margr, int margt, int margb, int ToleranceTW = 0);
  bool SetPageWHCentimeter(double Width, double Height, double margl, double margr, double margt,
                           double margb, int ToleranceTW = 0);
  // Pixels of the reference resolution (horizontal values with the horizontal resolution).
  bool SetPageWHPix(int Width, int Height, int margl, int margr, int margt, int margb, int ToleranceTW = 0);

  // Snaps a ruler value to the step of the header's unit (inch: FRoundTabsDivForInch, else 90;
  // cm: FRoundTabsDivForCm, else 144) when the properties object rounds tabs; a value within one
  // step of the text area's right edge becomes that edge.
  int RoundTwips(int tw) const;

  // Converts the effective layout to pixels of the reference resolution (LayoutPIX, papWidth,
  // papHeight; the page's width with the horizontal resolution also in landscape) and reformats
  // the document unless told not to. Header and footer distances count as at least 254 twips.
  void RecalcLayout(bool but_no_reformat = false);

  // Changes made between BeginUpdate and the last EndUpdate send one 1029 at the end.
  void BeginUpdate() noexcept { ++FUpdateCount; }
  void EndUpdate();
  bool Updating() const noexcept { return FUpdateCount > 0; }

  // A section takes the header's values; the header applies its defaults.
  virtual void Clear();
  // Copies the settings, not the identity (section id, header, owner, lock).
  virtual void Assign(const TVoRTFSectionProps& Source);
  bool SamePageSize(const TVoRTFSectionProps& Other) const;
  // Takes the source's effective page size and margins into this section's own record.
  void CopyLayoutData(const TVoRTFSectionProps& Source);

  // The page settings as an attribute string ("landscape:0;paperw:12240;…") and back. Unknown
  // keys and invalid values are skipped.
  std::string AGetVoSS() const;
  void ASetVoSS(std::string_view text);

  // --- fields ---
  TVoPageSettings FPageSize = vo_Custom;
  int FLastCount = 0;
  int FPageFrameArt = 0;
  TVoRTFSectionPropsSelects FSelect;
  bool FLocked = false;
  bool FNeedUpdate = false;
  TVoRTFSectionTraySelect FTrayAllPages = voStandardTray;
  TVoRTFSectionTraySelect FTrayFirstPage = voStandardTray;
  TVoPageFrame FPageFrame;
  std::string FBackgroundImage;  // encoded image bytes; empty = none
  int FBackgroundImageMode = 0;
  int papWidth = 0;   // text area in pixels of the reference resolution
  int papHeight = 0;
  TVoLayout Layout;
  TVoLayout LayoutPIX;

protected:
  // The section that holds (reads) or receives (writes) a value of the given kind.
  const TVoRTFSectionProps& readSource(TVoRTFSectionPropsSelect kind) const;
  TVoRTFSectionProps& writeTarget(TVoRTFSectionPropsSelect kind);
  int readLength(TVoRTFSectionPropsSelect kind, int TVoLayout::*field) const;
  // Negative lengths are refused: no page has them, and layout would divide by what remains.
  void writeLength(TVoRTFSectionPropsSelect kind, int TVoLayout::*field, int tw);
  void changed();
  void broadcast(int code);
  int FSectionID = 0;
  TTextHeader* FHeader = nullptr;
  IVoSectionOwner* FRTFData = nullptr;
  int FUpdateCount = 0;
  bool FPendingBroadcast = false;  // a change inside BeginUpdate … EndUpdate
};

}  // namespace folion::wp
