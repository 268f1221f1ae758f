#pragma once
// The canonical text form of what a properties object holds: the font table, the palette
// colours beyond the preset ones and the string table (each sorted, so that the order in which a
// reader met them does not matter), the paragraph and character styles and the numbering styles
// (in collection order, which is the order of the loaded style sheet).

#include "wp/dump/DumpOptions.h"

#include <string>

namespace folion::wp {
class TVoRTFProps;
class TVoRTFStyleCollection;
class TVoRTFNumberStyleCollection;
}  // namespace folion::wp

namespace folion::wp::dump {

// "fonts", "colours" and "strings" sections.
std::string dumpProps(const TVoRTFProps& props);
// One "style" entry per style with its base, next style, group, attributes and tabs.
std::string dumpStyles(const TVoRTFStyleCollection& styles);
// One "number" entry per numbering style with its group, level and attributes.
std::string dumpNumbering(const TVoRTFNumberStyleCollection& numbers);

// The sections that `options` selects, for the collections the properties object is linked to.
void appendPropsSections(std::string& out, const TVoRTFProps& props, const DumpOptions& options);

}  // namespace folion::wp::dump
