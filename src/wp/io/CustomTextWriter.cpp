/*
 * Writes a paragraph block, or a selection inside it, to a byte stream by walking the paragraph
 * tree and calling overridable hooks, whose defaults here do nothing and report success. WriteText
 * resets the per-run state, fixes the range (par_s to par_e with character positions), and then
 * writes the header, the header and footer blocks, the main text, the remaining blocks and the
 * footer. WriteElements points the range at each block in turn and restores it afterwards.
 * traverse, writePar and writeParChars descend through tables, rows, cells and child paragraphs
 * and feed characters, attributes and objects to the hooks, while FOpenCodes collects start-tag
 * objects whose end tags were not written so WriteMainText can close them. All bytes pass through
 * put into FWriteBuffer, which is flushed when it fills, when the write position is asked for, and
 * at the end of WriteText.
 */
#include "wp/io/CustomTextWriter.h"

#include "platform/io/ByteStream.h"
#include "platform/io/TextCodecs.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"
#include "wp/io/IOErrors.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/ParagraphBlock.h"
#include "wp/model/textobjects/TextObj.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace folion::wp {

TVoCustomTextWriter::TVoCustomTextWriter(IVoIODocument* RTFDataCollection)
    : TQuilletReaderWriter(RTFDataCollection) {
  // Reserving the flush threshold lets put append up to that size without growing the buffer.
  FWriteBuffer.reserve(voWriteBufferSize);
}

TVoCustomTextWriter::~TVoCustomTextWriter() = default;

// ---- base hooks ----

bool TVoCustomTextWriter::WriteTable(TParagraph&, TVoTextStyle*, bool) { return true; }
// Every default hook reports success, so a format that overrides only some of them still has the
// rest count as done.
bool TVoCustomTextWriter::WriteRow(TParagraph&, TVoTextStyle*, bool, bool) { return true; }
bool TVoCustomTextWriter::WriteCell(TParagraph&, TVoTextStyle*, bool) { return true; }
bool TVoCustomTextWriter::WriteParagraphStart(TParagraph&, TVoParagraphType, TVoTextStyle*) { return true; }
bool TVoCustomTextWriter::WriteParagraphEnd(TParagraph&, TVoParagraphType, bool) { return true; }
bool TVoCustomTextWriter::WriteLevelEnd(TParagraph&) { return true; }
bool TVoCustomTextWriter::UpdateCharAttr(std::uint32_t) { return true; }
bool TVoCustomTextWriter::UpdateCharAttrEx(std::uint32_t, TParagraph&, std::int32_t) { return true; }
bool TVoCustomTextWriter::WriteChar(char16_t) { return true; }
bool TVoCustomTextWriter::WriteObject(TVoTextObjEx&, TParagraph&, std::int32_t) { return true; }
bool TVoCustomTextWriter::WriteParText(TParagraph&, std::int32_t, std::uint32_t, std::int32_t) { return true; }
bool TVoCustomTextWriter::BeforeWriteElement(const TVoIOBlockInfo&) { return true; }
bool TVoCustomTextWriter::AfterWriteElement(const TVoIOBlockInfo&) { return true; }
void TVoCustomTextWriter::AfterLastElementOfKind(int) {}

// ---- the traversal ----

namespace {

// A paragraph counts as a cell exactly when its parent is a table row; cells have no type of their
// own here.
bool isCell(const TParagraph& p) {
  return p.ParentPar() && p.ParentPar()->ParagraphType() == TVoParagraphType::voIsTableRow;
}

// Paragraphs of these types write their children after their own end, followed by WriteLevelEnd,
// rather than before or after their characters.
bool writesChildrenInside(TVoParagraphType t) {
  return t == TVoParagraphType::voIsReportGroup || t == TVoParagraphType::voIsXMLTopLevel ||
         t == TVoParagraphType::voIsXMLSubLevel || t == TVoParagraphType::voIsXMLDataLevel ||
         t == TVoParagraphType::voIsTextBoxPar;
}

// Null for a null or empty block; otherwise the last paragraph on the first paragraph's level.
TParagraph* lastTopLevel(IVoParagraphBlock* block) {
  TParagraph* p = block ? block->FirstPar() : nullptr;
  return p ? p->LastSibling() : nullptr;
}

}  // namespace

