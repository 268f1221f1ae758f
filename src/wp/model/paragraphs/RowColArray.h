#pragma once
// TVoRowColArray: a rectangular view of one table, rows × the largest cell count, with free
// per-entry values for callers (A, B) and span flags. Entries outside the grid read as none/0.

#include <cstdint>
#include <vector>

namespace folion::wp {

class TParagraph;

enum TVoRowColFlag : std::uint8_t {
  voflIsColSpanFirst = 0,
  voflIsColSpan,
  voflIsColSpanLast,
  voflHasName,
  voflHasFormula,
  voflIsProtected,
  voflIsUpdated,
  voflNeedUpdate,
  voflFixed,
};
constexpr std::uint16_t rowColFlag(TVoRowColFlag f) { return static_cast<std::uint16_t>(1u << f); }

class TVoRowColArray {
public:
  struct Entry {
    TParagraph* Cell = nullptr;
    std::int32_t A = 0;
    std::int32_t B = 0;
    std::uint16_t Flags = 0;
  };

  explicit TVoRowColArray(TParagraph* table = nullptr) { Refresh(table); }
  // Rebuilds the grid. A cell marked as a continued horizontal merge without a start in its row
  // loses that mark (on the cell itself).
  void Refresh(TParagraph* table);

  TParagraph* GetCells(std::int32_t row, std::int32_t col) const;
  std::uint16_t GetFlags(std::int32_t row, std::int32_t col) const;
  void SetFlags(std::int32_t row, std::int32_t col, std::uint16_t flags);
  std::int32_t GetA(std::int32_t row, std::int32_t col) const;
  void SetA(std::int32_t row, std::int32_t col, std::int32_t v);
  std::int32_t GetB(std::int32_t row, std::int32_t col) const;
  void SetB(std::int32_t row, std::int32_t col, std::int32_t v);

  TParagraph* FParentTable = nullptr;
  std::int32_t FAllCellCount = 0;  // rows × columns + 1
  std::int32_t FRowCount = 0;
  std::int32_t FColCount = 0;
  bool FEqualColCount = true;

private:
  const Entry* at(std::int32_t row, std::int32_t col) const;
  Entry* at(std::int32_t row, std::int32_t col) {
    return const_cast<Entry*>(static_cast<const TVoRowColArray*>(this)->at(row, col));
  }
  std::vector<Entry> FAllCells;
};

}  // namespace folion::wp
