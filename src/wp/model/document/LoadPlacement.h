#pragma once
// Placing loaded text: the document side of loading. A reader fills a loaded-body block of the
// document inside a transaction; these functions move its paragraphs where they belong (the
// body, the block being edited, the cursor position or the cursor's table) and end the
// transaction.

#include <cstdint>
#include <functional>

namespace folion::wp {

class TParagraph;
class TVoRTFDataBlock;
class TVoRTFDataCollectionBase;

struct TVoPlacementOptions {
  bool InsertText = false;                      // insert at the cursor instead of replacing
  bool AlwaysAppendTextInTopLevel = false;      // loAlwaysAppendTextInTopLevel
  bool DontNestTable = false;                   // the reader was told "-dontnesttable"
  bool SplitDestPar = true;                     // split the cursor paragraph before inserting
  bool ActivateUndo = false;                    // record the merged table for undo
};

// Inserts the top-level paragraphs of Source at (DestPar, DestPosInPar): before DestPar at
// position 0, after it at its end, otherwise after splitting it there. Source ends empty.
// Returns the last inserted paragraph (nullptr when Source was empty).
TParagraph* InsertRTFData(TVoRTFDataCollectionBase& doc, TVoRTFDataBlock& Source, TParagraph& DestPar,
                          std::int32_t DestPosInPar, bool SplitDestPar);
// Moves the paragraphs of Source to the end of Target.
TParagraph* AppendRTFData(TVoRTFDataBlock& Target, TVoRTFDataBlock& Source);

// Runs `read` on a new loaded-body block inside a transaction (rolled back when it raises),
// then places the text. Status 1 "Loaded" is reported between the two.
void LoadAndPlace(TVoRTFDataCollectionBase& doc, const std::function<void(TVoRTFDataBlock& loaded)>& read,
                  const TVoPlacementOptions& options);
// Places an already loaded block (kind voIsLoadedBody, created inside the running transaction)
// and commits the transaction. The loaded block is gone afterwards or has become the body.
void PlaceLoadedBlock(TVoRTFDataCollectionBase& doc, TVoRTFDataBlock& loaded, const TVoPlacementOptions& options);

}  // namespace folion::wp
