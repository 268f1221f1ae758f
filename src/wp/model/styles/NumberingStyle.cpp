/*
 * Implements the numbering style element. Each property reads or writes numbering attributes of
 * the element's own text style, so setters change that holder directly. Level texts come either
 * from a template (code 36), whose characters 0–8 are placeholders for levels 1–9, or from the
 * before and after texts of codes 34 and 35; the template wins when present. TextStyleInherited
 * layers the element over an element of its abstract group, ApplyIndents adds up the indents of
 * lower levels in its group, and GetNumberString hands off to GetNumberText through a temporary
 * paragraph.
 */
#include "wp/model/styles/NumberingStyle.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/NumberText.h"

namespace folion::wp {

std::u16string RawNumberTemplate(const TVoTextStyle& holder) {
  int idx = 0;
  // Code 36 holds an index that the props turn into the string; a missing or non-positive index
  // means no template.
  if (!holder.AGet(voat::NumberTEXT, idx) || idx <= 0) return {};
  return holder.RTFProps().ANumberToString(idx);
}

TVoRTFNumberingStyle::TVoRTFNumberingStyle(TVoRTFStyleCollection& collection) : TVoRTFStyleElement(collection) {
  FKind = TVoRTFStyleElementKind::voIsNumberStyle;
}

TVoRTFNumberingStyle::~TVoRTFNumberingStyle() = default;

TVoTextStyle& TVoRTFNumberingStyle::TextStyleInherited() {
  int abstractGroup = TextStyle().AGetDef(voat::Number_Abstract, 0);
  if (abstractGroup > 0) {
    TVoRTFStyleCollection& c = Collection();
    for (int i = 0; i < c.Count(); ++i) {
      TVoRTFStyleElement* e = c.Items(i);
      // The first element whose FGroup equals the abstract group is used.
      if (e->FGroup != abstractGroup) continue;
      // The temporary holder is created once and cleared on each call, so the next call overwrites
      // a returned reference.
      if (!FTempTextStyle) FTempTextStyle = std::make_unique<TVoTextStyle>(*FARTFProps);
      FTempTextStyle->Clear();
      FTempTextStyle->ACopy(e->TextStyle());
      FTempTextStyle->AMerge(TextStyle(), true);
      return *FTempTextStyle;
    }
  }
  return TextStyle();
}

void TVoRTFNumberingStyle::SetStyle(TVoNumberStyle s) {
  // vo_none removes the mode, so Mode() then reads 0.
  if (s == TVoNumberStyle::vo_none)
    TextStyle().ADel(voat::NumberMode);
  else
    TextStyle().ASet(voat::NumberMode, NumberStyleToMode(s));
}

namespace {
// Parts of a template around the placeholders of one level (or of level 1).
std::pair<std::u16string, std::u16string> templateParts(const std::u16string& tpl, int level) {
  // Placeholder 0 (level 1) always counts, and a level 1–9 adds its own placeholder, level − 1.
  // Example: the template {1}.{2}) at level 2 gives "" and ")".
  auto isOurs = [&](char16_t c) { return c == 0 || (level >= 1 && level <= 9 && c == level - 1); };
  std::size_t first = std::u16string::npos, last = std::u16string::npos;
  for (std::size_t i = 0; i < tpl.size(); ++i)
    if (isOurs(tpl[i])) {
      if (first == std::u16string::npos) first = i;
      last = i;
    }
  // A template without a matching placeholder yields two empty parts.
  if (first == std::u16string::npos) return {};
  return {tpl.substr(0, first), tpl.substr(last + 1)};
}
}  // namespace

std::u16string TVoRTFNumberingStyle::TextB() const {
  std::u16string tpl = RawNumberTemplate(TextStyle());
  // A template takes precedence over codes 34 and 35.
  if (!tpl.empty()) return templateParts(tpl, FLevelInGroup).first;
  return TextStyle().AGetStringPropW(voat::NumberTEXTB);
}

std::u16string TVoRTFNumberingStyle::TextA() const {
  std::u16string tpl = RawNumberTemplate(TextStyle());
  if (!tpl.empty()) return templateParts(tpl, FLevelInGroup).second;
  return TextStyle().AGetStringPropW(voat::NumberTEXTA);
}

void TVoRTFNumberingStyle::SetTextB(std::u16string_view t) { TextStyle().ASetStringPropW(voat::NumberTEXTB, t); }
void TVoRTFNumberingStyle::SetTextA(std::u16string_view t) { TextStyle().ASetStringPropW(voat::NumberTEXTA, t); }

std::u16string TVoRTFNumberingStyle::NumberText() const {
  std::u16string out;
  for (char16_t c : RawNumberTemplate(TextStyle())) {
    if (c <= 8) {
      out += u'{';
      out += static_cast<char16_t>(u'1' + c);
      out += u'}';
    } else {
      out += c;
    }
  }
  return out;
}

void TVoRTFNumberingStyle::SetNumberText(std::u16string_view t) {
  std::u16string raw;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Only a brace, a digit 1–9 and a closing brace form a placeholder; "{0}", "{10}" or an
    // unclosed brace is copied as text. Example: "{1}.{2}" becomes characters 0, '.', 1.
    if (t[i] == u'{' && i + 2 < t.size() && t[i + 1] >= u'1' && t[i + 1] <= u'9' && t[i + 2] == u'}') {
      raw += static_cast<char16_t>(t[i + 1] - u'1');
      i += 2;
    } else {
      raw += t[i];
    }
  }
  TextStyle().ASetStringPropW(voat::NumberTEXT, raw);
  // Deleting codes 34 and 35 leaves the template as the only source of level text.
  TextStyle().ADel(voat::NumberTEXTB);
  TextStyle().ADel(voat::NumberTEXTA);
}

