/*
 * Implements the edits of a paragraph's parallel character arrays so that text, attribute words,
 * measurements and object numbers stay index-aligned. Each edit changes the text and then every
 * array that exists: the attribute array when FUseAttr is set, and the measurement array once
 * NeedCharPos has run. The object array is changed only as far as it already reaches, since
 * positions past its end read as no object.
 */
#include "wp/model/paragraphs/CharArrays.h"

#include <algorithm>

namespace folion::wp {

namespace {
std::size_t sz(std::int32_t v) { return static_cast<std::size_t>(v); }
}  // namespace

// Overwrites any existing attribute words, giving every character the same word.
void TVoCharArrays::CreateAttrArray(std::uint32_t word) {
  FUseAttr = true;
  FAttr.assign(FText.size(), word);
}

// Calling it again keeps the existing measurement records.
void TVoCharArrays::NeedCharPos() {
  if (FPosCreated) return;
  FPos.assign(FText.size(), TVoCharPos{});
  FPosCreated = true;
}

void TVoCharArrays::FreeCharPos() {
  FPos.clear();
  FPos.shrink_to_fit();
  FPosCreated = false;
}

// Positions outside the text are ignored. Storing 0 past the object array's end needs no growth,
// because missing entries already mean no object; a nonzero number there first pads the array with
// zeros to the full text length.
void TVoCharArrays::SetObj(std::int32_t i, std::uint32_t nr) {
  if (i < 0 || i >= Count()) return;
  if (sz(i) >= FObj.size()) {
    if (nr == 0) return;
    FObj.resize(FText.size(), 0);
  }
  FObj[sz(i)] = nr;
}

void TVoCharArrays::Insert(std::int32_t index, std::u16string_view text, std::uint32_t attrWord) {
  if (text.empty()) return;
  const std::size_t at = sz(index);
  FText.insert(at, text);
  if (FUseAttr) FAttr.insert(FAttr.begin() + static_cast<std::ptrdiff_t>(at), text.size(), attrWord);
  if (FPosCreated) FPos.insert(FPos.begin() + static_cast<std::ptrdiff_t>(at), text.size(), TVoCharPos{});
  // At or past the object array's end the new characters are already covered by the rule that a
  // missing entry means no object.
  if (at < FObj.size()) FObj.insert(FObj.begin() + static_cast<std::ptrdiff_t>(at), text.size(), 0u);
}

void TVoCharArrays::Erase(std::int32_t index, std::int32_t count) {
  if (count <= 0) return;
  const std::size_t at = sz(index);
  const std::size_t n = sz(count);
  FText.erase(at, n);
  if (FUseAttr) FAttr.erase(FAttr.begin() + static_cast<std::ptrdiff_t>(at), FAttr.begin() + static_cast<std::ptrdiff_t>(at + n));
  if (FPosCreated) FPos.erase(FPos.begin() + static_cast<std::ptrdiff_t>(at), FPos.begin() + static_cast<std::ptrdiff_t>(at + n));
  // The object array may end inside the erased range, so its end is clipped: erasing 5 characters
  // at 2 with an object array of 4 removes only entries 2 and 3.
  if (at < FObj.size()) {
    const std::size_t end = std::min(FObj.size(), at + n);
    FObj.erase(FObj.begin() + static_cast<std::ptrdiff_t>(at), FObj.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

// The tail gets the same attribute setting; the object array is split only when it reaches pos,
// otherwise the tail has none.
TVoCharArrays TVoCharArrays::SplitOff(std::int32_t pos) {
  TVoCharArrays tail(FUseAttr);
  const std::size_t at = sz(pos);
  tail.FText.assign(FText, at);
  FText.resize(at);
  if (FUseAttr) {
    tail.FAttr.assign(FAttr.begin() + static_cast<std::ptrdiff_t>(at), FAttr.end());
    FAttr.resize(at);
  }
  if (FPosCreated) {
    tail.FPos.assign(FPos.begin() + static_cast<std::ptrdiff_t>(at), FPos.end());
    tail.FPosCreated = true;
    FPos.resize(at);
  }
  if (at < FObj.size()) {
    tail.FObj.assign(FObj.begin() + static_cast<std::ptrdiff_t>(at), FObj.end());
    FObj.resize(at);
  }
  return tail;
}

void TVoCharArrays::Append(const TVoCharArrays& other, std::uint32_t objShift) {
  const std::size_t base = FText.size();
  FText.append(other.FText);
  // Without a source attribute array the appended characters get word 0; when this set has no
  // attribute array, the source words are dropped.
  if (FUseAttr) {
    if (other.FUseAttr) FAttr.insert(FAttr.end(), other.FAttr.begin(), other.FAttr.end());
    else FAttr.resize(FText.size(), 0);
  }
  if (FPosCreated) FPos.resize(FText.size(), TVoCharPos{});
  if (!other.FObj.empty()) {
    // Pads the object array to the old text length so that the appended numbers line up; for
    // example, the source's number 2 with objShift 3 becomes 5, while 0 stays 0.
    FObj.resize(base, 0);
    FObj.reserve(base + other.FObj.size());
    for (std::uint32_t nr : other.FObj) FObj.push_back(nr ? nr + objShift : 0);
  }
}

// Reserves the text and the arrays that exist; the object array grows on demand.
void TVoCharArrays::Reserve(std::int32_t capacity) {
  if (capacity <= 0) return;
  FText.reserve(sz(capacity));
  if (FUseAttr) FAttr.reserve(sz(capacity));
  if (FPosCreated) FPos.reserve(sz(capacity));
}

// Keeps FUseAttr and the measurement flag, so later inserts still extend those arrays.
void TVoCharArrays::Clear() {
  FText.clear();
  FAttr.clear();
  FPos.clear();
  FObj.clear();
}

}  // namespace folion::wp
