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
#include "wp/model/textobjects/VoObject.h"
#include "wp/model/paragraphs/TextRangeDelete.h"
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

// The closing object of the pair opened at (par, pos) among objects of that kind and name,
// nested pairs of the same name matched by depth.
TVoTextObjLocation closingByName(TParagraph& par, std::int32_t pos, TVoTextObjType kind, std::u16string_view name) {
  int depth = 1;
  std::int32_t i = pos + 1;
  for (TParagraph* p = &par; p; p = p->Next(), i = 0) {
    for (; i < p->CharCount(); ++i) {
      TVoTextObj* o = p->GetObjectRef(i);
      if (!o || o->ObjType() != kind || !namedObject(*o, name)) continue;
      if (o->HasMode(voobjIsOpening)) ++depth;
      else if (o->HasMode(voobjIsClosing) && --depth == 0) return {p, i, o};
    }
  }
  return {};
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

TVoCharAttr* TVoDocumentIO::DefaultTextAttr() { return &FDoc.ANSITextAttr(); }

int TVoDocumentIO::StyleLockMode() const {
  const auto* styles = dynamic_cast<const TVoRTFStyleCollection*>(FDoc.RTFProps().ParStyles());
  return styles ? static_cast<int>(styles->FLockMode.bits()) : 0;
}

bool TVoDocumentIO::FindTarget(char letter, std::u16string_view name, TVoIORange& range) {
  if (name.empty()) return false;
  TVoTextObjType kind{};
  const bool pair = letter != '@';
  if (pair && !pairKindOf(letter, kind)) return false;
  // The body first, so that its target wins over a copy in a header; then the other blocks in
  // list order. Text that a load is bringing in is not yet part of the document.
  std::vector<TVoRTFDataBlock*> blocks;
  if (FDoc.Body()) blocks.push_back(FDoc.Body());
  for (const auto& b : FDoc.Blocks())
    if (b.get() != FDoc.Body()) blocks.push_back(b.get());
  for (TVoRTFDataBlock* b : blocks) {
    if (b->Kind() == TVoPagePropertyKind::voIsDeleted || b->Kind() == TVoPagePropertyKind::voIsLoadedBody) continue;
    for (TParagraph* p = b->FirstPar(); p; p = nextInTree(p)) {
      if (!pair) {
        if (p->AHasAttrib(voat::PAR_NAME) && platform::equalsIgnoreCase(p->VoATName(), name)) {
          // A named paragraph is addressed whole; the writer walks its rows, cells and
          // paragraphs from it.
          range = {b, p, p, 0, p->CharCount(), true};
          return true;
        }
        continue;
      }
      for (std::int32_t i = 0; i < p->CharCount(); ++i) {
        const TVoTextObj* o = p->GetObjectRef(i);
        if (!o || o->ObjType() != kind || !o->HasMode(voobjIsOpening) || !namedObject(*o, name)) continue;
        // A tagged pair knows its partner. Otherwise the closing object of that kind and name
        // (overlapping bookmarks of other names do not count), else the partner by nesting
        // depth of the kind, for closing objects that carry no name. An opening object without
        // a partner addresses nothing.
        const auto* ex = dynamic_cast<const TVoTextObjEx*>(o);
        TVoTextObjLocation end;
        if (!ex || ex->Tag() == 0) end = closingByName(*p, i, kind, name);
        if (!end && ex) end = ex->GetEndTag();
        if (!end || end.Obj == o) continue;
        range = {b, p, end.Par, i + 1, end.Index};
        return true;
      }
    }
  }
  return false;
}

void TVoDocumentIO::BeginLoad() {
  FOwnTransaction = !FDoc.InTransaction();
  if (FOwnTransaction) FDoc.TransactionStart();
  const TVoObjectOwnerList* owner = FDoc.ObjectOwnerList();
  FObjectsAtLoadStart = owner ? owner->Count() : 0;
}

void TVoDocumentIO::RollbackLoad(IVoParagraphBlock* loaded) {
  if (FOwnTransaction) {
    FDoc.TransactionRollback();
    FOwnTransaction = false;
  } else if (loaded && loaded != FLoadTarget) {
    DeleteBlock(*loaded);
  }
  // The text that referred to them is gone with the rollback.
  if (TVoObjectOwnerList* owner = FDoc.ObjectOwnerList())
    while (owner->Count() > FObjectsAtLoadStart) owner->Remove(owner->Item(owner->Count() - 1));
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
  if (!target.ParS || !target.ParE || !blockOf(*target.Block)) {
    RollbackLoad(&loaded);
    throw EVoIOError("The load target is not text of the document");
  }
  try {
    if (target.ParS->IsTable()) {
      placeIntoTable(loaded, *target.ParS);
    } else if (target.Whole && target.ParS->HasChildren()) {
      placeIntoParagraphTree(loaded, *target.ParS);
    } else {
      // The addressed text goes; the objects around it stay, so the target can be loaded again.
      const TVoCollapsedRange at = DeleteTextRange(*target.ParS, target.PosS, *target.ParE, target.PosE);
      insertLoaded(loaded, *at.Par, at.Pos);
    }
  } catch (...) {
    RollbackLoad(&loaded);
    throw;
  }
  FDoc.TransactionCommit(false, true);
  FOwnTransaction = false;
  TVoRTFDataBlock* gone = &loaded;
  FDoc.DeleteRTFData(gone);
  FDoc.SetModified(true);
  FDoc.ReformatAll(false);
}

namespace {

bool plainPar(const TParagraph& p) {
  return p.ParagraphType() == TVoParagraphType::voIsSTDPar && !p.HasChildren() && !p.prop.has(paprIsTable);
}

bool structurePar(const TParagraph& p) {
  return p.IsTable() || p.IsRow() || p.ParagraphType() == TVoParagraphType::voIsTableRowGroup;
}

}  // namespace

void TVoDocumentIO::insertLoaded(TVoRTFDataBlock& loaded, TParagraph& dest, std::int32_t pos) {
  TParagraph* first = loaded.FirstPar();
  if (!first) return;
  if (!first->NextPar() && plainPar(*first)) {
    // One plain paragraph: its text takes the place of the target's text.
    first->CopyText(dest, pos);
    return;
  }
  // The first loaded paragraph's text continues the text before the position, the last one's
  // is followed by the text after it; whatever lies between goes between the two.
  TParagraph* tail = dest.SplitAt(pos);
  if (!tail) throw EVoIOError("The load target cannot take paragraphs");
  std::unique_ptr<TParagraph> chain = loaded.TakeParagraphs();
  if (plainPar(*chain)) {
    chain->CopyText(dest, dest.CharCount());
    chain = chain->DetatchNextPar(nullptr);
  }
  if (chain) {
    TParagraph* last = chain->LastSibling();
    if (plainPar(*last)) {
      last->CopyText(*tail, 0);
      if (last == chain.get()) chain.reset();
      else last->PrevPar()->DetatchNextPar(nullptr).reset();
    }
  }
  if (chain) tail->SetPrevPar(std::move(chain));
}

void TVoDocumentIO::placeIntoTable(TVoRTFDataBlock& loaded, TParagraph& table) {
  // A loaded table (or several, as a reader splits rows of different geometry), followed by
  // nothing but empty paragraphs: its rows replace the table's rows.
  TParagraph* p = loaded.FirstPar();
  std::vector<TParagraph*> tables;
  for (; p && p->IsTable() && p->ChildPar(); p = p->NextPar()) tables.push_back(p);
  bool onlyEmptyAfter = true;
  for (; p; p = p->NextPar())
    if (p->CharCount() > 0 || p->HasChildren()) onlyEmptyAfter = false;
  if (!tables.empty() && onlyEmptyAfter) {
    std::vector<TParagraph*> oldRows;
    for (TParagraph* r = table.ChildPar(); r; r = r->NextPar()) oldRows.push_back(r);
    // The table keeps its place and name and takes the loaded table's geometry.
    int code = 0, value = 0;
    for (int i = 0; tables.front()->_AGetVoAT_GetValue(i, code, value); ++i)
      if (code != voat::PAR_NAME) table.ASet(code, value);
    for (TParagraph* t : tables) table.AppendChildren(*t);
    // One at a time, so that markers in the old rows move on to live paragraphs.
    for (TParagraph* r : oldRows) r->DeleteParagraph();
    table.prop.include(paprMustInit);
    table.prop.include(paprMustReformat);
    return;
  }
  // Any other text: every cell is emptied, the table keeps its shape and the text goes into
  // its first cell.
  table.ValidateTable();
  TParagraph* first = table.Next();
  while (first && table.Contains(first) && structurePar(*first)) first = first->Next();
  TParagraph* last = table.LastInnerChild();
  if (!first || !table.Contains(first) || !last || structurePar(*last))
    throw EVoIOError("The table target has no cells");
  const TVoCollapsedRange at = DeleteTextRange(*first, 0, *last, last->CharCount());
  insertLoaded(loaded, *at.Par, at.Pos);
}

void TVoDocumentIO::placeIntoParagraphTree(TVoRTFDataBlock& loaded, TParagraph& par) {
  const TVoParagraphType t = par.ParagraphType();
  if (t == TVoParagraphType::voIsTextBoxPar || t == TVoParagraphType::voIsReportGroup ||
      t == TVoParagraphType::voIsXMLTopLevel || t == TVoParagraphType::voIsXMLSubLevel ||
      t == TVoParagraphType::voIsXMLDataLevel) {
    // A text box, group or level holds its text in its children: they are replaced.
    if (par.CharCount() > 0) par.DeleteChars(0, par.CharCount());
    std::vector<TParagraph*> old;
    for (TParagraph* c = par.ChildPar(); c; c = c->NextPar()) old.push_back(c);
    if (std::unique_ptr<TParagraph> chain = loaded.TakeParagraphs()) par.AppendChild(std::move(chain));
    for (TParagraph* c : old) c->DeleteParagraph();
    return;
  }
  // A cell or paragraph with paragraphs of its own: all of its text is the target.
  TParagraph* last = par.LastInnerChild();
  const bool text = last && !structurePar(*last);
  const TVoCollapsedRange at = DeleteTextRange(par, 0, text ? *last : par, text ? last->CharCount() : par.CharCount());
  insertLoaded(loaded, *at.Par, at.Pos);
}

void TVoDocumentIO::StatusMessage(int code, std::u16string_view text) { FDoc.StatusMsg(code, text); }

// ---- the factory ----

namespace {

class BlockReader final : public IVoBlockReader {
public:
  BlockReader(TVoRTFDataCollectionBase& doc, const TQuilletBasicEnviroment& env,
              std::shared_ptr<const TVoTextReaderClass> cls)
      : FDoc(doc), FEnv(env), FClass(std::move(cls)) {}
  void ReadBlock(platform::ByteStream& source, TVoRTFDataBlock& target, std::string_view options) override {
    TVoDocumentIO io(FDoc);
    io.SetLoadTarget(&target);
    std::unique_ptr<TVoCustomTextReader> reader = FClass->Create(io);
    reader->BindToRegistry(FEnv, FClass->FormatName());
    reader->SetOptions(options);
    reader->Parse(source);
  }

private:
  TVoRTFDataCollectionBase& FDoc;
  const TQuilletBasicEnviroment& FEnv;
  std::shared_ptr<const TVoTextReaderClass> FClass;
};

class BlockWriter final : public IVoBlockWriter {
public:
  BlockWriter(TVoRTFDataCollectionBase& doc, const TQuilletBasicEnviroment& env,
              std::shared_ptr<const TVoTextWriterClass> cls)
      : FDoc(doc), FEnv(env), FClass(std::move(cls)) {}
  void WriteBlock(platform::ByteStream& dest, const TVoRTFDataBlock& source, std::string_view options) override {
    TVoDocumentIO io(FDoc);
    std::unique_ptr<TVoCustomTextWriter> writer = FClass->Create(io);
    writer->BindToRegistry(FEnv, FClass->FormatName());
    writer->SetOptions(options);
    // The traversal only reads the block; the hook interface is not const.
    if (!writer->WriteText(dest, const_cast<TVoRTFDataBlock*>(&source)))
      throw EVoIOError("Writing the block failed");
  }

private:
  TVoRTFDataCollectionBase& FDoc;
  const TQuilletBasicEnviroment& FEnv;
  std::shared_ptr<const TVoTextWriterClass> FClass;
};

}  // namespace

std::unique_ptr<IVoBlockReader> TVoIOReaderFactory::CreateReader(std::string_view format) {
  auto cls = FEnv.GetReaderClass({}, format, {}).Class;
  if (!cls || !cls->Create) return nullptr;
  return std::make_unique<BlockReader>(FDoc, FEnv, std::move(cls));
}

std::unique_ptr<IVoBlockWriter> TVoIOReaderFactory::CreateWriter(std::string_view format) {
  auto cls = FEnv.GetWriterClass(format, {});
  if (!cls || !cls->Create) return nullptr;
  return std::make_unique<BlockWriter>(FDoc, FEnv, std::move(cls));
}

}  // namespace folion::wp
