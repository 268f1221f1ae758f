/*
 * Reads text into a new loaded block inside a transaction, then decides where that text goes. It
 * replaces the contents of a header, footer or other non-body block the cursor is in, becomes the
 * new body, or is inserted at the cursor. Loaded tables get special handling: their rows may go
 * before the cursor's row, a single loaded cell may fill an empty cell, or with DontNestTable the
 * loaded cells overwrite cells of the cursor's table from the cursor's column on. Paragraph chains
 * leave the loaded block through TakeParagraphs. Every path commits and reformats, and every path
 * except the new-body one deletes the emptied loaded block.
 */
#include "wp/model/document/LoadPlacement.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"

namespace folion::wp {

namespace {

// A cell carries the table flag but is neither the table nor a row.
bool isCell(const TParagraph& p) { return p.prop.has(paprIsTable) && !p.IsTable() && !p.IsRow(); }

// A null cell counts as not empty.
bool emptyCell(const TParagraph* cell) { return cell && cell->CharCount() == 0 && !cell->HasChildren(); }

// Paragraphs after the first top-level paragraph of the loaded block.
int followingCount(const TParagraph& first) {
  int n = 0;
  for (const TParagraph* p = first.NextPar(); p; p = p->NextPar()) ++n;
  return n;
}

// Cells of a row without the continuations of horizontal merges.
std::vector<TParagraph*> leadingCells(const TParagraph& row) {
  std::vector<TParagraph*> cells;
  for (TParagraph* c = row.ChildPar(); c; c = c->NextPar())
    if (!(c->prop.has(paprColMerge) && !c->prop.has(paprColMergeFirst))) cells.push_back(c);
  return cells;
}

// Links `chain` after `dest`; into a cell the paragraphs become the cell's first children.
TParagraph* linkAfter(TParagraph& dest, std::unique_ptr<TParagraph> chain) {
  // The last sibling is taken before the chain is moved away.
  TParagraph* last = chain->LastSibling();
  // Going through a holder paragraph makes the chain the cell's first children rather than
  // siblings of the cell.
  if (isCell(dest)) {
    TParagraph holder(dest.RTFProps());
    holder.AppendChild(std::move(chain));
    dest.PrependChildren(holder);
  } else {
    dest.SetNextPar(std::move(chain));
  }
  return last;
}

// Moves the text, codes 1–59 and children of a loaded cell into a target cell.
void overwriteCell(TParagraph& target, TParagraph& loaded) {
  target.ClearText(true);
  int code = 0, value = 0;
  // Stops at the first index for which the getter returns false.
  for (int i = 0; loaded._AGetVoAT_GetValue(i, code, value); ++i)
    if (code >= 1 && code <= 59) target.ASet(code, value);
  target.SetLoadedCharAttr(loaded.LoadedCharAttr());
  target.AppendPar(loaded);
  target.AppendChildren(loaded);
  // The cell must be initialised and reformatted after its contents were replaced.
  target.prop.include(paprMustInit);
  target.prop.include(paprMustReformat);
}

void deleteLoaded(TVoRTFDataCollectionBase& doc, TVoRTFDataBlock& loaded) {
  TVoRTFDataBlock* p = &loaded;
  // DeleteRTFData takes a pointer variable, so a local copy is passed; the loaded block must not
  // be used after this.
  doc.DeleteRTFData(p);
}

}  // namespace

// Returns the last inserted paragraph, or nullptr when Source has no paragraphs. Example: with 10
// characters and position 15, the position clamps to 10, so nothing is split and the chain links
// after DestPar.
TParagraph* InsertRTFData(TVoRTFDataCollectionBase&, TVoRTFDataBlock& Source, TParagraph& DestPar,
                          std::int32_t DestPosInPar, bool SplitDestPar) {
  std::unique_ptr<TParagraph> chain = Source.TakeParagraphs();
  if (!chain) return nullptr;
  const std::int32_t count = DestPar.CharCount();
  DestPosInPar = std::clamp(DestPosInPar, 0, count);
  // At the start of a non-empty paragraph that is not a cell, the chain goes before it. An empty
  // paragraph takes the chain after itself.
  if (DestPosInPar == 0 && count > 0 && !isCell(DestPar)) {
    TParagraph* last = chain->LastSibling();
    DestPar.SetPrevPar(std::move(chain));
    return last;
  }
  // Only a position strictly inside the paragraph splits it.
  if (DestPosInPar > 0 && DestPosInPar < count && SplitDestPar) DestPar.SplitAt(DestPosInPar);
  return linkAfter(DestPar, std::move(chain));
}

TParagraph* AppendRTFData(TVoRTFDataBlock& Target, TVoRTFDataBlock& Source) {
  std::unique_ptr<TParagraph> chain = Source.TakeParagraphs();
  // With nothing to move, the target's current last paragraph is returned.
  if (!chain) return Target.LastPar();
  TParagraph* last = chain->LastSibling();
  Target.AppendPar(std::move(chain));
  return last;
}

void LoadAndPlace(TVoRTFDataCollectionBase& doc, const std::function<void(TVoRTFDataBlock& loaded)>& read,
                  const TVoPlacementOptions& options) {
  doc.TransactionStart();
  TVoRTFDataBlock* loaded = nullptr;
  // Only appending and reading are inside the try. A failure rolls back and rethrows, so placement
  // is never reached.
  try {
    loaded = &doc.Append(TVoPagePropertyKind::voIsLoadedBody, TVoPagePropertyRange::voraIgnored, u"", 0);
    read(*loaded);
  } catch (...) {
    doc.TransactionRollback();
    throw;
  }
  doc.StatusMsg(1, u"Loaded");
  // Placement itself runs outside the rollback guard.
  PlaceLoadedBlock(doc, *loaded, options);
}

void PlaceLoadedBlock(TVoRTFDataCollectionBase& doc, TVoRTFDataBlock& loaded, const TVoPlacementOptions& options) {
  IVoDocumentCursor* cursor = doc.Cursor();
  TParagraph* cursorPar = cursor ? cursor->CurrentPar() : nullptr;
  // Inserting needs a cursor paragraph; otherwise the loaded text replaces.
  const bool insert = options.InsertText && cursorPar;
  TVoRTFDataBlock* target = cursor ? cursor->CurrentBlock() : nullptr;
  if (!target) target = doc.Body();

  if (!insert) {
    // A target that is the loaded block itself falls through to the body case.
    if (target && target != &loaded && target->Kind() != TVoPagePropertyKind::voIsBody) {
      // A header, footer or text box being edited takes the text; the body stays.
      target->Clear(true);
      AppendRTFData(*target, loaded);
      doc.TransactionCommit(false, true);
      deleteLoaded(doc, loaded);
      if (cursor) cursor->MoveTo(*target, target->EnsureFirstPar(), 0);
      doc.ReformatAll(false);
      return;
    }
    // The loaded block becomes the body; headers and footers of the old text go.
    doc.SetBlockKind(loaded, TVoPagePropertyKind::voIsBody);
    loaded.SetRange(TVoPagePropertyRange::voraOnAllPages);
    doc.TransactionCommit(true, false);
    if (cursor) cursor->MoveTo(loaded, loaded.EnsureFirstPar(), 0);
    doc.ReformatAll(false);
    return;
  }

  doc.StatusMsg(2, u"inserting...");
  TParagraph* first = loaded.FirstPar();
  // Safe to dereference: insert is only true when the cursor gave a paragraph.
  TVoRTFDataBlock& dest = *cursor->CurrentBlock();
  TParagraph* endPar = nullptr;
  std::int32_t endPos = 0;
  // Commits, deletes the now empty loaded block, moves the cursor only when an end paragraph is
  // known, marks the document modified and reformats.
  auto finish = [&] {
    doc.TransactionCommit(false, true);
    deleteLoaded(doc, loaded);
    if (endPar) cursor->MoveTo(dest, endPar, endPos);
    doc.SetModified(true);
    doc.ReformatAll(false);
  };
  if (!first) {
    finish();
    return;
  }

  TParagraph* cell = cursor->CurrentCell();
  TParagraph* row = cell ? cell->GetParentRow() : nullptr;
  // True only for a table that has at least one row.
  const bool loadedTable = first->IsTable() && first->ChildPar();
  const int following = followingCount(*first);

  // This option skips all table handling; the text goes to the end of the cursor's block.
  if (options.AlwaysAppendTextInTopLevel) {
    endPar = AppendRTFData(dest, loaded);
    endPos = endPar ? endPar->CharCount() : 0;
    finish();
    return;
  }

  // The loaded table's rows go before the cursor's row; the cursor ends in their first cell.
  auto insertLoadedRowsBeforeCursorRow = [&] {
    // The loaded table's rows are unlinked and linked before the cursor's row. Both callers reach
    // this only with a cursor row.
    std::unique_ptr<TParagraph> rows = first->ChildPar()->UnlinkParagraphList();
    TParagraph* firstRow = rows.get();
    row->SetPrevPar(std::move(rows));
    endPar = firstRow->ChildPar() ? firstRow->ChildPar() : firstRow;
    endPos = 0;
    finish();
  };

  // Needs the option, an empty cell in a row, and a loaded table followed by nothing or by one
  // empty paragraph without children.
  if (doc.FInsertTextIntoNewRow && emptyCell(cell) && row && loadedTable &&
      (following == 0 || (following == 1 && first->NextPar()->CharCount() == 0 && !first->NextPar()->HasChildren()))) {
    insertLoadedRowsBeforeCursorRow();
    return;
  }

  // A loaded table of one row with one cell has that cell's text and children moved into the
  // cursor's empty cell.
  if (!doc.FInsertTextIntoOneCell && emptyCell(cell) && loadedTable && first->ChildrenCount() == 1 &&
      first->ChildPar()->ChildrenCount() == 1) {
    TParagraph& inner = *first->ChildPar()->ChildPar();
    cell->AppendPar(inner);
    cell->AppendChildren(inner);
    cell->prop.include(paprMustInit);
    endPar = cell->LastInnerChild() ? cell->LastInnerChild() : cell;
    endPos = endPar->CharCount();
    finish();
    return;
  }

  // Column counts skip merge continuations. Example: a 4-column loaded table at a 3-column row
  // gives plainInsert.
  const int loadedCols = loadedTable ? static_cast<int>(leadingCells(*first->ChildPar()).size()) : 0;
  const int rowCols = row ? static_cast<int>(leadingCells(*row).size()) : 0;
  const bool plainInsert = !loadedTable || (row && loadedCols > rowCols) || following > 1;
  // Also taken when the cursor is not in a cell or nesting is allowed, so the loaded table is
  // inserted as text and may nest.
  if (plainInsert || !cell || !options.DontNestTable) {
    if (loadedTable && !plainInsert) {
      // The inserted table's last row closes its bottom border.
      for (TParagraph* c = first->LastChild()->ChildPar(); c; c = c->NextPar()) {
        const int flags = c->AGetDef(voat::BorderFlags, 0);
        if (flags & 0x2) c->ASet(voat::BorderFlags, flags | 0x8);
      }
    }
    const std::int32_t pos = cursor->PosInPar();
    // An empty cursor paragraph is never split.
    const bool split = options.SplitDestPar && cursorPar->CharCount() > 0;
    endPar = InsertRTFData(doc, loaded, *cursorPar, pos, split);
    if (endPar) {
      // When the last inserted paragraph has children, the cursor goes to the end of its last
      // inner child.
      if (endPar->HasChildren()) endPar = endPar->LastInnerChild();
      endPos = endPar->CharCount();
    }
    finish();
    return;
  }

  // A table loaded into a cell with "-dontnesttable": merged into the cursor's table.
  TParagraph* table = row->ParentPar();
  // The whole table is saved for undo before its rows or cells change.
  if (options.ActivateUndo) doc.UndoBufferSaveTo(table, TVoUndoType::vouReplaceParTotal, TVoUndoKind::voutInput);
  // In the first column, with no cell block and equal widths, the loaded rows are inserted before
  // the cursor's row instead of overwriting it.
  if (cell->ColNr() == 0 && !cursor->CellBlockActive() && loadedCols == rowCols) {
    insertLoadedRowsBeforeCursorRow();
    return;
  }
  // Overwriting starts at the cursor's column; a negative column number counts as 0.
  const std::size_t startCol = static_cast<std::size_t>(std::max(cell->ColNr(), 0));
  TParagraph* targetRow = row;
  for (TParagraph* lr = first->ChildPar(); lr; lr = lr->NextPar()) {
    if (!targetRow) {
      // With a cell block selected, loaded rows past the table's end are dropped.
      if (cursor->CellBlockActive()) break;
      // Missing rows are empty copies of the last row.
      TParagraph* lastRow = table->LastChild();
      targetRow = lastRow->Duplicate(true, true);
      for (TParagraph* c = targetRow->ChildPar(); c; c = c->NextPar()) c->ClearText(true);
    }
    const std::vector<TParagraph*> sources = leadingCells(*lr);
    const std::vector<TParagraph*> targets = leadingCells(*targetRow);
    // Cells past the target row's width are dropped. Example: with startCol 2, 4 target cells and
    // 3 loaded cells, loaded cells 0 and 1 go to columns 2 and 3, and the third is lost.
    for (std::size_t k = 0; k < sources.size() && startCol + k < targets.size(); ++k) {
      overwriteCell(*targets[startCol + k], *sources[k]);
      endPar = targets[startCol + k];
    }
    targetRow = targetRow->NextPar();
  }
  if (endPar) {
    if (endPar->HasChildren()) endPar = endPar->LastInnerChild();
    endPos = endPar->CharCount();
  }
  finish();
}

}  // namespace folion::wp
