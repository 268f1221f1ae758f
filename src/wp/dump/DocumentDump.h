#pragma once
// The canonical text form of a whole document: its blocks in list order (kind, range, name,
// section, then the paragraph tree), the page settings of the document and of each section,
// the variables, and then the properties object's sections (fonts, colours, strings, styles,
// numbering). Reader and writer tests compare it with golden files; `folion dump` prints it.

#include "wp/dump/DumpOptions.h"
#include "wp/io/ReadProblem.h"

#include <span>
#include <string>

namespace folion::wp {
class TVoRTFDataCollectionBase;
}

namespace folion::wp::dump {

std::string dumpDocument(const TVoRTFDataCollectionBase& doc, const DumpOptions& options = {});
// The dump of a loaded document with the problems its load reported (the load report's list,
// not a load of its own): a "problems" section after the document's sections, one line per
// problem with its offset, so that a fault the reader repaired silently shows in a diff.
std::string dumpDocument(const TVoRTFDataCollectionBase& doc, std::span<const TVoReadProblem> problems,
                         const DumpOptions& options = {});

}  // namespace folion::wp::dump