// Without aPar_s the whole block is written; with it, par_e defaults to aPar_s, a negative
// start_pos becomes 0, and a negative end_pos means the end of the last paragraph. The result is
// false when any step called fail().
bool TVoCustomTextWriter::WriteText(platform::ByteStream& out, IVoParagraphBlock* RTFData, TParagraph* aPar_s,
                                    TParagraph* aPar_e, std::int32_t start_pos, std::int32_t end_pos) {
  fpOut = &out;
  FError = false;
  FWrittenXMLTags.clear();
  FOpenCodes.clear();
  FWrittenElements.clear();
  FCurrentStyle->FParAttrVal.clear();
  InitWriting();
  // The block being written counts as already written, so WriteElements never writes it a second
  // time as a header, footer or other block.
  FWrittenElements.push_back(RTFData);
  FRTFData = RTFData;
  WriteOnlySelection = aPar_s != nullptr;
  if (aPar_s) {
    par_s = aPar_s;
    par_e = aPar_e ? aPar_e : aPar_s;
    posinpar_s = std::max(start_pos, 0);
    posinpar_e = end_pos;
  } else {
    par_s = RTFData ? RTFData->FirstPar() : nullptr;
    par_e = lastTopLevel(RTFData);
    posinpar_s = 0;
    posinpar_e = -1;
  }
  // Both ends are cells of one table, so a rectangle of cells is written instead of running text;
  // for example, a cell in row 1 and a cell in row 3 of the same table.
  WriteCellSelection = WriteOnlySelection && par_s && par_e && par_s != par_e && isCell(*par_s) && isCell(*par_e) &&
                       par_s->ParentPar()->ParentPar() == par_e->ParentPar()->ParentPar();
  // A selection taken from a header or footer block turns off writing the other blocks.
  if (WriteOnlySelection) {
    for (const TVoIOBlockInfo& b : Document().Blocks())
      if (b.Block == RTFData && (b.Kind == IVoIODocument::voIsHeader || b.Kind == IVoIODocument::voIsFooter))
        Fwriteheaderfooter = false;
  }
  // Blocks are written for whole-document writes, and for selections only while Fwriteheaderfooter
  // is still set.
  const bool elements = !(WriteOnlySelection && !Fwriteheaderfooter);
  // When the header fails, nothing else is written; only the flush below still runs.
  if (!WriteHeader()) {
    fail();
  } else {
    if (elements) {
      FWritingBeforeBody = true;
      if (!WriteElements(FGlobalSectionID)) fail();
      FWritingBeforeBody = false;
    }
    if (!WriteMainText()) fail();
    FWrittenBody = true;
    // The body is marked as written only after the main text, so the after-body pass does not
    // write it again when RTFData is a different block.
    if (IVoParagraphBlock* body = Document().BodyBlock()) FWrittenElements.push_back(body);
    if (elements && !WriteElements(FGlobalSectionID)) fail();
    if (!WriteFooter()) fail();
  }
  // The flush runs even after a failure, so bytes already buffered still reach the stream.
  if (!WriteBufferFlush()) fail();
  FWrittenElements.clear();
  fpOut = nullptr;
  return !FError;
}

