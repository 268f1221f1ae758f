/*
 * Loads a stream into a document by running the registry's reader inside a document transaction.
 * It then copies what the RTF reader found about the whole document into the header, the section
 * settings and the variables. loadDocument builds the request, and its AfterLoad callback records
 * the chosen format and the problems and, for the RTF reader only, calls takeRtfDocumentSettings.
 * The transaction is rolled back on an exception or a failed placement and committed otherwise.
 */
#include "wp/formats/DocumentLoad.h"

#include "wp/io/BasicEnviroment.h"
#include "wp/io/DocumentIO.h"
#include "wp/io/LoadSave.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/settings/ExtraDataCollection.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"
#include "wp/rtf/RtfFormat.h"

namespace folion::wp::formats {
namespace {

// Copies a read page layout onto section settings field by field; it serves both the document
// header and numbered sections.
void applyLayout(TVoRTFSectionProps& s, const TVoRTFPageLayout& l) {
  s.SetLandscape(l.Landscape);
  // The sizes are the page as laid out; the section keeps the portrait sheet itself.
  s.SetPageWidth(l.PaperWidth);
  s.SetPageHeight(l.PaperHeight);
  s.SetLeftMargin(l.MarginLeft);
  s.SetRightMargin(l.MarginRight);
  s.SetTopMargin(l.MarginTop);
  s.SetBottomMargin(l.MarginBottom);
  s.SetMarginHeader(l.HeaderY);
  s.SetMarginFooter(l.FooterY);
  s.SetDefaultTabstop(l.DefaultTab);
  s.SethasTitlePg(l.TitlePage);
  s.SethasFacingP(l.FacingPages);
  s.Setmarginmirror(l.MirrorMargins);
  // Only the low seven bits of the read page frame reach the section.
  s.FPageFrame = TVoPageFrame::fromBits(static_cast<std::uint32_t>(l.PageFrame & 0x7F));
}

// What the RTF reader found about the document: page settings per section and variables.
void takeRtfDocumentSettings(TVoRTFDataCollectionBase& doc, const TVoRTFLoadResult& r) {
  if (r.PrintHeaderFooterInPageMargins) doc.Header().FPrintHeaderFooterInPageMargins = *r.PrintHeaderFooterInPageMargins;
  for (const TVoRTFReadSection& section : r.Sections) {
    if (!r.HasPageLayout) {
      // The document keeps its page layout; later sections still start where the file has them.
      if (section.ID > 0) doc.GetSectionProps(section.ID);
      continue;
    }
    // Section IDs of zero or below stand for the document-wide settings and go into the header.
    if (section.ID <= 0) {
      applyLayout(doc.Header(), section.Layout);
      continue;
    }
    TVoRTFSectionProps& s = doc.GetSectionProps(section.ID);
    TVoRTFSectionPropsSelects select = s.FSelect;
    // The flags are added to the section's existing selection so that its page size, margins,
    // default tab and mirroring take effect; the outline reset is added only when the file asked
    // for it.
    for (auto k : {vosec_PageSize, vosec_Margins, vosec_TabDefault, vosec_PageMirror}) select.include(k);
    if (section.Layout.ResetOutlineNumbers) select.include(vosec_ResetOutlineNums);
    s.SetSelect(select);
    applyLayout(s, section.Layout);
  }
  // Variables are added in the reader's order; binary data goes in as a stream read from memory
  // under its name.
  for (const auto& [name, value] : r.Variables) doc.RTFVariables().AddString(name, value);
  for (const TVoRTFReadBinData& bin : r.BinaryData) {
    platform::ReadOnlyMemoryStream data(bin.Data);
    doc.RTFVariables().AddStream(bin.Name, data);
  }
}

}  // namespace

TVoLoadReport loadDocument(TVoRTFDataCollectionBase& doc, platform::ByteStream& source, std::string_view format,
                           std::u16string_view fileName, const TQuilletBasicEnviroment& registry,
                           const TLoadOptionSet& loadOptions) {
  TVoLoadReport report;
  TVoDocumentIO io(doc);  // the framework's seam over the document
  TVoLoadRequest request;
  // An empty format means the same as "AUTO".
  request.FormatName = format.empty() ? std::string("AUTO") : std::string(format);
  request.LoadOptions = loadOptions;
  request.FilenameAndPath = std::u16string(fileName);
  // Runs after the reader. The format and the problems are recorded even when no block was loaded;
  // the document settings are taken only when a block exists and the reader is the RTF reader.
  request.AfterLoad = [&doc, &report](TVoCustomTextReader& reader, IVoParagraphBlock*& block) {
    report.Format = reader.FFormatName;
    report.Problems = reader.ProblemReport();
    if (!block) return;
    if (const auto* rtf = dynamic_cast<const TVoRTFFormatReader*>(&reader))
      takeRtfDocumentSettings(doc, rtf->LastResult());
  };
  // Only a document with no object classes takes the registry's, so from here on the registry must
  // outlive the document.
  if (!doc.ObjectClasses()) doc.SetObjectClasses(&registry.ObjectClasses());
  // The transaction opens before the reader runs so that any failure below can roll the document
  // back.
  doc.TransactionStart();
  bool placed = false;
  try {
    placed = LoadFromStream(io, source, request, registry);
  } catch (...) {
    // An exception rolls back the open transaction and is passed on unchanged.
    if (doc.InTransaction()) doc.TransactionRollback();
    throw;
  }
  // A load that placed nothing rolls back and ends in an EVoLoadError.
  if (!placed) {
    if (doc.InTransaction()) doc.TransactionRollback();
    throw EVoLoadError("The reader could not read the input");
  }
  // Placement ends the transaction; a reader that placed nothing must not leave it open.
  if (doc.InTransaction()) doc.TransactionCommit(false, false);
  return report;
}

}  // namespace folion::wp::formats
