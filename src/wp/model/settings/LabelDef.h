#pragma once
// The label sheet definition: when active, the document is laid out as a sheet of equal labels
// (columns × rows of cells inside the sheet margins, separated by gaps).

#include "platform/core/Errors.h"
#include "wp/model/settings/SectionOwner.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::wp {

class TVoRTFSectionProps;

// Stored as 40 bytes in field order (AsText): four bytes, then nine little-endian 32-bit reals,
// all lengths in the record's unit.
struct TVoLabelDefRec {
  std::uint8_t ColumnCount = 3;
  std::uint8_t RowCount = 6;
  std::uint8_t UnitIsInch = 0;  // 0 = centimetres, else inches
  std::uint8_t Reserved = 0;
  float Left = 0.5f;
  float Right = 0.5f;
  float Top = 1.5f;
  float Bottom = 1.5f;
  float Horizontal = 0.0f;  // gap between label columns
  float Vertical = 0.0f;    // gap between label rows
  float SheetWidth = 21.0f;
  float SheetHeight = 29.7f;
  float Padding = 0.4f;     // inside each label

  bool operator==(const TVoLabelDefRec&) const = default;
  // Counts of at least 1 and finite lengths of at least 0: what layout can divide by.
  bool IsValid() const noexcept;
};

// Raised when a label definition would be unusable (too many columns, a corrupt record).
class ELabelDefError : public EVoError {
public:
  using EVoError::EVoError;
};

class TVoLabelDef {
public:
  TVoLabelDef();
  TVoLabelDef(const TVoLabelDef&) = delete;
  TVoLabelDef& operator=(const TVoLabelDef&) = delete;

  // The document to reformat on changes and the section whose page size Clear takes.
  void SetOwner(IVoSectionOwner* owner, const TVoRTFSectionProps* pageSource) noexcept {
    FOwner = owner;
    FPageSource = pageSource;
  }

  // Setters change a value only when it differs and is valid (counts above 0, lengths ≥ 0 and
  // finite, StartNr ≥ 0); a change of an active definition reformats the document.
  bool Active() const noexcept { return FActive; }
  void SetActive(bool on);
  int StartNr() const noexcept { return FStartNr; }
  void SetStartNr(int nr);
  int ColumnCount() const noexcept { return FRec.ColumnCount; }
  void SetColumnCount(int count);
  int RowCount() const noexcept { return FRec.RowCount; }
  void SetRowCount(int count);
  bool UnitIsInch() const noexcept { return FRec.UnitIsInch != 0; }
  void SetUnitIsInch(bool inch);
  float Left() const noexcept { return FRec.Left; }
  void SetLeft(float v);
  float Right() const noexcept { return FRec.Right; }
  void SetRight(float v);
  float Top() const noexcept { return FRec.Top; }
  void SetTop(float v);
  float Bottom() const noexcept { return FRec.Bottom; }
  void SetBottom(float v);
  float Horizontal() const noexcept { return FRec.Horizontal; }
  void SetHorizontal(float v);
  float Vertical() const noexcept { return FRec.Vertical; }
  void SetVertical(float v);
  float SheetWidth() const noexcept { return FRec.SheetWidth; }
  void SetSheetWidth(float v);
  float SheetHeight() const noexcept { return FRec.SheetHeight; }
  void SetSheetHeight(float v);
  float Padding() const noexcept { return FRec.Padding; }
  void SetPadding(float v);
  const std::u16string& Name() const noexcept { return FName; }
  void SetName(std::u16string_view name) { FName = name; }
  const std::u16string& Caption() const noexcept { return FCaption; }
  void SetCaption(std::u16string_view caption) { FCaption = caption; }
  const TVoLabelDefRec& Rec() const noexcept { return FRec; }

  // (SheetWidth − Left − Right − (ColumnCount − 1) × Horizontal) ÷ ColumnCount.
  double LabelWidth() const;
  double LabelHeight() const;
  // Derives the column count (and the gap) that labels of width w fit; more than 255 columns
  // raise ELabelDefError and change nothing.
  void SetLabelWidth(double w);
  void SetLabelHeight(double h);

  // "name=" followed by the 40 record bytes as 80 lower-case hex digits.
  std::u16string AsText() const;
  // Text without "=" changes nothing; a record that is not 80 hex digits leaves the record as it
  // is. A record in the other unit is converted. A corrupt record raises ELabelDefError and
  // changes nothing, the name included.
  void SetAsText(std::u16string_view text);

  // One column and row, no margins and padding, the sheet as large as the document's page.
  void Clear();
  void Assign(const TVoLabelDef& Source) { SetAsText(Source.AsText()); }

private:
  void changed();
  bool setCount(std::uint8_t& field, int count);
  void setLength(float& field, float v);

  IVoSectionOwner* FOwner = nullptr;
  const TVoRTFSectionProps* FPageSource = nullptr;
  bool FActive = false;
  int FStartNr = 0;
  std::u16string FName = u"2x6 - Din A4";
  std::u16string FCaption;
  TVoLabelDefRec FRec;
};

}  // namespace folion::wp
