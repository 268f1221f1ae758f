/*
 * Implements the reader/writer framework's document interface by forwarding each call to the
 * wrapped collection. On the way in it turns the framework's plain int kinds and ranges into the
 * model's enumerations, and Blocks turns them back into ints. Every call that takes a block first
 * runs it through blockOf, which checks that it is a data block of this same document before the
 * collection is touched.
 */
#include "wp/formats/DocumentIO.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/document/LoadPlacement.h"
#include "wp/model/styles/StyleCollection.h"
#include "platform/core/Assert.h"

namespace folion::wp::formats {
namespace {

// Numbers outside the enumerations become the neutral kind and range instead of invalid values.
TVoPagePropertyKind kindOf(int kind) {
  // Example: a kind of -1, or one past voIsOwnerSelected, both give voIsDeleted.
  return kind >= 0 && kind <= static_cast<int>(TVoPagePropertyKind::voIsOwnerSelected)
             ? static_cast<TVoPagePropertyKind>(kind)
             : TVoPagePropertyKind::voIsDeleted;
}

TVoPagePropertyRange rangeOf(int range) {
  return range >= 0 && range <= static_cast<int>(TVoPagePropertyRange::voraTemporary)
             ? static_cast<TVoPagePropertyRange>(range)
             : TVoPagePropertyRange::voraIgnored;
}

}  // namespace

TVoRTFDataBlock* TVoDocumentIO::blockOf(IVoParagraphBlock& block) const {
  // dynamic_cast yields null for any other IVoParagraphBlock implementation, and the assertion
  // reports that case just as it does a block of another document.
  auto* b = dynamic_cast<TVoRTFDataBlock*>(&block);
  VO_ASSERT(b && FDoc.IndexOf(b) >= 0, "a block of another document was handed to the document");
  return b;
}

TVoRTFProps* TVoDocumentIO::RTFProps() { return &FDoc.RTFProps(); }

IVoParagraphBlock* TVoDocumentIO::AppendBlock(int kind, int range, std::u16string_view name, int sectionID) {
  return &FDoc.Append(kindOf(kind), rangeOf(range), name, sectionID);
}

IVoParagraphBlock* TVoDocumentIO::GetClearedBlock(int kind, int range, std::u16string_view name, int sectionID) {
  // Whatever block Get returns for this kind, range, name and section is cleared before it is
  // handed to the reader.
  TVoRTFDataBlock& b = FDoc.Get(kindOf(kind), rangeOf(range), name, sectionID);
  b.Clear(true);
  return &b;
}

void TVoDocumentIO::SetBlockReadOnly(IVoParagraphBlock& block, bool readOnly) { blockOf(block)->FReadonly = readOnly; }

void TVoDocumentIO::DeleteBlock(IVoParagraphBlock& block) {
  TVoRTFDataBlock* b = blockOf(block);
  FDoc.DeleteRTFData(b);
}

std::vector<TVoIOBlockInfo> TVoDocumentIO::Blocks() const {
  std::vector<TVoIOBlockInfo> out;
  out.reserve(static_cast<std::size_t>(FDoc.Count()));
  for (int i = 0; i < FDoc.Count(); ++i) {
    TVoRTFDataBlock* b = FDoc.Items(i);
    if (!b) continue;
    // The index is the position in the collection, counted before null slots are skipped, so it
    // still matches Items when some slots are empty.
    out.push_back({b, static_cast<int>(b->Kind()), static_cast<int>(b->Range()), i, b->FUsedForSectionID, b->Name()});
  }
  return out;
}

IVoParagraphBlock* TVoDocumentIO::BodyBlock() { return &FDoc.SelectBody(); }

int TVoDocumentIO::StyleLockMode() const {
  const auto* styles = dynamic_cast<const TVoRTFStyleCollection*>(FDoc.RTFProps().ParStyles());
  // A paragraph-style seam that is not a full style collection reports no lock mode.
  if (!styles) return 0;
  int mode = 0;
  // Each lock-mode enum value n sets bit n of the result, e.g. modes 0 and 2 give 5; only the
  // first three values are checked.
  for (int bit = 0; bit < 3; ++bit)
    if (styles->FLockMode.contains(static_cast<TVoRTFStyleCollectionLockMode>(bit))) mode |= 1 << bit;
  return mode;
}

bool TVoDocumentIO::FindTarget(char, std::u16string_view, TVoIORange&) { return false; }

void TVoDocumentIO::PlaceLoadedBlock(IVoParagraphBlock& loaded, const TVoIOPlacement& placement) {
  // The framework's placement flags are copied one by one onto the model's placement options, and
  // the model does the placement itself.
  TVoPlacementOptions options;
  options.InsertText = placement.InsertText;
  options.AlwaysAppendTextInTopLevel = placement.AlwaysAppendInTopLevel;
  options.DontNestTable = placement.DontNestTable;
  options.SplitDestPar = placement.SplitPar;
  wp::PlaceLoadedBlock(FDoc, *blockOf(loaded), options);
}

void TVoDocumentIO::StatusMessage(int code, std::u16string_view text) { FDoc.StatusMsg(code, text); }

}  // namespace folion::wp::formats
