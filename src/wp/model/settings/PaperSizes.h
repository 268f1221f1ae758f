#pragma once
// The paper table: printer paper code, unit, size and caption of every paper kind.

#include "wp/model/settings/SectionTypes.h"

#include <span>
#include <string_view>

namespace folion::wp {

struct TVoPaperSize {
  TVoPageSettings Kind;
  int PaperCode;  // printer paper code, −1 when printers have none
  bool Inch;      // the size is in inches, else in centimetres
  float Width;    // 32-bit reals, as stored: the twips derive from these exact values
  float Height;
  std::string_view Caption;
};

// One entry per TVoPageSettings value, in ordinal order.
std::span<const TVoPaperSize> PaperSizeTable();
const TVoPaperSize& PaperSize(TVoPageSettings kind);

// Centimetres to twips use the factor 566.929 (not 1440 ÷ 2.54) so stored sizes stay identical.
inline constexpr double voTwipsPerCm = 566.929;
int CentimeterToTwips(double cm);
int InchToTwips(double inch);
// Width and height of the paper kind in twips (portrait).
int PaperWidthTwips(TVoPageSettings kind);
int PaperHeightTwips(TVoPageSettings kind);
// The paper kind whose size equals width × height (either orientation) within `toleranceTW`;
// vo_Custom when none does.
TVoPageSettings FindPaperSize(int widthTW, int heightTW, int toleranceTW = 20);

}  // namespace folion::wp
