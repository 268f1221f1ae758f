// Character helpers over a whole paragraph: one code in every character set, removal of codes a
// holder already supplies, text in the system code page and text with object symbols.

#include "wp/model/paragraphs/Paragraph.h"

#include "platform/text/CodePage.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/CharFormatting.h"
#include "wp/model/attributes/RTFProps.h"

#include <unordered_map>

namespace folion::wp {

// Each character attribute set the paragraph uses is passed to `edit` once. The loaded set is
// rewritten first, then every character's attribute word. Only the index bits of a word are
// replaced and its flag bits are kept. For example, 500 characters that share sets 3 and 7 call
// `edit` twice.
void TParagraph::RewriteCharSets(const std::function<void(TVoCharAttr&)>& edit) {
  TVoAttrCache& cache = RTFProps().Attributes();
  // Paragraphs repeat few distinct sets: rewrite each one once.
  std::unordered_map<std::uint32_t, std::uint32_t> done;
  // `try_emplace` puts 0 in as a placeholder, so a later call for the same index returns the
  // stored result without editing again.
  auto rewrite = [&](std::uint32_t index) {
    auto [it, fresh] = done.try_emplace(index, 0);
    if (fresh) {
      TVoCharAttr ca = cache.CharAttrAt(index);
      edit(ca);
      // The set is normalized before `GetIndex`, so the cache index is looked up for the edited
      // set in its normal form.
      ca.Normalize();
      it->second = cache.GetIndex(ca);
    }
    return it->second;
  };
  const std::uint32_t loaded = rewrite(FLoadedCharAttr & kCharAttrIndexMask);
  FLoadedCharAttr = loaded;
  // An empty paragraph has only the loaded set to rewrite.
  if (CharCount() == 0) return;
  // Without an attribute array there is no per-character word to rewrite, so one is created with
  // every character on the default set.
  if (!FChars.HasAttrArray()) FChars.CreateAttrArray(DefaultCharAttrIndex());
  bool changed = false;
  for (std::uint32_t& w : FChars.AttrSpan().first(static_cast<std::size_t>(CharCount()))) {
    const std::uint32_t index = w & kCharAttrIndexMask;
    const std::uint32_t to = rewrite(index);
    if (to != index) {
      w = (w & kCharAttrFlagMask) | to;
      changed = true;
    }
  }
  // The paragraph is marked for init and reformat only when at least one character's index
  // actually changed.
  if (changed) {
    prop.include(paprMustInit);
    prop.include(paprMustReformat);
  }
}

// Codes that are not character codes are ignored. A value outside 0..0xFFFF, such as -1, removes
// the code from every set instead of setting it.
void TParagraph::ASetAttrInAllCharsAttr(int code, int value) {
  if (!isCharAttrCode(code)) return;
  RewriteCharSets([&](TVoCharAttr& ca) {
    if (value < 0 || value > 0xFFFF) ca.Del(code);
    else ca.Set(code, static_cast<std::uint16_t>(value));
  });
}

// From each set, this removes every code that `Source` defines. With `AndEqualValue`, a code is
// removed only when both values match. With `AndNotDefinedInStyle`, codes that the paragraph's own
// style defines are kept, and that style is looked up only when there is a block and `FStyle` is
// nonzero.
void TParagraph::ADelAllCharAttrDefinedIn(const TVoTextStyle& Source, bool AndEqualValue, bool AndNotDefinedInStyle) {
  const TVoTextStyle* style = (AndNotDefinedInStyle && FBlock && FStyle) ? FBlock->StyleElement(FStyle) : nullptr;
  RewriteCharSets([&](TVoCharAttr& ca) {
    for (int code = 1; code <= voatLastCharCode; ++code) {
      int v = 0;
      if (!ca.Has(code) || !Source.AGet(code, v)) continue;
      if (AndEqualValue && ca.Get(code) != static_cast<std::uint16_t>(v)) continue;
      int styleValue = 0;
      if (style && style->AGet(code, styleValue)) continue;
      ca.Del(code);
    }
  });
}

// The walk follows `Next()` from the first child up to `NextSkipChildren()`, so every descendant
// gets the style, not only direct children.
void TParagraph::ASetCharStyleRecursive(std::uint32_t VoSTY_Value) {
  ASetAddCharStyle(VoSTY_Value);
  const TParagraph* end = NextSkipChildren();
  for (TParagraph* p = FChildPar; p && p != end; p = p->Next()) p->ASetAddCharStyle(VoSTY_Value);
}

// Returns 0 when the effective set has no font size.
int TParagraph::FontSizeAtPosition(std::int32_t posinpar) {
  const TVoCharAttr ca = VoEffectiveCharAttr(*this, GetCharAttr(posinpar));
  return ca.Has(voat::CharFontSize) ? ca.Get(voat::CharFontSize) : 0;
}

std::string TParagraph::ANSIText() const { return platform::utf16ToSystem(Text()); }

// Returns an empty string for a position out of range or a non-text character. A high surrogate is
// converted together with the following unit; a low surrogate on its own is converted alone.
std::string TParagraph::ANSIChr(std::int32_t pos_in_par) const {
  if (pos_in_par < 0 || pos_in_par >= CharCount()) return {};
  const char16_t c = CharItem(pos_in_par);
  if (isNonTextChar(c)) return {};
  // A surrogate half converts only together with its partner.
  if (c >= 0xD800 && c <= 0xDBFF && pos_in_par + 1 < CharCount()) {
    const char16_t pair[2] = {c, CharItem(pos_in_par + 1)};
    return platform::utf16ToSystem(std::u16string_view(pair, 2));
  }
  return platform::utf16ToSystem(std::u16string_view(&c, 1));
}

// `NumberText` comes first. Non-text characters are dropped, except that object placeholders from
// `kObjectChar` to `kObjectCloseChar` become `ObjectSymbol` when it is nonzero.
std::u16string TParagraph::GetText(char16_t ObjectSymbol, std::u16string_view NumberText) const {
  std::u16string out;
  out.reserve(NumberText.size() + static_cast<std::size_t>(CharCount()));
  out.append(NumberText);
  for (std::int32_t i = 0; i < CharCount(); ++i) {
    const char16_t c = CharItem(i);
    if (!isNonTextChar(c)) out.push_back(c);
    else if (ObjectSymbol != 0 && c >= kObjectChar && c <= kObjectCloseChar) out.push_back(ObjectSymbol);
  }
  return out;
}

// The separator follows every child, the last one included. `Recursive` takes the whole subtree in
// `Next()` order, while otherwise only direct children are visited, through `FNextPar`.
std::u16string TParagraph::GetTextOfChildren(char16_t separator, bool Recursive) const {
  std::u16string out;
  if (Recursive) {
    const TParagraph* end = NextSkipChildren();
    for (const TParagraph* p = FChildPar; p && p != end; p = p->Next()) (out += p->Text()).push_back(separator);
  } else {
    for (const TParagraph* p = FChildPar; p; p = p->FNextPar) (out += p->Text()).push_back(separator);
  }
  return out;
}

}  // namespace folion::wp
