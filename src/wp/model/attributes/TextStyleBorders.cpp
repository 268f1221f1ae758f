// Borders of an attribute holder: the side table, the border record and the border-box hash.
#include "wp/model/attributes/TextStyle.h"

#include "wp/model/attributes/RTFProps.h"

namespace folion::wp {
namespace {

// One row per side: the side's bit in the border flags word and the codes for its line type,
// colour and width.
struct BorderSide {
  TOneBorderType Side;
  int FlagBit;
  int TypeCode;
  int ColorCode;
  int WidthCode;
};

// In TOneBorderType order.
constexpr std::array<BorderSide, voBorderSideCount> kSides = {{
    {TOneBorderType::BlLeft, 1, voat::BorderTypeL, voat::BorderColorL, voat::BorderWidthL},
    {TOneBorderType::BlTop, 2, voat::BorderTypeT, voat::BorderColorT, voat::BorderWidthT},
    {TOneBorderType::BlRight, 4, voat::BorderTypeR, voat::BorderColorR, voat::BorderWidthR},
    {TOneBorderType::BLBottom, 8, voat::BorderTypeB, voat::BorderColorB, voat::BorderWidthB},
    {TOneBorderType::BlInsideV, 128, voat::BorderTypeV, voat::BorderColorV, voat::BorderWidthV},
    {TOneBorderType::BlInsideH, 256, voat::BorderTypeH, voat::BorderColorH, voat::BorderWidthH},
    {TOneBorderType::BlDiagLB, 16, voat::BorderTypeDiaTLBR, voat::BorderColorDiaTLBR, voat::BorderWidthDiaTLBR},
    {TOneBorderType::BlDiagRB, 32, voat::BorderTypeDiaTRBL, voat::BorderColorDiaTRBL, voat::BorderWidthDiaTRBL},
    {TOneBorderType::BLBar, 64, voat::BorderTypeBar, voat::BorderColorBar, voat::BorderWidthBar},
}};

// The side is looked up by its enum value, so this depends on kSides staying in TOneBorderType
// order. Out-of-range sides give null, and the getters then return 0.
const BorderSide* sideOf(TOneBorderType t) {
  auto i = static_cast<std::size_t>(t);
  return i < kSides.size() ? &kSides[i] : nullptr;
}

// Without overwrite, only an empty slot is filled. Values found earlier in the walk therefore beat
// those from base styles.
void put(int& slot, int value, bool overwrite) {
  if (overwrite || slot == 0) slot = value;
}

// One holder's contribution; the walk to base styles is bounded by `depth`.
bool getBorder(const TVoTextStyle& h, TBorder& b, bool overwrite, int depth) {
  // Each set flag bit adds its side to LineType. Any non-zero flags word also adds BlEnabled.
  int flags = 0;
  if (h.AGet(voat::BorderFlags, flags)) {
    for (const BorderSide& s : kSides)
      if (flags & s.FlagBit) b.LineType.include(s.Side);
    if (flags != 0) b.LineType.include(TOneBorderType::BlEnabled);
  }
  int all = 0;
  // An all-sides code fills every slot, whatever LineType holds. Per-side codes are read only for
  // sides already in LineType.
  bool hasType = h.AGet(voat::BorderType, all);
  if (hasType) b.AllBorderType = all;
  bool hasColor = false, hasWidth = false;
  int allColor = 0, allWidth = 0;
  hasColor = h.AGet(voat::BorderColor, allColor);
  hasWidth = h.AGet(voat::BorderWidth, allWidth);
  if (hasColor) b.AllBorderColor = allColor;
  if (hasWidth) b.AllBorderWidth = allWidth;
  for (std::size_t i = 0; i < kSides.size(); ++i) {
    const BorderSide& s = kSides[i];
    int v = 0;
    if (hasType)
      put(b.BorderType[i], all, overwrite);
    else if (b.LineType.contains(s.Side) && h.AGet(s.TypeCode, v))
      put(b.BorderType[i], v, overwrite);
    if (hasColor)
      put(b.BorderColor[i], allColor, overwrite);
    else if (b.LineType.contains(s.Side) && h.AGet(s.ColorCode, v))
      put(b.BorderColor[i], v, overwrite);
    if (hasWidth)
      put(b.BorderWidth[i], allWidth, overwrite);
    else if (b.LineType.contains(s.Side) && h.AGet(s.WidthCode, v))
      put(b.BorderWidth[i], v, overwrite);
  }
  // UseAllBorder is set only when this holder defines all three all-sides codes.
  if (hasType && hasColor && hasWidth) b.UseAllBorder = true;
  // Base styles are asked only while no border is enabled, so a flags word of 0 still inherits.
  // The walk stops after voMaxStyleDepth steps.
  if (!b.LineType.contains(TOneBorderType::BlEnabled) && depth < TVoTextStyle::voMaxStyleDepth) {
    if (const TVoTextStyle* base = h.ABaseStyleElement()) {
      getBorder(*base, b, overwrite, depth + 1);
      if (b.LineType.contains(TOneBorderType::BlEnabled)) b.ComesFromStyle = true;
    }
  }
  return b.LineType.contains(TOneBorderType::BlEnabled);
}

}  // namespace

// IsTableBord has no effect. Init resets the record, so Overwrite matters only when merging into
// an existing record.
bool TVoTextStyle::AGetBorder(TBorder& Border, bool /*IsTableBord*/, bool Init, bool Overwrite) const {
  if (Init) Border = TBorder{};
  return getBorder(*this, Border, Overwrite, 0);
}

void TVoTextStyle::ASetBorder(const TBorder& Border) {
  int flags = 0;
  for (const BorderSide& s : kSides)
    if (Border.LineType.contains(s.Side)) flags |= s.FlagBit;
  // A flags word of 0 deletes the flags code.
  ASetNeutral(voat::BorderFlags, flags);
  // The all-sides path writes only the three all-sides codes and returns. Per-side codes already
  // present are left as they are.
  if (Border.UseAllBorder) {
    ASet(voat::BorderType, Border.AllBorderType);
    ASet(voat::BorderColor, Border.AllBorderColor);
    ASet(voat::BorderWidth, Border.AllBorderWidth);
    return;
  }
  // The all-sides codes are removed first, otherwise they would hide the per-side codes on
  // reading. Only sides in LineType get codes written.
  ADelAllIn({voat::BorderType, voat::BorderColor, voat::BorderWidth});
  for (std::size_t i = 0; i < kSides.size(); ++i) {
    const BorderSide& s = kSides[i];
    if (!Border.LineType.contains(s.Side)) continue;
    ASet(s.TypeCode, Border.BorderType[i]);
    ASet(s.ColorCode, Border.BorderColor[i]);
    ASet(s.WidthCode, Border.BorderWidth[i]);
  }
}

// The all-sides code wins over the side's own code. Absent codes, or an unknown side, give 0.
int TVoTextStyle::AGetBorderType(TOneBorderType select) const {
  int v = 0;
  if (AGet(voat::BorderType, v)) return v;
  const BorderSide* s = sideOf(select);
  return s ? AGetDef(s->TypeCode, 0) : 0;
}

int TVoTextStyle::AGetBorderWidth(TOneBorderType select) const {
  int v = 0;
  if (AGet(voat::BorderWidth, v)) return v;
  const BorderSide* s = sideOf(select);
  return s ? AGetDef(s->WidthCode, 0) : 0;
}

int TVoTextStyle::AGetBorderColor(TOneBorderType select) const {
  int v = 0;
  if (AGet(voat::BorderColor, v)) return v;
  const BorderSide* s = sideOf(select);
  return s ? AGetDef(s->ColorCode, 0) : 0;
}

std::array<std::uint32_t, 4> TVoTextStyle::ABorderHashWords() const {
  std::array<std::uint32_t, 4> words{};
  // Codes are read through template redirection, and an absent code leaves its word 0.
  const int codes[4] = {voat::BorderFlags, voat::IndentLeft, voat::IndentRight, voat::IndentFirst};
  for (int k = 0; k < 4; ++k) {
    const TVoTextStyle& t = target(codes[k]);
    int i = t.findOwn(codes[k]);
    if (i < 0) continue;
    std::uint32_t w = t.FParAttrVal[static_cast<std::size_t>(i)];
    // A hanging first line (negative) does not move the border box.
    if (codes[k] == voat::IndentFirst && voSignExtend24(w) < 0) continue;
    words[static_cast<std::size_t>(k)] = w;
  }
  return words;
}

std::uint16_t TVoTextStyle::ABorderHash() {
  // The hash is recomputed lazily by AUpdateProps while the update flag is set.
  if (FStyleProps.contains(TVoTextStyleProps::vostyNeedAUpdate)) AUpdateProps();
  return FBrdHash;
}

bool TVoTextStyle::ABorderBoxEqual(TVoTextStyle& other) {
  // The hash is a quick check, and the word comparison rules out collisions.
  return ABorderHash() == other.ABorderHash() && ABorderHashWords() == other.ABorderHashWords();
}

bool TVoTextStyle::ABorderEqual(const TVoTextStyle& OtherStyle, int VoBRD_MinFlags) const {
  TBorder a, b;
  // Both borders are resolved through base styles. Two holders with no enabled border count as
  // equal.
  bool ea = AGetBorder(a);
  bool eb = OtherStyle.AGetBorder(b);
  if (ea != eb) return false;
  if (!ea) return true;
  // fa reads only this holder's own flags. fb also uses the other holder's style and keeps the low
  // 22 bits. Only the VoBRD_MinFlags bits are compared.
  int fa = AGetDef(voat::BorderFlags, 0), fb = OtherStyle.AGetDefOrStyle(voat::BorderFlags, 0) & 0x3FFFFF;
  if (VoBRD_MinFlags != 0 && ((fa & VoBRD_MinFlags) != (fb & VoBRD_MinFlags))) return false;
  // The all-sides values are not compared themselves; they only matter through the per-side arrays
  // they filled.
  return a.LineType == b.LineType && a.BorderType == b.BorderType && a.BorderColor == b.BorderColor &&
         a.BorderWidth == b.BorderWidth && a.UseAllBorder == b.UseAllBorder;
}

}  // namespace folion::wp