bool TVoCustomTextWriter::WriteElements(int SectionID) {
  std::vector<TVoIOBlockInfo> blocks;
  for (TVoIOBlockInfo& b : Document().Blocks()) {
    // Only kinds 0 to 7 are taken, minus those masked out in DontSaveElements; a negative
    // SectionID lets every section through.
    if (b.Kind < 0 || b.Kind > 7 || b.Kind >= 32 || (DontSaveElements & (1u << b.Kind))) continue;
    if (SectionID >= 0 && b.SectionID != SectionID) continue;
    if (std::find(FWrittenElements.begin(), FWrittenElements.end(), b.Block) != FWrittenElements.end()) continue;
    // Headers and footers come before the main text, every other block after it.
    const bool headerFooter = b.Kind == IVoIODocument::voIsHeader || b.Kind == IVoIODocument::voIsFooter;
    if (FWritingBeforeBody && !headerFooter) continue;
    blocks.push_back(std::move(b));
  }
  // Grouped by kind, then ordered by Index; stable_sort keeps the document order of equal pairs.
  // For example, kinds 3,1,1 with indexes 0,2,1 give 1/1, 1/2, 3/0.
  std::stable_sort(blocks.begin(), blocks.end(), [](const TVoIOBlockInfo& a, const TVoIOBlockInfo& b) {
    return a.Kind != b.Kind ? a.Kind < b.Kind : a.Index < b.Index;
  });
  bool ok = true;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const TVoIOBlockInfo& b = blocks[i];
    // The block is recorded before BeforeWriteElement, so one that the hook declines is not tried
    // again in the after-body pass.
    FWrittenElements.push_back(b.Block);
    if (BeforeWriteElement(b)) {
      // The block becomes the range for the time it is written.
      IVoParagraphBlock* const saveData = FRTFData;
      TParagraph* const saveS = par_s;
      TParagraph* const saveE = par_e;
      const std::int32_t savePosS = posinpar_s, savePosE = posinpar_e;
      const bool saveSel = WriteOnlySelection, saveCell = WriteCellSelection;
      FRTFData = b.Block;
      par_s = b.Block->FirstPar();
      par_e = lastTopLevel(b.Block);
      posinpar_s = 0;
      posinpar_e = -1;
      WriteOnlySelection = WriteCellSelection = false;
      if (!WriteMainText()) ok = false;
      FRTFData = saveData;
      par_s = saveS;
      par_e = saveE;
      posinpar_s = savePosS;
      posinpar_e = savePosE;
      WriteOnlySelection = saveSel;
      WriteCellSelection = saveCell;
      if (!AfterWriteElement(b)) ok = false;
    }
    // Runs after the last block of each kind, even when BeforeWriteElement declined it; kinds
    // 1,1,3 call it after the second and the third block.
    if (i + 1 == blocks.size() || blocks[i + 1].Kind != b.Kind) AfterLastElementOfKind(b.Kind);
  }
  if (!ok) fail();
  return ok;
}

// After the traversal, start tags still open are closed newest first: each one's end-tag object is
// written (or the start object itself when it has none) at that object's own paragraph and
// position, and then the tags recorded by WriteXMLTag are closed.
bool TVoCustomTextWriter::WriteMainText() {
  bool ok = traverse();
  for (std::size_t i = FOpenCodes.size(); i-- > 0;) {
    TVoTextObjEx* open = FOpenCodes[i];
    TVoTextObjEx* closing = static_cast<TVoTextObjEx*>(open->EndTag());
    TVoTextObjEx& obj = closing ? *closing : *open;
    if (obj.ParentPar() && !WriteObject(obj, *obj.ParentPar(), obj.ParentPosInPar())) ok = false;
  }
  FOpenCodes.clear();
  if (!CloseXMLTags()) ok = false;
  return ok;
}

