#pragma once
// Ordered lists of paragraphs that do not own them: selections of rows, report bands, the
// paragraphs of a walk. Entries are observers; the tree owns the paragraphs.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace folion::wp {

class TParagraph;

class TVoParagraphList {
public:
  using Value = std::variant<std::monostate, std::int64_t, double, std::u16string>;

  virtual ~TVoParagraphList() = default;

  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(FItems.size()); }
  TParagraph* Get(std::int32_t i) const;  // nullptr out of range
  std::int32_t Add(TParagraph* par);
  void Insert(std::int32_t i, TParagraph* par);
  void Delete(std::int32_t i);
  void Clear() { FItems.clear(); }
  // Index of the paragraph, −1 when absent.
  std::int32_t Pos(const TParagraph* par) const;
  // The siblings from `first` on, up to but not including `untilSibling`.
  static TVoParagraphList ListOf(TParagraph* first, const TParagraph* untilSibling = nullptr);

  std::int32_t FCurrentNr = 0;
  Value FValue;
  bool ToBottom = false;
  bool FLinkedWithNext = false;

protected:
  std::vector<TParagraph*> FItems;
};

// A list with a y position per entry.
class TVoParagraphPosList : public TVoParagraphList {
public:
  std::int32_t AddPos(TParagraph* par, std::int32_t y);
  std::int32_t YPos(std::int32_t i) const;

private:
  std::vector<std::int32_t> FYPos;
};

// A list of paragraph lists (report sections).
class TVoListOfParagraphList {
public:
  std::vector<std::unique_ptr<TVoParagraphList>> FLists;
  TVoParagraphList* FHeaderList = nullptr;
  TVoParagraphList* FFooterList = nullptr;
  TVoParagraphList* FDataList = nullptr;
  bool FSelectByTemplatePar = false;
};

}  // namespace folion::wp
