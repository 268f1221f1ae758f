#include "wp/io/DocumentIO.h"

#include "wp/io/CustomTextReader.h"
#include "wp/io/CustomTextWriter.h"
#include "wp/io/IOErrors.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/document/DocumentSeams.h"
#include "wp/model/document/LoadPlacement.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/styles/StyleCollection.h"
#include "wp/model/textobjects/TextObj.h"

#include "platform/text/CaseMapping.h"

#include <algorithm>

namespace folion::wp {

namespace {

TVoPagePropertyKind kindOf(int kind) { return static_cast<TVoPagePropertyKind>(kind); }
TVoPagePropertyRange rangeOf(int range) { return static_cast<TVoPagePropertyRange>(range); }

// Paragraphs of a tree in reading order: a paragraph, then its children, then its next sibling.
TParagraph* nextInTree(TParagraph* p) {
  if (p->ChildPar()) return p->ChildPar();
  for (; p; p = p->ParentPar())
    if (p->NextPar()) return p->NextPar();
  return nullptr;
}

// The object kind a pair letter addresses (either case).
bool pairKindOf(char letter, TVoTextObjType& kind) {
  switch (letter) {
    case 'B': case 'b': kind = TVoTextObjType::voobjBookmark; return true;
    case 'C': case 'c': kind = TVoTextObjType::voobjCustom; return true;
    case 'F': case 'f': kind = TVoTextObjType::voobjMergeField; return true;
    case 'H': case 'h': kind = TVoTextObjType::voobjHyperlink; return true;
    case 'P': case 'p': kind = TVoTextObjType::voobjTextProtection; return true;
    case 'S': case 's': kind = TVoTextObjType::voobjSPANStyle; return true;
    default: return false;
  }
}

bool namedObject(const TVoTextObj& o, std::u16string_view name) {
  if (const auto* ex = dynamic_cast<const TVoTextObjEx*>(&o)) return ex->CompareName(name);
  return platform::equalsIgnoreCase(o.Name(), name);
}

}  // namespace

TVoRTFProps* TVoDocumentIO::RTFProps() { return &FDoc.RTFProps(); }

TVoObjectOwnerList* TVoDocumentIO::ObjectOwnerList() { return FDoc.ObjectOwnerList(); }

TVoRTFDataBlock* TVoDocumentIO::blockOf(const IVoParagraphBlock& block) const {
  for (const auto& b : FDoc.Blocks())
    if (b.get() == &block) return b.get();
  return nullptr;
}

IVoParagraphBlock* TVoDocumentIO::AppendBlock(int kind, int range, std::u16string_view name, int sectionID) {
  if (FLoadTarget && kind == voIsLoadedBody) {
    TVoRTFDataBlock* target = FLoadTarget;
    FLoadTarget = nullptr;
    return target;
  }
  return &FDoc.Append(kindOf(kind), rangeOf(range), name, sectionID);
}

IVoParagraphBlock* TVoDocumentIO::GetClearedBlock(int kind, int range, std::u16string_view name, int sectionID) {
  TVoRTFDataBlock& block = FDoc.Get(kindOf(kind), rangeOf(range), name, sectionID);
  block.Clear(true);
  return &block;
}

void TVoDocumentIO::SetBlockReadOnly(IVoParagraphBlock& block, bool readOnly) {
  if (TVoRTFDataBlock* b = blockOf(block)) b->FReadonly = readOnly;
}

void TVoDocumentIO::DeleteBlock(IVoParagraphBlock& block) {
  TVoRTFDataBlock* b = blockOf(block);
  if (b) FDoc.DeleteRTFData(b);
}

std::vector<TVoIOBlockInfo> TVoDocumentIO::Blocks() const {
  std::vector<TVoIOBlockInfo> out;
  int index = 0;
  for (const auto& b : FDoc.Blocks())
    out.push_back({b.get(), static_cast<int>(b->Kind()), static_cast<int>(b->Range()), index++,
                   b->FUsedForSectionID, b->Name()});
  return out;
}

IVoParagraphBlock* TVoDocumentIO::BodyBlock() { return FDoc.Body(); }

TParagraph* TVoDocumentIO::CursorParagraph() {
  IVoDocumentCursor* cursor = FDoc.Cursor();
  return cursor ? cursor->CurrentPar() : nullptr;
}

int TVoDocumentIO::StyleLockMode() const {
  const auto* styles = dynamic_cast<const TVoRTFStyleCollection*>(FDoc.RTFProps().ParStyles());
  return styles ? static_cast<int>(styles->FLockMode.bits()) : 0;
}

bool TVoDocumentIO::FindTarget(char letter, std::u16string_view name, TVoIORange& range) {
  if (name.empty()) return false;
  TVoTextObjType kind{};
  const bool pair = letter != '@';
  if (pair && !pairKindOf(letter, kind)) return false;
  // Blocks in document order, so the body's target wins over a copy in a header.
  for (const auto& b : FDoc.Blocks()) {
    if (b->Kind() == TVoPagePropertyKind::voIsDeleted) continue;
    TParagraph* open = nullptr;
    std::int32_t openPos = 0;
    for (TParagraph* p = b->FirstPar(); p; p = nextInTree(p)) {
      if (!pair) {
        if (p->AHasAttrib(voat::PAR_NAME) && platform::equalsIgnoreCase(p->VoATName(), name)) {
          range = {b.get(), p, p, 0, p->CharCount()};
          return true;
        }
        continue;
      }
      for (std::int32_t i = 0; i < p->CharCount(); ++i) {
        const TVoTextObj* o = p->GetObjectRef(i);
        if (!o || o->ObjType() != kind || !o->HasMode(voobjUsedPairwise) || !namedObject(*o, name)) continue;
        if (!open && o->HasMode(voobjIsOpening)) {
          open = p;
          openPos = i + 1;
        } else if (open && o->HasMode(voobjIsClosing)) {
          // The text between the pair, without the pair itself.
          range = {b.get(), open, p, openPos, i};
          return true;
        }
      }
    }
  }
  return false;
}

void TVoDocumentIO::BeginLoad() {
  FOwnTransaction = !FDoc.InTransaction();
  if (FOwnTransaction) FDoc.TransactionStart();
}

void TVoDocumentIO::RollbackLoad(IVoParagraphBlock* loaded) {
  if (FOwnTransaction) {
    FDoc.TransactionRollback();
    FOwnTransaction = false;
  } else if (loaded && loaded != FLoadTarget) {
    DeleteBlock(*loaded);
  }
}

void TVoDocumentIO::PlaceLoadedBlock(IVoParagraphBlock& loaded, const TVoIOPlacement& placement) {
  TVoRTFDataBlock* block = blockOf(loaded);
  if (!block) throw EVoIOError("The loaded text is not a block of the document");
  if (placement.Target && placement.Target->ParS) {
    placeAtTarget(*block, *placement.Target);
    return;
  }
  TVoPlacementOptions options;
  options.InsertText = placement.InsertText;
  options.AlwaysAppendTextInTopLevel = placement.AlwaysAppendInTopLevel;
  options.DontNestTable = placement.DontNestTable;
  options.SplitDestPar = placement.SplitPar;
  wp::PlaceLoadedBlock(FDoc, *block, options);
  FOwnTransaction = false;
}

void TVoDocumentIO::placeAtTarget(TVoRTFDataBlock& loaded, const TVoIORange& target) {
  TParagraph* dest = target.ParS;
  // Text spanning paragraphs would need paragraphs removed under the caller's feet.
  if (target.ParE != dest || !blockOf(*target.Block)) {
    RollbackLoad(&loaded);
    throw EVoIOError("The target text spans paragraphs");
  }
  const std::int32_t start = std::clamp(target.PosS, 0, dest->CharCount());
  const std::int32_t end = std::clamp(target.PosE, start, dest->CharCount());
  dest->DeleteChars(start, end - start);
  TParagraph* first = loaded.FirstPar();
  if (first && !first->NextPar() && !first->ChildPar()) {
    // One plain paragraph: its text takes the place of the target's text.
    first->CopyText(*dest, start);
  } else if (first) {
    InsertRTFData(FDoc, loaded, *dest, start, true);
  }
  FDoc.TransactionCommit(false, true);
  FOwnTransaction = false;
  TVoRTFDataBlock* gone = &loaded;
  FDoc.DeleteRTFData(gone);
  FDoc.SetModified(true);
  FDoc.ReformatAll(false);
}

void TVoDocumentIO::StatusMessage(int code, std::u16string_view text) { FDoc.StatusMsg(code, text); }

// ---- the factory ----

namespace {

class BlockReader final : public IVoBlockReader {
public:
  BlockReader(TVoRTFDataCollectionBase& doc, std::shared_ptr<const TVoTextReaderClass> cls)
      : FDoc(doc), FClass(std::move(cls)) {}
  void ReadBlock(platform::ByteStream& source, TVoRTFDataBlock& target, std::string_view options) override {
    TVoDocumentIO io(FDoc);
    io.SetLoadTarget(&target);
    std::unique_ptr<TVoCustomTextReader> reader = FClass->Create(io);
    reader->SetOptions(options);
    reader->Parse(source);
  }

private:
  TVoRTFDataCollectionBase& FDoc;
  std::shared_ptr<const TVoTextReaderClass> FClass;
};

class BlockWriter final : public IVoBlockWriter {
public:
  BlockWriter(TVoRTFDataCollectionBase& doc, std::shared_ptr<const TVoTextWriterClass> cls)
      : FDoc(doc), FClass(std::move(cls)) {}
  void WriteBlock(platform::ByteStream& dest, const TVoRTFDataBlock& source, std::string_view options) override {
    TVoDocumentIO io(FDoc);
    std::unique_ptr<TVoCustomTextWriter> writer = FClass->Create(io);
    writer->SetOptions(options);
    // The traversal only reads the block; the hook interface is not const.
    if (!writer->WriteText(dest, const_cast<TVoRTFDataBlock*>(&source)))
      throw EVoIOError("Writing the block failed");
  }

private:
  TVoRTFDataCollectionBase& FDoc;
  std::shared_ptr<const TVoTextWriterClass> FClass;
};

}  // namespace

std::unique_ptr<IVoBlockReader> TVoIOReaderFactory::CreateReader(std::string_view format) {
  auto cls = FEnv.GetReaderClass({}, format, {}).Class;
  if (!cls || !cls->Create) return nullptr;
  return std::make_unique<BlockReader>(FDoc, std::move(cls));
}

std::unique_ptr<IVoBlockWriter> TVoIOReaderFactory::CreateWriter(std::string_view format) {
  auto cls = FEnv.GetWriterClass(format, {});
  if (!cls || !cls->Create) return nullptr;
  return std::make_unique<BlockWriter>(FDoc, std::move(cls));
}

}  // namespace folion::wp