bool TVoCustomTextWriter::traverse() {
  if (!par_s) return true;
  if (WriteCellSelection) return writeCellSelection();
  FReachedEnd = false;
  bool ok = true;
  // Open the containers of the first paragraph that do not contain the last one.
  std::vector<TParagraph*> opened;  // innermost first
  if (par_s != par_e) {
    for (TParagraph* p = par_s->ParentPar(); p; p = p->ParentPar()) {
      if (par_e && p->Contains(par_e)) break;
      if (p->ParagraphType() == TVoParagraphType::voIsTextBoxPar) break;
      if (FOptDontWriteOpenGroups && p->ParagraphType() == TVoParagraphType::voIsReportGroup) break;
      opened.push_back(p);
    }
    // The containers are opened outermost first, so their start hooks nest the way they would in a
    // full write.
    for (std::size_t i = opened.size(); i-- > 0;) {
      TParagraph& p = *opened[i];
      if (p.ParagraphType() == TVoParagraphType::voIsTable) {
        ++FATableLevel;
        if (!WriteTable(p, &p, true)) ok = false;
      } else if (p.ParagraphType() == TVoParagraphType::voIsTableRow) {
        if (!WriteRow(p, &p, true, p.PrevPar() == nullptr)) ok = false;
      } else if (isCell(p)) {
        if (!WriteCell(p, &p, true)) ok = false;
      } else if (!WriteParagraphStart(p, p.ParagraphType(), &p)) {
        ok = false;
      }
    }
  }
  auto close = [&](TParagraph& p) {
    if (p.ParagraphType() == TVoParagraphType::voIsTable) {
      if (!WriteTable(p, &p, false)) ok = false;
      // Unbalanced table ends drive FATableLevel negative and raise EVoIOError.
      if (--FATableLevel < 0) throw EVoIOError("Illegal TableLevel");
    } else if (p.ParagraphType() == TVoParagraphType::voIsTableRow) {
      if (!WriteRow(p, &p, false, p.PrevPar() == nullptr)) ok = false;
    } else if (isCell(p)) {
      if (!WriteCell(p, &p, false)) ok = false;
    } else if (!WriteParagraphEnd(p, p.ParagraphType(), true)) {
      ok = false;
    }
  };
  // Each paragraph is written with its subtree. Where no next sibling exists, the walk climbs only
  // into a parent it opened itself, closing that parent first, and carries on with the parent's
  // next sibling.
  TParagraph* p = par_s;
  while (p && !FReachedEnd) {
    if (!writePar(*p)) ok = false;
    if (FReachedEnd || p == par_e) break;
    TParagraph* next = p->NextPar();
    while (!next) {
      TParagraph* parent = p->ParentPar();
      if (!parent) break;
      auto it = std::find(opened.begin(), opened.end(), parent);
      if (it == opened.end()) break;  // left the range's containers: done
      opened.erase(it);
      close(*parent);
      p = parent;
      next = p->NextPar();
    }
    p = next;
  }
  // Containers still open when par_e is reached are closed innermost first.
  for (TParagraph* c : opened) close(*c);
  return ok;
}

// Writes the table with only the rows from the start cell's row to the end cell's row and only the
// columns between the two cells' sibling numbers; a start in column 3 and an end in column 1 give
// columns 1 to 3.
bool TVoCustomTextWriter::writeCellSelection() {
  TParagraph* rowS = par_s->ParentPar();
  TParagraph* rowE = par_e->ParentPar();
  TParagraph* table = rowS->ParentPar();
  bool ok = true;
  const std::int32_t c1 = std::min(par_s->SiblingNr(), par_e->SiblingNr());
  const std::int32_t c2 = std::max(par_s->SiblingNr(), par_e->SiblingNr());
  ++FATableLevel;
  if (!WriteTable(*table, table, true)) ok = false;
  bool inside = false;
  bool first = true;
  for (TParagraph* row = table->ChildPar(); row; row = row->NextPar()) {
    // A boundary row always sets inside to true and the loop ends at rowE, so rows are written
    // from the first boundary row reached up to rowE.
    if (row == rowS || row == rowE) inside = !inside || rowS == rowE ? true : inside;
    const bool selectedRow = inside || row == rowS || row == rowE;
    if (selectedRow) {
      // Here first means the first row written, not the table's first row.
      if (!WriteRow(*row, row, true, first)) ok = false;
      first = false;
      std::int32_t col = 0;
      for (TParagraph* cell = row->ChildPar(); cell; cell = cell->NextPar(), ++col)
        if (col >= c1 && col <= c2 && !writePar(*cell)) ok = false;
      if (!WriteRow(*row, row, false, false)) ok = false;
    }
    if (row == rowE || (rowS == rowE && row == rowS)) break;
  }
  if (!WriteTable(*table, table, false)) ok = false;
  if (--FATableLevel < 0) throw EVoIOError("Illegal TableLevel");
  return ok;
}

