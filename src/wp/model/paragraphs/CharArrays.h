#pragma once
// The parallel per-character arrays of a paragraph: text, attribute words, measurements and
// object numbers. Keeping them in one class keeps them in step: every edit moves all four.
// The text and attribute arrays are sized exactly to the text (the attribute array is absent
// for plain text loaded without attributes); the measurement array exists only once the
// formatter asked for it; the object array may be shorter than the text (missing = no object).

#include "wp/model/paragraphs/LayoutRecords.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoCharArrays {
public:
  explicit TVoCharArrays(bool useAttr = true) : FUseAttr(useAttr) {}

  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(FText.size()); }
  const std::u16string& Text() const noexcept { return FText; }
  char16_t Char(std::int32_t i) const noexcept { return FText[static_cast<std::size_t>(i)]; }
  void SetChar(std::int32_t i, char16_t c) noexcept { FText[static_cast<std::size_t>(i)] = c; }

  bool HasAttrArray() const noexcept { return FUseAttr; }
  // Creates the attribute array (filled with `word`) for text that had none.
  void CreateAttrArray(std::uint32_t word);
  std::uint32_t Attr(std::int32_t i) const noexcept { return FAttr[static_cast<std::size_t>(i)]; }
  void SetAttr(std::int32_t i, std::uint32_t word) noexcept { FAttr[static_cast<std::size_t>(i)] = word; }
  std::span<std::uint32_t> AttrSpan() noexcept { return FAttr; }
  std::span<const std::uint32_t> AttrSpan() const noexcept { return FAttr; }

  bool HasCharPos() const noexcept { return FPosCreated; }
  void NeedCharPos();
  void FreeCharPos();
  std::span<TVoCharPos> CharPos() noexcept { return FPos; }
  std::span<const TVoCharPos> CharPos() const noexcept { return FPos; }

  bool HasObjArray() const noexcept { return !FObj.empty(); }
  std::uint32_t Obj(std::int32_t i) const noexcept {
    return (i >= 0 && static_cast<std::size_t>(i) < FObj.size()) ? FObj[static_cast<std::size_t>(i)] : 0;
  }
  void SetObj(std::int32_t i, std::uint32_t nr);
  std::span<const std::uint32_t> ObjSpan() const noexcept { return FObj; }
  void FreeObjArray() noexcept { FObj.clear(); FObj.shrink_to_fit(); }

  // Inserts at `index` (0…Count); the new characters get `attrWord`, width 0 and no object.
  void Insert(std::int32_t index, std::u16string_view text, std::uint32_t attrWord);
  void Erase(std::int32_t index, std::int32_t count);
  // Moves characters [pos, Count) out into a new array set.
  TVoCharArrays SplitOff(std::int32_t pos);
  // Appends the characters of `other`; its object numbers grow by `objShift`. The measurement
  // records of the joined text are zero: the formatter measures the paragraph again.
  void Append(const TVoCharArrays& other, std::uint32_t objShift);
  void Reserve(std::int32_t capacity);
  void Clear();

private:
  std::u16string FText;
  std::vector<std::uint32_t> FAttr;
  std::vector<TVoCharPos> FPos;
  std::vector<std::uint32_t> FObj;
  bool FUseAttr;
  bool FPosCreated = false;
};

}  // namespace folion::wp
