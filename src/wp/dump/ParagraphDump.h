#pragma once
// The canonical text form of a paragraph tree. One line per paragraph ("par", "cell", "row",
// "table" or the paragraph type's name, then the quoted text), followed by indented lines for
// what the paragraph holds (style, name, section, flags, attr, tabs, run, obj) and then its
// children, indented one step further. Objects that form pairs name their partner by relative
// paragraph and position ("pair=+1@4": one paragraph further, position 4), so inserting a
// paragraph elsewhere does not change the lines of unrelated pairs.

#include "wp/dump/DumpOptions.h"

#include <cstddef>
#include <string>

namespace folion::wp {
class TParagraph;
class TVoRTFProps;
}  // namespace folion::wp

namespace folion::wp::dump {

// `first`, its following siblings and all their descendants.
std::string dumpParagraphs(const TParagraph* first, const TVoRTFProps& props, const DumpOptions& options = {});

// The same, appended to `out` with every line indented by `indent` blanks.
void appendParagraphs(std::string& out, const TParagraph* first, const TVoRTFProps& props,
                      const DumpOptions& options, int indent);

// The name an "obj" line gives an inline object type ("Image", "Footnote", …; "type18" beyond).
std::string objectTypeName(std::size_t type);

}  // namespace folion::wp::dump