bool TVoCustomTextWriter::writePar(TParagraph& par) {
  bool ok = true;
  // A collapsed paragraph is skipped together with its children; if it is or contains par_e, the
  // traversal ends here.
  if (FOptIgnoreCollapsedPar && par.prop.has(paprIsCollapsed)) {
    if (&par == par_e || par.Contains(par_e)) FReachedEnd = true;
    return true;
  }
  const TVoParagraphType type = par.ParagraphType();
  WritingPar = &par;
  // Tables and rows wrap their children in start and end hooks and stop recursing once FReachedEnd
  // is set.
  if (type == TVoParagraphType::voIsTable) {
    ++FATableLevel;
    if (!WriteTable(par, &par, true)) ok = false;
    for (TParagraph* row = par.ChildPar(); row && !FReachedEnd; row = row->NextPar())
      if (!writePar(*row)) ok = false;
    if (!WriteTable(par, &par, false)) ok = false;
    if (--FATableLevel < 0) throw EVoIOError("Illegal TableLevel");
  } else if (type == TVoParagraphType::voIsTableRow) {
    if (!WriteRow(par, &par, true, par.PrevPar() == nullptr)) ok = false;
    for (TParagraph* cell = par.ChildPar(); cell && !FReachedEnd; cell = cell->NextPar())
      if (!writePar(*cell)) ok = false;
    if (!WriteRow(par, &par, false, par.PrevPar() == nullptr)) ok = false;
  } else {
    const bool cell = isCell(par);
    if (cell && !WriteCell(par, &par, true)) ok = false;
    const bool first = &par == par_s, last = &par == par_e;
    // Only the first and last paragraphs are cut, and both bounds are clamped to CharCount: with
    // 10 characters, posinpar_e of -1 or 25 both give to = 10.
    const std::int32_t from = first ? std::min(posinpar_s, par.CharCount()) : 0;
    const std::int32_t to = last && posinpar_e >= 0 ? std::min(posinpar_e, par.CharCount()) : par.CharCount();
    WritingParStyle = &par;
    ParStart = true;
    if (!WriteParagraphStart(par, type, &par)) ok = false;
    // With FDontSeparateTables or bWriteParTree, the children of ordinary paragraphs go between
    // the paragraph start and its characters.
    const bool childrenBefore = (FDontSeparateTables || bWriteParTree) && !writesChildrenInside(type);
    auto writeChildren = [&] {
      for (TParagraph* ch = par.ChildPar(); ch && !FReachedEnd; ch = ch->NextPar())
        if (!writePar(*ch)) ok = false;
    };
    if (childrenBefore) writeChildren();
    if (!writeParChars(par, from, to)) ok = false;
    const bool whole = from == 0 && to >= par.CharCount();
    const bool selectionEnd = last && WriteOnlySelection;
    // The end of a selection's last paragraph is left out unless the whole paragraph was selected
    // and this is not a text writer, or FNeedEndParInSelections asks for it; a selection ending at
    // character 4 of 10 gets no end.
    if (!selectionEnd || (whole && !fIsTextWriter) || FNeedEndParInSelections)
      if (!WriteParagraphEnd(par, type, true)) ok = false;
    if (writesChildrenInside(type)) {
      writeChildren();
      if (!WriteLevelEnd(par)) ok = false;
    } else if (!childrenBefore) {
      writeChildren();
    }
    if (cell && !WriteCell(par, &par, false)) ok = false;
  }
  if (&par == par_e) FReachedEnd = true;
  return ok;
}

