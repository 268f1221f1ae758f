#pragma once
// The canonical text form of a whole document: its blocks in list order (kind, range, name,
// section, then the paragraph tree), the page settings of the document and of each section,
// the variables, and then the properties object's sections (fonts, colours, strings, styles,
// numbering). Reader and writer tests compare it with golden files; `folion dump` prints it.

#include "wp/dump/DumpOptions.h"

#include <string>

namespace folion::wp {
class TVoRTFDataCollectionBase;
}

namespace folion::wp::dump {

std::string dumpDocument(const TVoRTFDataCollectionBase& doc, const DumpOptions& options = {});

}  // namespace folion::wp::dump