void TVoRTFNumberingStyle::SetFont(std::u16string_view name) {
  if (name.empty())
    TextStyle().ADel(voat::CharFont);
  else
    TextStyle().ASetFontName(name);
}

// Sizes are stored in hundredths of a point: 12 becomes 1200, and Size() divides it back. Zero or
// less removes the size.
void TVoRTFNumberingStyle::SetSize(int points) {
  if (points <= 0)
    TextStyle().ADel(voat::CharFontSize);
  else
    TextStyle().ASet(voat::CharFontSize, points * 100);
}

void TVoRTFNumberingStyle::SetUsePrev(bool on) {
  if (on)
    TextStyle().ASetAdd(voat::NumberFLAGS, vonf::UsePrev);
  else
    TextStyle().ASetDel(voat::NumberFLAGS, vonf::UsePrev);
}

void TVoRTFNumberingStyle::SetLegal(bool on) {
  if (on)
    TextStyle().ASetAdd(voat::NumberFLAGS, vonf::Legal);
  else
    TextStyle().ASetDel(voat::NumberFLAGS, vonf::Legal);
}

void TVoRTFNumberingStyle::SetIsAbstract(bool on) {
  if (on)
    TextStyle().ASetAdd(voat::NumberFLAGS, vonf::IsAbstract);
  else
    TextStyle().ASetDel(voat::NumberFLAGS, vonf::IsAbstract);
}

void TVoRTFNumberingStyle::ApplyIndents(TVoTextStyle* DestStyle) {
  if (!DestStyle) return;
  int left = Indent();
  // Example: levels 1 and 2 with 360 each and this level 3 with 360 give a left indent of 1080 and
  // a first line of −360, so the number hangs at 720. Abstract elements and other groups are not
  // added.
  if (FGroup > 0) {
    TVoRTFStyleCollection& c = Collection();
    for (int i = 0; i < c.Count(); ++i) {
      auto* e = static_cast<TVoRTFNumberingStyle*>(c.Items(i));
      if (e != this && e->FGroup == FGroup && e->FLevelInGroup < FLevelInGroup && !e->IsAbstract())
        left += e->Indent();
    }
  }
  DestStyle->ASet(voat::IndentLeft, left);
  DestStyle->ASet(voat::IndentFirst, -Indent());
}

std::u16string TVoRTFNumberingStyle::GetNumberString(int Num) {
  auto& numbers = static_cast<TVoRTFNumberStyleCollection&>(Collection());
  // The temporary paragraph carries this style's id and FLevelInGroup and gets Num directly, so no
  // renumbering runs; default numbering options apply.
  TParagraph par(*FARTFProps);
  par.ASet(voat::NumberStyle, FStyleID);
  par.ASet(voat::NumberLevel, FLevelInGroup);
  par.Number = Num;
  TVoTextStyle* style = nullptr;
  return GetNumberText(numbers, par, style, false);
}

}  // namespace folion::wp