bool TVoCustomTextWriter::writeParChars(TParagraph& par, std::int32_t from, std::int32_t to) {
  bool ok = true;
  const bool markModes = !WriterModes.empty();
  // The attribute hook runs only when the attribute index changes; UpdateCharAttr is used when
  // WriterModes is non-empty, UpdateCharAttrEx otherwise.
  auto updateAttr = [&](std::uint32_t index, std::int32_t pos) {
    if (index == last_charattr_index) return;
    last_charattr_index = index;
    if (!(markModes ? UpdateCharAttr(index) : UpdateCharAttrEx(index, par, pos))) ok = false;
  };
  // Line ends of the formatted paragraph (positions after which a line breaks).
  std::vector<std::int32_t> lineEnds;
  // Collected only with FOptSoftlinebreaks; the last line is left out because its end is the
  // paragraph end.
  if (FOptSoftlinebreaks)
    for (std::int32_t l = 0; l + 1 < par.LineCount(); ++l) lineEnds.push_back(par.LineEndOffset(l));
  std::int32_t pos = from;
  while (pos < to) {
    WritingPosInPar = pos;
    const char16_t c = par.CharItem(pos);
    const std::uint32_t word = par.GetCharAttr(pos);
    const std::uint32_t index = word & kCharAttrIndexMask;
    // A character in the object range without an object at that position is written as ordinary
    // text below.
    if (c <= kObjectCloseChar && c >= kObjectChar) {
      if (TVoTextObjEx* obj = textObjAt(par, pos)) {
        const TVoTextObjType t = obj->ObjType();
        // Suppressed objects are skipped completely: no attribute update, no hook call and no
        // FOpenCodes entry.
        const bool suppressed = (t == TVoTextObjType::voobjMergeField && FOptNoMergeFields) ||
                                (t == TVoTextObjType::voobjHyperlink && FOptNoHyperlinks) ||
                                (t == TVoTextObjType::voobjBookmark && FOptNoBookmarks);
        if (!suppressed) {
          const bool closesTags = (FHyperlinkNoATTR && (t == TVoTextObjType::voobjHyperlink ||
                                                        t == TVoTextObjType::voobjBookmark ||
                                                        t == TVoTextObjType::voobjSPANStyle)) ||
                                  (FSPANnoATTR && t == TVoTextObjType::voobjSPANStyle);
          if (closesTags) {
            if (!CloseCharAttrTags()) ok = false;
            // Resetting the cached index to an impossible value makes the next character reopen
            // its attributes after the tags were closed.
            last_charattr_index = 0xFFFFFFFFu;
          } else {
            updateAttr(index, pos);
          }
          if (!WriteObject(*obj, par, pos)) ok = false;
          // Start tags wait in FOpenCodes until their end tag is written; WriteMainText closes
          // whatever is left.
          if (obj->IsStartTag()) {
            FOpenCodes.push_back(obj);
          } else if (obj->IsEndTag()) {
            if (TVoTextObj* start = obj->StartTag()) std::erase(FOpenCodes, static_cast<TVoTextObjEx*>(start));
          }
          // The end tag is written directly, skipping everything between, only when it lies in
          // this paragraph after the start and before the range end. With a start at 3, an end at
          // 8 and to = 20, pos continues at 9; otherwise the flag is simply cleared.
          if (SkipToClosingObj) {
            SkipToClosingObj = false;
            const TVoTextObjLocation end = obj->GetEndTag();
            if (end.Par == &par && end.Index > pos && end.Index < to) {
              auto* closing = static_cast<TVoTextObjEx*>(end.Obj);
              if (!WriteObject(*closing, par, end.Index)) ok = false;
              std::erase(FOpenCodes, obj);
              pos = end.Index + 1;
              continue;
            }
          }
        }
        ++pos;
        continue;
      }
    }
    // bWriteSubTexts hands over runs of non-object characters sharing one attribute index; with
    // indexes 5,5,5,7 from pos 0, positions 0 to 2 go out as one WriteParText with end 3.
    if (bWriteSubTexts) {
      std::int32_t end = pos + 1;
      while (end < to && (par.GetCharAttr(end) & kCharAttrIndexMask) == index && par.CharItem(end) > kObjectCloseChar)
        ++end;
      updateAttr(index, pos);
      if (!WriteParText(par, pos, index, end)) ok = false;
      pos = end;
      continue;
    }
    updateAttr(index, pos);
    if ((word & kCharFlagHyphenPoint) && !WriteHyphen()) ok = false;
    // A false WriteChar ends this paragraph's characters without setting ok to false.
    if (!WriteChar(c)) break;
    // A line feed follows each character that closes a formatted line, except a line feed itself
    // and the paragraph's last character.
    if (FOptSoftlinebreaks && c != 10 && pos + 1 < par.CharCount() &&
        std::find(lineEnds.begin(), lineEnds.end(), pos + 1) != lineEnds.end())
      if (!WriteChar(10)) ok = false;
    ++pos;
  }
  return ok;
}

