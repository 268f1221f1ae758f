// Sections: their page settings and which section a paragraph or page belongs to.

#include "wp/model/document/DataCollection.h"

#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/settings/ExtraDataCollection.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"

#include <algorithm>

namespace folion::wp {

namespace {
// Id 0 means the main page settings, so a flagged paragraph with id 0 does not start a section.
bool startsSection(const TParagraph& p) { return p.prop.has(paprNewSection) && p.SectionID != 0; }

// The row of the top-level table that holds `par`, or nullptr outside tables.
TParagraph* topLevelRow(const TParagraph& par) {
  // Walks up from the paragraph until it finds the child of the top-level table. Example: for a
  // cell in row R of top table T, the cell's parent is R, not T; R's parent is T, so R is
  // returned. Also nullptr when par is the table itself.
  TParagraph* top = par.FirstLevelPar();
  if (!top->IsTable() || top == &par) return nullptr;
  for (TParagraph* p = const_cast<TParagraph*>(&par); p; p = p->ParentPar())
    if (p->ParentPar() == top) return p;
  return nullptr;
}

// Section start among a top-level paragraph and, for tables, its rows from `fromRow` back.
std::int32_t sectionIn(const TParagraph& top, const TParagraph* fromRow) {
  // For a table, rows are scanned backwards from the given row, or from the last row. The first
  // row that starts a section wins before the table paragraph itself is checked. 0 when none does.
  if (top.IsTable()) {
    const TParagraph* row = fromRow ? fromRow : top.LastChild();
    for (; row; row = row->PrevPar())
      if (startsSection(*row)) return row->SectionID;
  }
  return startsSection(top) ? top.SectionID : 0;
}
}  // namespace

TTextHeader& TVoRTFDataCollectionBase::Header() { return *FHeader; }

TVoRTFExtraDataCollection& TVoRTFDataCollectionBase::RTFVariables() { return *FRTFVariables; }

// Any id of 0 or below gives the main page settings. An unknown positive id creates cleared
// settings and raises FLastSectionID. Example: with ids 1 and 3 stored, id 5 creates settings 5,
// and FLastSectionID becomes 5.
TVoRTFSectionProps& TVoRTFDataCollectionBase::GetSectionProps(std::int32_t id) {
  if (id <= 0) return *FHeader;
  for (auto& s : FSectionProperties)
    if (s->SectionID() == id) return *s;
  auto s = std::make_unique<TVoRTFSectionProps>(FHeader.get(), this, id);
  s->Clear();
  FLastSectionID = std::max(FLastSectionID, id);
  FSectionProperties.push_back(std::move(s));
  return *FSectionProperties.back();
}

// FLastSectionID only grows between clears, so a deleted id is not handed out again.
TVoRTFSectionProps& TVoRTFDataCollectionBase::AddSectionProps() { return GetSectionProps(FLastSectionID + 1); }

void TVoRTFDataCollectionBase::DeleteSectionProps(std::int32_t id) {
  // Paragraphs that still name the id are untouched; GetSectionProps then creates fresh cleared
  // settings for them.
  std::erase_if(FSectionProperties, [id](const auto& s) { return s->SectionID() == id; });
}

void TVoRTFDataCollectionBase::ClearSectionProps() {
  for (auto& b : FBlocks)
    for (TParagraph* p = b->FirstPar(); p; p = p->Next()) {
      p->prop.exclude(paprNewSection);
      p->SectionID = 0;
    }
  FSectionProperties.clear();
  FLastSectionID = 0;
}

void TVoRTFDataCollectionBase::AssignSettings(const TVoRTFDataCollectionBase& Source) {
  // Without this guard, clearing FSectionProperties below would also empty the source.
  if (&Source == this) return;
  FHeader->Assign(*Source.FHeader);
  // The ids stay: paragraphs copied along with the settings keep naming their sections.
  FSectionProperties.clear();
  for (const auto& s : Source.FSectionProperties) GetSectionProps(s->SectionID()).Assign(*s);
  // Taking the larger of both keeps new ids clear of those already used in this document and in
  // the copied one.
  FLastSectionID = std::max(FLastSectionID, Source.FLastSectionID);
  FRTFVariables->Assign(*Source.FRTFVariables);
  FLabelDef.Assign(Source.FLabelDef);
  FFormatOptions = Source.FFormatOptions;
  FFormatOptionsEx = Source.FFormatOptionsEx;
  FFormatOptionsEx2 = Source.FFormatOptionsEx2;
  FFormatOptionsEx3 = Source.FFormatOptionsEx3;
  FModified = true;
  ReformatAll(false);
}

int TVoRTFDataCollectionBase::SectionPropertyCount() const noexcept {
  return static_cast<int>(FSectionProperties.size());
}

TVoRTFSectionProps* TVoRTFDataCollectionBase::SectionProperty(int Index) const {
  return Index >= 0 && Index < SectionPropertyCount() ? FSectionProperties[static_cast<std::size_t>(Index)].get()
                                                      : nullptr;
}

// Looks first in the paragraph's own top-level paragraph; inside a table this starts from the
// paragraph's own row. It then walks the earlier top-level paragraphs, each table from its last
// row. Example: a cell in row 3, where row 2 starts section 4 and row 3 starts none, gives 4.
std::int32_t TVoRTFDataCollectionBase::SectionIDOfPar(const TParagraph& Par) const {
  const TParagraph* top = Par.FirstLevelPar();
  if (std::int32_t id = sectionIn(*top, topLevelRow(Par))) return id;
  for (const TParagraph* p = top->PrevPar(); p; p = p->PrevPar())
    if (std::int32_t id = sectionIn(*p, nullptr)) return id;
  return 0;
}

TVoRTFSectionProps& TVoRTFDataCollectionBase::GetPageProps(const TParagraph& Par) {
  return GetSectionProps(SectionIDOfPar(Par));
}

bool TVoRTFDataCollectionBase::UsedByPar(const TVoRTFSectionProps& section, const TParagraph& Par) const {
  std::int32_t id = -1;
  // The main settings and the temporary settings both stand for section 0.
  if (&section == FHeader.get() || &section == FTempSectProps.get()) {
    id = 0;
  } else {
    for (const auto& s : FSectionProperties)
      if (s.get() == &section) id = s->SectionID();
  }
  // Settings this document does not hold keep id -1, so the result is false.
  return id >= 0 && SectionIDOfPar(Par) == id;
}

TVoRTFSectionProps& TVoRTFDataCollectionBase::GetPageProps(std::int32_t pagenr) {
  // With no page lookup, an unknown page or an id without stored settings, the main settings are
  // used; unlike GetSectionProps, nothing is created.
  const std::int32_t id = FPageLookup ? FPageLookup->SectionIDOfPage(pagenr) : -1;
  if (id > 0)
    for (auto& s : FSectionProperties)
      if (s->SectionID() == id) return *s;
  return *FHeader;
}

std::int32_t TVoRTFDataCollectionBase::StartNewSection(TParagraph& Par, bool with_undo) {
  // Inside a table the new section starts at the paragraph's top-level row; elsewhere it starts at
  // its top-level paragraph.
  TParagraph* target = topLevelRow(Par);
  if (!target) target = Par.FirstLevelPar();
  // The old section id is saved for undo before the paragraph changes.
  if (with_undo) UndoBufferSaveTo(target, TVoUndoType::vouStoreSectionID, TVoUndoKind::voutAny);
  TVoRTFSectionProps& s = AddSectionProps();
  target->prop.include(paprNewSection);
  target->SectionID = s.SectionID();
  FModified = true;
  return s.SectionID();
}

std::int32_t TVoRTFDataCollectionBase::AppendAsSection(const TVoRTFDataCollectionBase& FromCollection) {
  // Character words index the properties' attribute cache: copies are only valid there.
  if (FromCollection.FRTFProps != FRTFProps)
    throw EVoDocumentError("Only documents that share their properties can be appended as a section");
  // The self check comes after the shared-properties check, so the properties error wins when both
  // apply.
  if (&FromCollection == this) throw EVoDocumentError("A document cannot be appended to itself");
  const TParagraph* src = FromCollection.FirstBodyPar();
  if (!src) return 0;
  std::unique_ptr<TParagraph> copies = src->CreateCopyList(true);
  // The copies lose every section mark, so the only section start is the one set below on the
  // first copy.
  for (TParagraph* p = copies.get(); p; p = p->Next()) {
    p->prop.exclude(paprNewSection);
    p->SectionID = 0;
  }
  TParagraph* first = SelectBody().AppendPar(std::move(copies));
  const std::int32_t id = StartNewSection(*first, false);
  TVoRTFSectionProps& s = GetSectionProps(id);
  s.Assign(*FromCollection.FHeader);
  s.SetSelect(TVoRTFSectionPropsSelects{vosec_PageSize, vosec_Margins, vosec_TabDefault, vosec_PageMirror,
                                        vosec_PageNumberingMode});
  ReformatAll(false);
  return id;
}

// The main page settings count as a section here.
bool TVoRTFDataCollectionBase::HasLandscapeSections() const {
  if (FHeader->Landscape()) return true;
  return std::any_of(FSectionProperties.begin(), FSectionProperties.end(),
                     [](const auto& s) { return s->Landscape(); });
}

}  // namespace folion::wp
