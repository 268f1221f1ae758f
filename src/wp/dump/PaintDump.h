#pragma once
// The painted pages of a document as text: every page of the body laid out as the layout dump
// lays it out (TVoDocumentPrinter at `Ppi`) and painted for the PDF engine onto a recording
// device, one "page" header line per page followed by the device's trace (one line per
// operation, indented by save level). Golden files of the corpus hold it and `folion render`
// prints it, so a change to painting shows up as a readable diff.
//
// The trace is kept stable: element ids of the export records are numbered in the order they
// first appear, advances that repeat are written once with a count ("dx[120*5 60]"), and a page
// that left the device at another save level ends with an "error:" line.

#include <cstdint>
#include <string>

namespace folion::wp {
class TVoRTFDataCollectionBase;
}

namespace folion::wp::dump {

struct TVoPaintDumpOptions {
  std::int32_t Ppi = 1440;  // layout and device resolution, 1 … 4800; at 1440 a unit is a twip
  // Measures and paints with the fonts the document's properties object resolves; otherwise the
  // box font (every glyph the same width), which is the same on every machine.
  bool RealFonts = false;
};

// Lays the body of `document` out (changing only its layout records) and paints every page.
// Without RealFonts the document's properties object keeps the box font afterwards. Raises
// EAssertionFailed for a resolution out of range.
std::string dumpPaintedPages(TVoRTFDataCollectionBase& document, const TVoPaintDumpOptions& options = {});

}  // namespace folion::wp::dump