// ---- output ----

bool TVoCustomTextWriter::put(std::string_view bytes) {
  // While LockWriting is positive, output is dropped and reported as written.
  if (LockWriting > 0) return true;
  // The flush happens before a piece that would overflow is appended, so a single piece longer
  // than the threshold is still appended whole.
  if (FWriteBuffer.size() + bytes.size() > voWriteBufferSize && !WriteBufferFlush()) return false;
  FWriteBuffer.append(bytes);
  return true;
}

bool TVoCustomTextWriter::WriteBufferFlush() {
  if (FWriteBuffer.empty()) return true;
  // Without a stream the bytes stay buffered and false is returned.
  if (!fpOut) return false;
  try {
    fpOut->write(FWriteBuffer.data(), FWriteBuffer.size());
  } catch (const EVoError&) {
    // A write error drops the buffered bytes, so a later flush does not repeat them.
    FWriteBuffer.clear();
    return false;
  }
  FWriteBuffer.clear();
  return true;
}

std::uint64_t TVoCustomTextWriter::GetWritePosition() {
  // Flushing first makes the position include bytes that were only buffered.
  WriteBufferFlush();
  return fpOut ? fpOut->position() : 0;
}

void TVoCustomTextWriter::SetWritePosition(std::uint64_t pos) {
  // Bytes not yet flushed are discarded, not written at the old position.
  FWriteBuffer.clear();
  if (fpOut) fpOut->setPosition(pos);
}

bool TVoCustomTextWriter::WriteString(std::string_view s) {
  // In 16-bit mode each byte becomes one unit through WriteWideChar, so 8-bit markup and text
  // share one encoding.
  if (!FOptUnicode) return put(s);
  bool ok = true;
  for (char ch : s)
    if (!WriteWideChar(static_cast<unsigned char>(ch))) ok = false;
  return ok;
}

bool TVoCustomTextWriter::WriteWideChar(char16_t c) {
  // Characters 128 to 159 are treated as Windows-1252 bytes and mapped to their Unicode
  // characters; the five values that code page leaves undefined pass through unchanged.
  if (c >= 128 && c <= 159 && c != 129 && c != 141 && c != 143 && c != 144 && c != 157)
    c = platform::windows1252ToUnicode(static_cast<unsigned char>(c));
  const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
  // The flag's name notwithstanding, set means high byte first: stored files rely on it.
  const char bytes[2] = {LittleEndian ? hi : lo, LittleEndian ? lo : hi};
  return put(std::string_view(bytes, 2));
}

bool TVoCustomTextWriter::WriteTranslatedString(std::u16string_view s) {
  if (FOptUnicode) {
    bool ok = true;
    for (char16_t c : s)
      if (!WriteWideChar(c)) ok = false;
    return ok;
  }
  // Without 16-bit output, UTF-8 wins over the configured code page.
  if (FOptUTF8) return put(platform::utf16ToUtf8(s));
  return put(platform::utf16ToCodePage(FOptCodePage, s));
}

bool TVoCustomTextWriter::WriteInteger(std::int64_t v) { return WriteString(std::to_string(v)); }

bool TVoCustomTextWriter::WriteStringAndValue(std::string_view s, std::int64_t Value) {
  const bool ok = WriteString(s) && WriteInteger(Value);
  // FNeedSpace is set even when writing failed.
  FNeedSpace = true;
  return ok;
}

bool TVoCustomTextWriter::WriteFloat(double v) {
  char buf[64];
  // Four decimals with trailing zeros and a bare point removed: 2.5 becomes "2.5000" and then
  // "2.5", 3.0 becomes "3", and -0.00001 becomes "-0.0000", then "-0" and finally "0".
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return WriteString(s);
}

bool TVoCustomTextWriter::WriteBase64Encoded(std::string_view bytes) { return WriteString(platform::base64Encode(bytes)); }

bool TVoCustomTextWriter::WriteHexEncoded(std::string_view bytes, std::size_t Offset) {
  // An offset at or past the end writes nothing and counts as success.
  if (Offset >= bytes.size()) return true;
  return WriteString(platform::hexEncode(bytes.substr(Offset)));
}

