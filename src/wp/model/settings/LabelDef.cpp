/*
 * Holds a label sheet layout as a fixed record together with a name, a start number and an active
 * flag, and has the owner reformat after each real change. Setters ignore invalid or equal values
 * and then call changed, which reformats only while the definition is active, whereas SetActive
 * reformats on both switches. The record travels as text: encode and decode turn it into 40 bytes
 * and back, AsText writes the bytes as hex after the name, and SetAsText parses, converts and
 * validates them. SetLabelWidth and SetLabelHeight run in the other direction from LabelWidth and
 * LabelHeight and derive the count and gap from a wanted size.
 */
#include "wp/model/settings/LabelDef.h"

#include "platform/io/TextCodecs.h"
#include "platform/text/Utf.h"
#include "wp/model/settings/SectionProps.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace folion::wp {

namespace {

// Four one-byte fields plus nine four-byte reals make 40 bytes.
constexpr std::size_t kRecBytes = 40;

// NaN and infinity fail isfinite; negative lengths fail too.
bool validLength(float v) { return std::isfinite(v) && v >= 0.0f; }

// This order fixes the byte layout of the record and the fields that IsValid and the unit
// conversion cover, so encode and decode must share it.
std::array<float TVoLabelDefRec::*, 9> lengthFields() {
  return {&TVoLabelDefRec::Left,       &TVoLabelDefRec::Right,    &TVoLabelDefRec::Top,
          &TVoLabelDefRec::Bottom,     &TVoLabelDefRec::Horizontal, &TVoLabelDefRec::Vertical,
          &TVoLabelDefRec::SheetWidth, &TVoLabelDefRec::SheetHeight, &TVoLabelDefRec::Padding};
}

std::string encode(const TVoLabelDefRec& r) {
  std::string bytes;
  bytes.reserve(kRecBytes);
  bytes += static_cast<char>(r.ColumnCount);
  bytes += static_cast<char>(r.RowCount);
  bytes += static_cast<char>(r.UnitIsInch);
  bytes += static_cast<char>(r.Reserved);
  for (auto f : lengthFields()) {
    const std::uint32_t u = std::bit_cast<std::uint32_t>(r.*f);
    // The bytes are written least significant first, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
  }
  return bytes;
}

TVoLabelDefRec decode(std::string_view bytes) {
  TVoLabelDefRec r;
  // No bounds check: the caller must pass at least kRecBytes bytes, which SetAsText ensures.
  const auto byte = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  r.ColumnCount = byte(0);
  r.RowCount = byte(1);
  r.UnitIsInch = byte(2);
  r.Reserved = byte(3);
  std::size_t pos = 4;
  for (auto f : lengthFields()) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(byte(pos + i)) << (8 * i);
    r.*f = std::bit_cast<float>(u);
    pos += 4;
  }
  return r;
}

struct Fit {
  int count;
  double gap;
};

}  // namespace

bool TVoLabelDefRec::IsValid() const noexcept {
  if (ColumnCount < 1 || RowCount < 1) return false;
  for (auto f : lengthFields())
    if (!validLength(this->*f)) return false;
  return true;
}

TVoLabelDef::TVoLabelDef() = default;

void TVoLabelDef::changed() {
  // A change to an inactive definition stores the value without reformatting.
  if (FActive && FOwner != nullptr) FOwner->ReformatAll(true);
}

void TVoLabelDef::SetActive(bool on) {
  if (FActive == on) return;
  FActive = on;
  if (FOwner != nullptr) FOwner->ReformatAll(true);
}

void TVoLabelDef::SetStartNr(int nr) {
  if (nr < 0 || nr == FStartNr) return;
  FStartNr = nr;
  changed();
}

bool TVoLabelDef::setCount(std::uint8_t& field, int count) {
  // The range 1 to 255 keeps the count inside the byte the record stores it in.
  if (count < 1 || count > 255 || count == field) return false;
  field = static_cast<std::uint8_t>(count);
  changed();
  return true;
}

void TVoLabelDef::SetColumnCount(int count) { setCount(FRec.ColumnCount, count); }
void TVoLabelDef::SetRowCount(int count) { setCount(FRec.RowCount, count); }

void TVoLabelDef::SetUnitIsInch(bool inch) {
  if (UnitIsInch() == inch) return;
  FRec.UnitIsInch = inch ? 1 : 0;
  changed();
}

void TVoLabelDef::setLength(float& field, float v) {
  // A NaN fails validLength before the equality test is reached.
  if (!validLength(v) || field == v) return;
  field = v;
  changed();
}

void TVoLabelDef::SetLeft(float v) { setLength(FRec.Left, v); }
void TVoLabelDef::SetRight(float v) { setLength(FRec.Right, v); }
void TVoLabelDef::SetTop(float v) { setLength(FRec.Top, v); }
void TVoLabelDef::SetBottom(float v) { setLength(FRec.Bottom, v); }
void TVoLabelDef::SetHorizontal(float v) { setLength(FRec.Horizontal, v); }
void TVoLabelDef::SetVertical(float v) { setLength(FRec.Vertical, v); }
void TVoLabelDef::SetSheetWidth(float v) { setLength(FRec.SheetWidth, v); }
void TVoLabelDef::SetSheetHeight(float v) { setLength(FRec.SheetHeight, v); }
void TVoLabelDef::SetPadding(float v) { setLength(FRec.Padding, v); }

