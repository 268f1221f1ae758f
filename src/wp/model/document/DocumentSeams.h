#pragma once
// What the document calls in parts that sit above it: the engines that show it (editor,
// painter, formatter), the cursor, and the page list of the laid-out body. Those parts
// implement these interfaces; tests use recording fakes.

#include <cstdint>

namespace folion::wp {

class TParagraph;
class TVoRTFDataBlock;

// An engine attached to a document. The document never frees an engine.
class IVoRTFEngine {
public:
  virtual ~IVoRTFEngine() = default;
  // A numbered notification (TVoBroadcastCode) with its parameter.
  virtual void BroadcastMsg(int code, std::intptr_t param) = 0;
  // The block is about to be deleted: drop every reference to it.
  virtual void RemoveRTFData(TVoRTFDataBlock& block) = 0;
};

// The document's cursor as the container needs it: where it stands, and the references that
// must not outlive a block or paragraph.
class IVoDocumentCursor {
public:
  virtual ~IVoDocumentCursor() = default;
  virtual TVoRTFDataBlock* CurrentBlock() const = 0;
  virtual TParagraph* CurrentPar() const = 0;
  virtual std::int32_t PosInPar() const = 0;
  // The cell the cursor stands in, or nullptr outside tables.
  virtual TParagraph* CurrentCell() const = 0;
  // True while a block of table cells is selected.
  virtual bool CellBlockActive() const = 0;
  virtual void MoveTo(TVoRTFDataBlock& block, TParagraph* par, std::int32_t posinpar) = 0;
  // The cleared-paragraph list, the finder, the selected object and mouse references.
  virtual void ResetReferences() = 0;
  // The block goes away or is emptied: references into it are dropped; when `moveTo` is given
  // the cursor goes to the start of that block.
  virtual void DropBlock(TVoRTFDataBlock& block, TVoRTFDataBlock* moveTo) = 0;
  // The paragraph leaves its tree: references to it or inside it are dropped.
  virtual void DropParagraph(TParagraph& par) = 0;
  virtual void MoveRefsToParent(TParagraph& par) = 0;
};

// What layout keeps for one text block (its pages, its column state). The block owns it;
// layout creates it on first use and is the only one that looks inside.
class IVoBlockLayoutState {
public:
  virtual ~IVoBlockLayoutState() = default;
};

// The laid-out pages of the body until layout exists: the section id layout stored per page.
class IVoPageSectionLookup {
public:
  virtual ~IVoPageSectionLookup() = default;
  // The section id of page `pagenr` (0-based) of the body; −1 when the page is unknown.
  virtual std::int32_t SectionIDOfPage(std::int32_t pagenr) const = 0;
};

}  // namespace folion::wp