bool TVoCustomTextWriter::WriteHTMLString(std::string_view s) {
  bool ok = true;
  for (char ch : s)
    if (!WriteHTMLChar8(static_cast<std::uint8_t>(ch))) ok = false;
  return ok;
}

bool TVoCustomTextWriter::WriteHTMLStringW(std::u16string_view s) {
  bool ok = true;
  for (char16_t c : s) {
    // Only ASCII other than % and & is written as is; any other character becomes a decimal
    // reference, so 233 gives "&#233;".
    if (c < 128 && c != u'%' && c != u'&') {
      const char b = static_cast<char>(c);
      if (!WriteString(std::string_view(&b, 1))) ok = false;
    } else if (!WriteString("&#" + std::to_string(static_cast<unsigned>(c)) + ";")) {
      ok = false;
    }
  }
  return ok;
}

bool TVoCustomTextWriter::WriteHTMLChar(char16_t c) {
  // Markup characters are escaped before any encoding choice; in UTF-8 mode characters above 127
  // are written as UTF-8, so the named and numeric references below apply only to 8-bit output.
  if (c == u'<') return WriteString("&lt;");
  if (c == u'>') return WriteString("&gt;");
  if (c == u'&') return WriteString("&amp;");
  if (FOptUnicode) return WriteWideChar(c);
  if (FOptUTF8 && c > 127) return put(platform::utf16ToUtf8(std::u16string_view(&c, 1)));
  if (c == 163) return WriteString("&pound;");
  if (c == 160) return WriteString("&nbsp;");
  if (c >= 128 && c <= 255)
    return WriteString("&#" + std::to_string(static_cast<unsigned>(platform::windows1252ToUnicode(static_cast<unsigned char>(c)))) + ";");
  // The double quote (34) and apostrophe (39) fall through to numeric references, "&#34;" and
  // "&#39;".
  if (c == 32 || c == 33 || (c >= 35 && c <= 38) || (c >= 40 && c <= 127)) {
    const char b = static_cast<char>(c);
    return WriteString(std::string_view(&b, 1));
  }
  return WriteString("&#" + std::to_string(static_cast<unsigned>(c)) + ";");
}

bool TVoCustomTextWriter::WriteHTMLChar8(std::uint8_t c) {
  if (c == '&') return WriteString("&amp;");
  if (c == '<') return WriteString("&lt;");
  if (c == '>') return WriteString("&gt;");
  if (c == 160) return WriteString("&nbsp;");
  // Control bytes and quotes become numeric references; bytes above 127 other than 160 are written
  // unchanged.
  if (c < 32 || c == '"' || c == '\'') return WriteString("&#" + std::to_string(c) + ";");
  const char b = static_cast<char>(c);
  return WriteString(std::string_view(&b, 1));
}

bool TVoCustomTextWriter::WriteXMLTag(std::string_view name, std::string_view Params) {
  std::string s = "<" + std::string(name);
  if (!Params.empty()) s += " " + std::string(Params);
  s += ">";
  // The name is recorded so that CloseXMLTags closes the tags in reverse order of opening.
  FWrittenXMLTags.emplace_back(name);
  return WriteString(s);
}

bool TVoCustomTextWriter::CloseXMLTags() {
  bool ok = true;
  while (!FWrittenXMLTags.empty()) {
    if (!WriteString("</" + FWrittenXMLTags.back() + ">")) ok = false;
    FWrittenXMLTags.pop_back();
  }
  return ok;
}

bool TVoCustomTextWriter::WriteBuffer(std::string_view buffer, bool AsHex) {
  return AsHex ? WriteHexEncoded(buffer) : WriteString(buffer);
}

bool TVoCustomTextWriter::WriteStream(platform::ByteStream& stream, bool AsHex, std::size_t Offset) {
  // The stream is positioned at Offset, and whatever readBytes returns from there is written as
  // hex or as is.
  stream.setPosition(Offset);
  const std::string bytes = stream.readBytes();
  return WriteBuffer(bytes, AsHex);
}


}  // namespace folion::wp
