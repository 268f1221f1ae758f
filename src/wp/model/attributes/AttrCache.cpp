/*
 * Interns character attribute sets. GetIndex normalizes a set, looks its content up in
 * FCacheIndex, and appends unknown sets to FCache, where the position is the index; reads go
 * straight to FCache by index. A one-entry memo of the last interned set lets repeated calls skip
 * the lookup. Any call that rewrites existing slots (OverrideCharAttr, EnumCharAttr) must end in
 * rebuildIndex, which also drops the memo.
 */
#include "wp/model/attributes/AttrCache.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "platform/core/Assert.h"
#include "platform/core/Errors.h"

#include <algorithm>
#include <string>

namespace folion::wp {

std::size_t TVoAttrCache::ContentHash::operator()(const ContentKey& k) const noexcept {
  // FNV-1a over the mask and the values: the stored 16-bit hash is too narrow for large caches.
  std::uint64_t h = 1469598103934665603ull;
  // Each 16-bit value is fed in as two bytes, low byte first, so every value of the key changes
  // the hash.
  auto mix = [&h](std::uint16_t v) {
    h = (h ^ (v & 0xFF)) * 1099511628211ull;
    h = (h ^ (v >> 8)) * 1099511628211ull;
  };
  mix(k.Mask);
  for (std::uint16_t v : k.Values) mix(v);
  return static_cast<std::size_t>(h);
}

// Slot 0 holds a default set, so that an index is also its position in FCache.
TVoAttrCache::TVoAttrCache(std::uint32_t maxIndex) : FMaxIndex(std::min(maxIndex, voMaxCacheIndex)) {
  FCache.resize(1);
}

std::uint32_t TVoAttrCache::GetIndex(const TVoCharAttr& Input) {
  if (Input.IsEmpty()) return 0;
  // Equal sets must get equal indices even when a caller left a value behind an undefined code.
  TVoCharAttr CharAttr = Input;
  CharAttr.Normalize();
  // Runs of text with the same formatting hit this memo and skip hashing and the map lookup.
  if (FLastCharAttrValid && FLastCharAttr.SameAs(CharAttr)) return FLastCharAttrIndex;

  ContentKey key = keyOf(CharAttr);
  auto it = FCacheIndex.find(key);
  std::uint32_t index;
  if (it != FCacheIndex.end()) {
    index = it->second;
  } else {
    // A new set is refused only once the count has passed FMaxIndex, so FMaxIndex itself is the
    // last index handed out. With maxIndex 3, indices 1–3 are made and the fourth new set throws.
    if (FCacheCount > FMaxIndex)
      throw ELimitExceeded("attrCacheIndex",
                           "Too many different character formats (" + std::to_string(FMaxIndex) + ")");
    // Only the stored copy gets UpdateHash; the lookup key is built from presence bits and values,
    // not from the hash.
    TVoCharAttr stored = CharAttr;
    stored.UpdateHash();
    index = FCacheCount;
    FCache.push_back(stored);
    ++FCacheCount;
    FCacheIndex.emplace(key, index);
  }
  FLastCharAttr = FCache[index];
  FLastCharAttrValid = true;
  FLastCharAttrIndex = index;
  return index;
}

bool TVoAttrCache::GetCharAttr(std::uint32_t Index, TVoCharAttr& CharAttr) const {
  // The top byte of a character's attribute word holds other data, so only bits 0–23 count as the
  // index.
  Index &= 0xFFFFFF;
  if (Index == 0 || Index >= FCacheCount) {
    CharAttr.Clear();
    return false;
  }
  CharAttr = FCache[Index];
  return true;
}

// Duplicates may arise here; lookups then resolve to the lowest index with that content.
void TVoAttrCache::OverrideCharAttr(std::uint32_t Index, const TVoCharAttr& CharAttr) {
  Index &= 0xFFFFFF;
  VO_ASSERT(Index > 0 && Index < FCacheCount, "attribute cache index out of range");
  TVoCharAttr stored = CharAttr;
  stored.Normalize();
  stored.UpdateHash();
  FCache[Index] = stored;
  // Without the rebuild, the old content would still map to this index, and GetIndex would hand it
  // out for a set the slot no longer holds.
  rebuildIndex();
}

void TVoAttrCache::SetCharAttr(std::uint32_t& word, const TVoCharAttr& CharAttr) {
  // Example: word 0x12000005 with a set interned at 7 becomes 0x12000007.
  word = (word & 0xFF000000u) | GetIndex(CharAttr);
}

std::uint32_t TVoAttrCache::GetNewIndex(std::uint32_t currindex, int valueindex, int Value) {
  // An index of 0 or beyond the cache starts from the empty set. A Value above 0xFFFF re-interns
  // the set unchanged, which can return a lower index with equal content.
  TVoCharAttr ca = CharAttrAt(currindex);
  if (Value < 0)
    ca.Del(valueindex);
  else if (Value <= 0xFFFF)
    ca.Set(valueindex, static_cast<std::uint16_t>(Value));
  return (currindex & 0xFF000000u) | GetIndex(ca);
}

void TVoAttrCache::MergeCharAttr(const TVoCharAttr& baseca, std::uint32_t Index, TVoCharAttr& CharAttr) const {
  TVoCharAttr top = CharAttrAt(Index);
  // baseca is copied before CharAttr is written, so both may name the same object.
  TVoCharAttr result = baseca;
  MergeCharAttrSets(result, top);
  CharAttr = result;
}

void TVoAttrCache::RemoveDifferentProps(TVoCharAttr& SourceCharAttr, std::uint32_t CompareIndex) const {
  TVoCharAttr cmp = CharAttrAt(CompareIndex);
  // Each code from 1 to 16, other than the style pair, is kept only when the compare set has it
  // with the same value.
  for (int code = 1; code <= voatLastCharCode; ++code) {
    if (code == voat::CharStyleMask || code == voat::CharStyleON) continue;
    if (SourceCharAttr.Has(code) && (!cmp.Has(code) || cmp.Get(code) != SourceCharAttr.Get(code)))
      SourceCharAttr.Del(code);
  }
  std::uint32_t srcMask = SourceCharAttr.Get(voat::CharStyleMask);
  std::uint32_t srcOn = SourceCharAttr.Get(voat::CharStyleON);
  std::uint32_t cmpMask = cmp.Get(voat::CharStyleMask);
  std::uint32_t cmpOn = cmp.Get(voat::CharStyleON);
  // A style bit survives only when both sets define it and agree on it. Example: srcMask 0b011,
  // srcOn 0b001, cmpMask 0b110 and cmpOn 0b100 give mask 0b010, so italic stays defined as off
  // while bold and underline are dropped.
  std::uint32_t mask = srcMask & cmpMask & ~(srcOn ^ cmpOn);
  SourceCharAttr.Del(voat::CharStyleMask);
  SourceCharAttr.Del(voat::CharStyleON);
  // When no bit is left, the set carries no style codes at all.
  if (mask != 0) SourceCharAttr.SetCharStyles(mask, srcOn & mask);
}

void TVoAttrCache::EnumCharAttr(const std::function<void(std::uint32_t index, TVoCharAttr& set)>& Proc) {
  for (std::uint32_t i = 1; i < FCacheCount; ++i) {
    Proc(i, FCache[i]);
    // An undefined code must hold 0 even when the callback only cleared a presence bit.
    FCache[i].Normalize();
    FCache[i].UpdateHash();
  }
  // The rebuild comes after the loop because the callback may change any slot.
  rebuildIndex();
}

void TVoAttrCache::Clear() {
  // FMaxIndex is kept; only the contents go back to the single slot 0.
  FCache.assign(1, TVoCharAttr{});
  FCacheCount = 1;
  FCacheIndex.clear();
  FLastCharAttrValid = false;
  FLastCharAttrIndex = 0;
  FUsedFontList.clear();
}

void TVoAttrCache::rebuildIndex() {
  FCacheIndex.clear();
  FCacheIndex.reserve(FCacheCount);
  // emplace leaves an existing key alone, so the ascending order keeps the lowest index of equal
  // contents.
  for (std::uint32_t i = 1; i < FCacheCount; ++i) FCacheIndex.emplace(keyOf(FCache[i]), i);  // keeps the lowest
  // The memo may hold content that a rewritten slot no longer has.
  FLastCharAttrValid = false;
}

// Fonts come in the order of the lowest cache index that uses them. Each font number is looked up
// only once, and numbers with an empty name are skipped. FUsedFontList is rebuilt on every call,
// so a reference that was returned earlier shows the newest result.
const std::vector<std::u16string>& TVoAttrCache::GetFontFavorites(const TVoRTFProps& props) {
  FUsedFontList.clear();
  std::vector<bool> seen;
  for (std::uint32_t i = 1; i < FCacheCount; ++i) {
    if (!FCache[i].Has(voat::CharFont)) continue;
    std::size_t nr = FCache[i].Get(voat::CharFont);
    // seen grows as needed, up to the largest font number met.
    if (nr >= seen.size()) seen.resize(nr + 1, false);
    if (seen[nr]) continue;
    seen[nr] = true;
    std::u16string name = props.GetFontName(static_cast<int>(nr));
    if (!name.empty()) FUsedFontList.push_back(std::move(name));
  }
  return FUsedFontList;
}

// Returns one entry per font number, in order of first cache index, each holding its distinct
// charsets in order of appearance. Sets lacking either code are skipped, and the font search is
// linear.
std::vector<std::pair<int, std::vector<int>>> TVoAttrCache::GetFontCharsetList() const {
  std::vector<std::pair<int, std::vector<int>>> result;
  for (std::uint32_t i = 1; i < FCacheCount; ++i) {
    const TVoCharAttr& ca = FCache[i];
    if (!ca.Has(voat::CharFont) || !ca.Has(voat::CharCharset)) continue;
    int font = ca.Get(voat::CharFont);
    int charset = ca.Get(voat::CharCharset);
    auto it = std::find_if(result.begin(), result.end(), [&](const auto& e) { return e.first == font; });
    if (it == result.end()) {
      result.push_back({font, {charset}});
    } else if (std::find(it->second.begin(), it->second.end(), charset) == it->second.end()) {
      it->second.push_back(charset);
    }
  }
  return result;
}

}  // namespace folion::wp
