#pragma once
// Deleting the text between two positions of one text block, across paragraphs and tables.
// The edit engine's "delete selection", replacing the text of a pair and loading into a target
// share it. Tables keep their shape: rows and cells are never removed unless their whole table
// lies inside the range; a range that starts or ends inside a table only empties the cells it
// covers.

#include <cstdint>

namespace folion::wp {

class TParagraph;

// Where the deleted range collapsed to: new text belongs at (Par, Pos). EndPar holds what
// followed the range: Par itself when the two ends are one paragraph now (Joined), else the
// paragraph of the range end (another cell, or a paragraph beyond a table edge).
struct TVoCollapsedRange {
  TParagraph* Par = nullptr;
  std::int32_t Pos = 0;
  TParagraph* EndPar = nullptr;
  bool Joined = false;
};

// Deletes from (ParS, PosS) to (ParE, PosE); the ends may come in either order and positions
// are clamped. Text of the first and last paragraph is trimmed; paragraphs in between are
// removed with everything they hold when they lie wholly inside the range and are not a row or
// a cell (or another structural child of a table); the others only lose their own text. The
// two ends are joined when they belong to one text flow (siblings, or a paragraph and the
// cell or paragraph holding it); ends in different cells or on both sides of a table edge stay
// apart. Undo is recorded by the primitives when the block records it.
// Raises EVoError when an end is a table or row paragraph, or the ends are not in one block.
TVoCollapsedRange DeleteTextRange(TParagraph& ParS, std::int32_t PosS, TParagraph& ParE, std::int32_t PosE);

}  // namespace folion::wp
