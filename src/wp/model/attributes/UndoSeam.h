#pragma once
// The undo recording seam: what the model calls before it changes something. The undo manager
// implements it; until then a document without a recorder records nothing.

#include <cstdint>

namespace folion::wp {

class TVoTextStyle;

enum class TVoUndoType : std::uint8_t {
  vouUndefined = 0,
  vouStoreCursorPos = 1,
  vouReplaceParText = 2,
  vouReplaceCompleteText = 3,
  vouReplaceParTotal = 4,
  vouUpdateAttr = 5,
  vouUpdatePROP = 6,
  vouUpdateBaseStyle = 7,
  vouUpdateTextStyleAttr = 8,
  vouDeletePar = 9,
  vouInsertPar = 10,
  vouSetObjectData = 11,
  vouSwapWithNext = 12,
  vouStoreSectionID = 13,
  vouReplaceCompleteTextDontCopy = 14,
  vouStoreCursorPosAbsoluteIndex = 15,
};

enum class TVoUndoKind : std::uint8_t {
  voutNone,
  voutAny,
  voutInput,
  voutDeleteText,
  voutChangeAttributes,
  voutChangeIndent,
  voutChangeSpacing,
  voutChangeAlignment,
  voutChangeTabs,
  voutChangeBorder,
  voutDeleteSelection,
  voutDragAndDrop,
  voutPaste,
  voutInsertObject,
  voutChangeObject,
  voutDeleteObject,
  voutChangeTable,
  voutChangeStyleSheet,
  voutRedo,
  voutMargin,
  voutReplace,
  voutTemplate,
};

enum class TVoUndoMode : std::uint8_t { voNoUndoRecording, voRecordForUndo, voRecordForRedo };

// Implemented by the document. `aStyle` is the paragraph or holder whose state is saved before
// the change; `posinpar` a position inside it (−1 = none).
class IVoUndoRecorder {
public:
  virtual ~IVoUndoRecorder() = default;
  virtual void UndoBufferSaveTo(TVoTextStyle* aStyle, TVoUndoType Typ, TVoUndoKind Kind,
                                int posinpar = -1, bool SaveInRedoBuffer = false) = 0;
};

// Records nothing: for holders and tests without a document.
class TVoNullUndoRecorder final : public IVoUndoRecorder {
public:
  void UndoBufferSaveTo(TVoTextStyle*, TVoUndoType, TVoUndoKind, int, bool) override {}
};

}  // namespace folion::wp