double TVoLabelDef::LabelWidth() const {
  const double n = FRec.ColumnCount;
  // Example with the defaults: (21 − 0.5 − 0.5 − 2 × 0) ÷ 3 ≈ 6.67 cm. The setters and SetAsText
  // keep the count at 1 or more, so the division is defined.
  return (double(FRec.SheetWidth) - FRec.Left - FRec.Right - (n - 1) * FRec.Horizontal) / n;
}

double TVoLabelDef::LabelHeight() const {
  // Defaults: (29.7 − 1.5 − 1.5 − 5 × 0) ÷ 6 = 4.45 cm.
  const double n = FRec.RowCount;
  return (double(FRec.SheetHeight) - FRec.Top - FRec.Bottom - (n - 1) * FRec.Vertical) / n;
}

namespace {

// How many labels of size `w` fit into `avail` and the gap that spreads them; count 0 when none
// fits. More than 255 raises: the record stores the count in one byte.
Fit fitLabels(double avail, double w, const char* what) {
  const double n = std::trunc(avail / w);
  // The negated test also catches NaN from a zero or infinite width.
  if (!(n >= 1)) return {0, 0};
  if (n > 255) throw ELabelDefError(std::string("More than 255 label ") + what + " would fit on the sheet");
  const int count = static_cast<int>(n);
  // Example: an avail of 20 and w of 6 fit 3 labels with a gap of (20 − 18) ÷ 2 = 1; a single
  // label gets gap 0, so nothing divides by zero.
  return {count, count == 1 ? 0.0 : (avail - count * w) / (count - 1)};
}

}  // namespace

void TVoLabelDef::SetLabelWidth(double w) {
  // !(w > 0) also rejects NaN; infinity is rejected separately.
  if (!(w > 0) || !std::isfinite(w)) return;
  const Fit f = fitLabels(double(FRec.SheetWidth) - FRec.Left - FRec.Right, w, "columns");
  // A label wider than the space between the margins changes nothing.
  if (f.count == 0) return;
  FRec.ColumnCount = static_cast<std::uint8_t>(f.count);
  // Only the count and the gap change; the margins stay. With the default sheet, w = 6 gives 3
  // columns and a gap of 1 cm.
  FRec.Horizontal = static_cast<float>(f.gap);
  changed();
}

void TVoLabelDef::SetLabelHeight(double h) {
  if (!(h > 0) || !std::isfinite(h)) return;
  const Fit f = fitLabels(double(FRec.SheetHeight) - FRec.Top - FRec.Bottom, h, "rows");
  if (f.count == 0) return;
  FRec.RowCount = static_cast<std::uint8_t>(f.count);
  FRec.Vertical = static_cast<float>(f.gap);
  changed();
}

std::u16string TVoLabelDef::AsText() const {
  return FName + u"=" + platform::asciiToUtf16(platform::hexEncode(encode(FRec)));
}

void TVoLabelDef::SetAsText(std::u16string_view text) {
  const std::size_t eq = text.find(u'=');
  // Without "=" neither the name nor the record changes.
  if (eq == std::u16string_view::npos) return;
  const std::u16string_view name = text.substr(0, eq);
  const std::u16string_view hex = text.substr(eq + 1);
  // A hex part of the wrong length updates only the name.
  if (hex.size() != 2 * kRecBytes) {
    FName = name;
    return;
  }
  std::string ascii;
  for (char16_t c : hex) {
    // Non-ASCII characters are rejected before narrowing, so a wide character cannot be cut down
    // to a hex digit.
    if (c > 0x7F) throw ELabelDefError("The label definition record is not hexadecimal");
    ascii += static_cast<char>(c);
  }
  const std::optional<std::string> bytes = platform::hexDecode(ascii);
  // A decode that yields nothing, or the wrong number of bytes, raises before anything changes.
  if (!bytes || bytes->size() != kRecBytes) throw ELabelDefError("The label definition record is not hexadecimal");
  TVoLabelDefRec r = decode(*bytes);
  if ((r.UnitIsInch != 0) != UnitIsInch()) {
    // Keep our unit and convert the lengths into it.
    const double factor = UnitIsInch() ? 1.0 / 2.54 : 2.54;
    r.UnitIsInch = FRec.UnitIsInch;
    for (auto f : lengthFields()) r.*f = static_cast<float>(double(r.*f) * factor);
  }
  // Validation comes after conversion and before the name is assigned, so a failure leaves both
  // name and record untouched.
  if (!r.IsValid()) throw ELabelDefError("The label definition record is invalid");
  FName = name;
  // An equal record may still bring a new name, but it causes no reformat.
  if (r == FRec) return;
  FRec = r;
  changed();
}

void TVoLabelDef::Clear() {
  FStartNr = 0;
  // Clear leaves the gaps, the unit and the name as they were.
  FRec.ColumnCount = 1;
  FRec.RowCount = 1;
  FRec.Left = FRec.Right = FRec.Top = FRec.Bottom = 0.0f;
  FRec.Padding = 0.0f;
  // Without a page source, the sheet size stays as it was.
  if (FPageSource != nullptr) {
    // The factors treat the page size as twips, 1440 per inch: a page width of 11906 gives 11906 ×
    // 2.54 ÷ 1440 ≈ 21.0 cm.
    const double factor = UnitIsInch() ? 1.0 / 1440.0 : 2.54 / 1440.0;
    FRec.SheetWidth = static_cast<float>(FPageSource->PageWidth() * factor);
    FRec.SheetHeight = static_cast<float>(FPageSource->PageHeight() * factor);
  }
  // changed runs even when nothing differed, so an active definition always reformats here.
  changed();
}

}  // namespace folion::wp
