#pragma once
// The numbered notifications a document sends to the engines that show it (editor, painter,
// formatter). Every code has one name here; engines switch on these names.

namespace folion::wp {

enum TVoBroadcastCode : int {
  VoBROADCAST_REPAINT = 1000,         // repaint what is shown
  voMsgReformat = 1006,               // the document needs a full reformat
  voMsgCursorMoved = 1007,            // the cursor moved (parameter: its paragraph)
  voMsgObjectSelected = 1008,         // an embedded object was selected
  voMsgBeforeClear = 1013,            // the document is about to be cleared
  voMsgAfterClear = 1014,             // the document was cleared
  voMsgObjectDeselected = 1016,       // the selected object lost the selection
  voMsgCurrentBlockChanged = 1020,    // the cursor's block changed (parameter: the block)
  voMsgUndoStateChanged = 1023,       // undo or redo availability changed
  voMsgReformatAndInit = 1024,        // reformat and re-initialise everything
  voMsgCursorMovedNoShow = 1025,      // cursor moved, do not scroll it into view
  voMsgUndoApplied = 1027,            // an undo step was applied
  voMsgPageSizeChanged = 1029,        // page size or margins changed
  voMsgBlockLoaded = 1030,            // a block's contents were loaded (parameter: the block)
  voMsgBlockAddedOrCleared = 1031,    // a block was added or cleared (parameter: the block)
  voMsgSelectionCleared = 1039,       // the selection was cleared
  voMsgStyleListChanged = 1042,       // the style list changed
};

}  // namespace folion::wp
