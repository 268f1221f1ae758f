#pragma once
// The attribute cache of one properties object: interns character attribute sets and hands out
// stable indices. Index 0 is the empty set. Indices are given in order of first use and never
// change or get reused until Clear, because every character of every attached document stores
// one (bits 0–23 of its attribute word).

#include "wp/model/attributes/CharAttr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace folion::wp {

class TVoRTFProps;

class TVoAttrCache {
public:
  // Indices are 24 bits; `maxIndex` may be lowered (tests) but not raised.
  static constexpr std::uint32_t voMaxCacheIndex = 0xFFFFFF;
  explicit TVoAttrCache(std::uint32_t maxIndex = voMaxCacheIndex);

  // Interns the set; 0 for an empty set. Raises ELimitExceeded when the index space is used up.
  std::uint32_t GetIndex(const TVoCharAttr& CharAttr);
  // Bits 24–31 of the index are ignored. Index 0 or beyond the cache: empty set and false.
  bool GetCharAttr(std::uint32_t Index, TVoCharAttr& CharAttr) const;
  TVoCharAttr CharAttrAt(std::uint32_t Index) const {
    TVoCharAttr ca;
    GetCharAttr(Index, ca);
    return ca;
  }
  // Replaces the content of an existing index (every character using it changes).
  void OverrideCharAttr(std::uint32_t Index, const TVoCharAttr& CharAttr);
  // Interns and stores the index in bits 0–23 of a per-character word; bits 24–31 stay.
  void SetCharAttr(std::uint32_t& word, const TVoCharAttr& CharAttr);
  // The set of `currindex` with code `valueindex` set to Value (removed when Value < 0);
  // bits 24–31 of currindex are kept. Values above 65535 leave the set unchanged.
  std::uint32_t GetNewIndex(std::uint32_t currindex, int valueindex, int Value);
  // `baseca` with the set of Index merged on top.
  void MergeCharAttr(const TVoCharAttr& baseca, std::uint32_t Index, TVoCharAttr& CharAttr) const;
  // Leaves in SourceCharAttr only what the set of CompareIndex defines equally; style bits stay
  // defined only where both agree.
  void RemoveDifferentProps(TVoCharAttr& SourceCharAttr, std::uint32_t CompareIndex) const;
  // Calls Proc for every index ≥ 1; the callback may modify entries (hashes and the lookup index
  // are rebuilt afterwards).
  void EnumCharAttr(const std::function<void(std::uint32_t index, TVoCharAttr& set)>& Proc);
  void Clear();

  // Names of the fonts used by any set, in order of first use (FUsedFontList).
  const std::vector<std::u16string>& GetFontFavorites(const TVoRTFProps& props);
  // Character sets (code 2) used with each font index.
  std::vector<std::pair<int, std::vector<int>>> GetFontCharsetList() const;

  std::uint32_t Count() const noexcept { return FCacheCount; }  // next free index

private:
  struct ContentKey {
    std::uint16_t Mask;
    std::array<std::uint16_t, 16> Values;
    bool operator==(const ContentKey&) const = default;
  };
  struct ContentHash {
    std::size_t operator()(const ContentKey& k) const noexcept;
  };
  static ContentKey keyOf(const TVoCharAttr& ca) { return {ca.PresenceBits(), ca.Values}; }
  void rebuildIndex();

  std::vector<TVoCharAttr> FCache;  // slot 0 unused
  std::uint32_t FCacheCount = 1;
  std::uint32_t FMaxIndex;
  TVoCharAttr FLastCharAttr;
  bool FLastCharAttrValid = false;
  std::uint32_t FLastCharAttrIndex = 0;
  // Content → lowest index with that content: gives the index a first-match scan would give.
  std::unordered_map<ContentKey, std::uint32_t, ContentHash> FCacheIndex;
  std::vector<std::u16string> FUsedFontList;
};

}  // namespace folion::wp
