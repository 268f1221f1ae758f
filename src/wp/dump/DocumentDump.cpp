/*
 * Builds the canonical text dump of a document. Block headers, each followed by its paragraph
 * tree, always come first. When options.Document is set, these follow in order: non-empty default
 * text attributes, page settings, then variables. Next comes an optional "problems" section, and
 * the properties sections come last. Both dumpDocument overloads go through dumpWith. It takes the
 * problem list by pointer so that "no list given" differs from an empty list: null adds no
 * section, while an empty span adds just the heading. The output order is fixed, since golden
 * files compare line by line.
 */
#include "wp/dump/DocumentDump.h"

#include "wp/dump/AttrDump.h"
#include "wp/dump/DumpText.h"
#include "wp/dump/ParagraphDump.h"
#include "wp/dump/PropsDump.h"
#include "wp/model/document/BlockKinds.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/settings/ExtraDataCollection.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"

#include <array>
#include <string_view>

namespace folion::wp::dump {
namespace {

// Element names, not the display names: the display name of a footnote block is "Unused".
constexpr std::array<std::string_view, 7> kBlockKinds = {"Body",       "Header",  "Footer",       "Footnote",
                                                         "LoadedBody", "Deleted", "OwnerSelected"};
// Indexed by the PageSize enum value. nameOf prints values outside the table as "#N".
constexpr std::array<std::string_view, 10> kPaperSizes = {"Custom", "Letter", "Legal", "Executive", "DinA1",
                                                          "DinA2",  "DinA3",  "DinA4", "DinA5",     "DinA6"};
// Position k names flag k of FSelect. kPageFrame and kVarOptions are read the same way in their
// loops.
constexpr std::array<std::string_view, 8> kSelects = {"PageSize",          "Margins",          "TabDefault",
                                                      "PageMirror",        "PageNumberingMode", "SelectHeaderFooter",
                                                      "ResetOutlineNums",  "ResetPageNumber"};
constexpr std::array<std::string_view, 4> kNumbering = {"Default", "Arabic", "RomanLowerCase", "RomanUpperCase"};
constexpr std::array<std::string_view, 7> kPageFrame = {"Enabled", "Header", "Footer", "Top", "Bottom", "Left", "Right"};
constexpr std::array<std::string_view, 5> kSubTypes = {"Default", "String", "Number", "Boolean", "Date"};
constexpr std::array<std::string_view, 5> kVarOptions = {"SaveToRTF", "LoadFromRTF", "DoNotClear",
                                                         "DoNotRemoveOnClear", "Invisible"};

template <std::size_t N>
std::string nameOf(const std::array<std::string_view, N>& names, std::size_t i) {
  // Example: index 12 into a table of 10 gives "#12".
  return i < N ? std::string(names[i]) : "#" + std::to_string(i);
}

std::string pageText(const TVoRTFSectionProps& s) {
  // All lengths are printed as plain integers from the effective layout, in a fixed order. The
  // flags after them appear only when set.
  const TVoLayout l = s.EffectiveLayout();
  std::string t = "size=" + nameOf(kPaperSizes, static_cast<std::size_t>(s.PageSize()));
  t += " paperw=" + std::to_string(l.paperw) + " paperh=" + std::to_string(l.paperh);
  t += " margl=" + std::to_string(l.margl) + " margr=" + std::to_string(l.margr);
  t += " margt=" + std::to_string(l.margt) + " margb=" + std::to_string(l.margb);
  t += " header=" + std::to_string(l.marg_header) + " footer=" + std::to_string(l.marg_footer);
  t += " deftab=" + std::to_string(l.deftabstop);
  if (l.landscape) t += " landscape";
  if (l.hasTitlePg) t += " titlepg";
  if (l.hasFacingP) t += " facingp";
  if (l.marginmirror) t += " mirror";
  std::string frame;
  for (std::size_t k = 0; k < kPageFrame.size(); ++k)
    if (s.FPageFrame.contains(static_cast<TVoPageFrameFlag>(k))) frame += (frame.empty() ? "" : ",") + std::string(kPageFrame[k]);
  if (!frame.empty()) t += " pageframe=" + frame;
  // The default numbering mode is omitted, as are the other defaults above.
  if (l.PageNumberingMode != voPageNumberDefault)
    t += " numbering=" + nameOf(kNumbering, static_cast<std::size_t>(l.PageNumberingMode));
  return t;
}

void appendBlocks(std::string& out, const TVoRTFDataCollectionBase& doc, const DumpOptions& options) {
  const TVoRTFProps& props = doc.RTFProps();
  for (int i = 0; i < doc.Count(); ++i) {
    const TVoRTFDataBlock* b = doc.Items(i);
    // Null entries in the block list are skipped without a line.
    if (!b) continue;
    std::string head = "block " + nameOf(kBlockKinds, static_cast<std::size_t>(b->Kind())) + ' ' +
                       std::string(PagePropertyRangeName(b->Range()));
    if (!b->Name().empty()) head += " name=" + quotedText(b->Name());
    // A section id of 0 is omitted, so blocks without a section show no "section=".
    if (b->FUsedForSectionID) head += " section=" + std::to_string(b->FUsedForSectionID);
    if (b->FReadonly) head += " readonly";
    out += head + '\n';
    appendParagraphs(out, b->FirstPar(), props, options, 2);
  }
}

void appendSections(std::string& out, TVoRTFDataCollectionBase& doc) {
  out += "sections\n";
  // The document-wide settings come first, followed by one line per non-null section property.
  out += "  document " + pageText(doc.Header()) + '\n';
  for (int i = 0; i < doc.SectionPropertyCount(); ++i) {
    const TVoRTFSectionProps* s = doc.SectionProperty(i);
    if (!s) continue;
    std::string select;
    for (std::size_t k = 0; k < kSelects.size(); ++k)
      if (s->FSelect.contains(static_cast<TVoRTFSectionPropsSelect>(k))) select += (select.empty() ? "" : ",") + std::string(kSelects[k]);
    // Example: "  section 3 select=PageSize,Margins size=DinA4 paperw=…".
    out += "  section " + std::to_string(s->SectionID()) + (select.empty() ? "" : " select=" + select) + ' ' +
           pageText(*s) + '\n';
  }
}

void appendVariables(std::string& out, TVoRTFDataCollectionBase& doc) {
  out += "variables\n";
  const TVoRTFExtraDataCollection& vars = doc.RTFVariables();
  for (int i = 0; i < vars.Count(); ++i) {
    const TVoRTFExtraDataItem& v = vars.Items(i);
    std::string t = "  " + quotedText(v.Name());
    if (v.Mode() == voxData) {
      const std::string& bytes = v.data().data();
      // Binary data is shown as its byte count and FNV-1a fingerprint, so a golden file records
      // changes without holding the bytes.
      t += " data=" + std::to_string(bytes.size()) + ':' + hexText(fingerprint(bytes));
    } else {
      t += " = " + quotedText(v.text());
    }
    // The default subtype and empty option sets add nothing to the line.
    if (v.SubType() != voxDefault) t += " type=" + nameOf(kSubTypes, static_cast<std::size_t>(v.SubType()));
    std::string opts;
    for (std::size_t k = 0; k < kVarOptions.size(); ++k)
      if (v.Options().contains(static_cast<TVoRTFExtraDataOption>(k))) opts += (opts.empty() ? "" : ",") + std::string(kVarOptions[k]);
    if (!opts.empty()) t += " options=" + opts;
    out += t + '\n';
  }
}

// Messages are the reader's own text, which may quote bytes of the input.
void appendProblems(std::string& out, std::span<const TVoReadProblem> problems) {
  out += "problems\n";
  for (const TVoReadProblem& p : problems) {
    // A negative offset means the problem has no position and prints as "-".
    const std::string at = p.Offset < 0 ? std::string("-") : "byte " + std::to_string(p.Offset);
    out += "  " + at + ' ' + quotedText8(p.Message) + '\n';
  }
}

std::string dumpWith(const TVoRTFDataCollectionBase& doc, const std::span<const TVoReadProblem>* problems,
                     const DumpOptions& options) {
  std::string out;
  appendBlocks(out, doc, options);
  if (options.Document) {
    // Header() and RTFVariables() have no const forms; both only hand out what the document owns.
    auto& mutableDoc = const_cast<TVoRTFDataCollectionBase&>(doc);
    // Runs leave out what equals the document's default text attributes.
    if (!mutableDoc.ANSITextAttr().IsEmpty())
      out += "default text " + charSetText(mutableDoc.ANSITextAttr(), doc.RTFProps()) + '\n';
    // Sections and variables need the non-const document because of the accessors noted above.
    appendSections(out, mutableDoc);
    appendVariables(out, mutableDoc);
  }
  // A null pointer comes from the overload without problems and adds no section at all.
  if (problems) appendProblems(out, *problems);
  // The properties sections always come last, and the options decide which of them appear.
  appendPropsSections(out, doc.RTFProps(), options);
  return out;
}

}  // namespace

// Passing null here is what makes this dump differ from one given an empty problem list.
std::string dumpDocument(const TVoRTFDataCollectionBase& doc, const DumpOptions& options) {
  return dumpWith(doc, nullptr, options);
}

std::string dumpDocument(const TVoRTFDataCollectionBase& doc, std::span<const TVoReadProblem> problems,
                         const DumpOptions& options) {
  return dumpWith(doc, &problems, options);
}

}  // namespace folion::wp::dump
