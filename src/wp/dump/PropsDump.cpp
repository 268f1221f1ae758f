/*
 * Renders a properties object and its linked style collections as the indented text of a dump.
 * dumpProps writes the fonts, colours and strings sections; each section is gathered into a sorted
 * container first, so the table order does not change the output. dumpStyles and dumpNumbering
 * walk their collections in index order and share holderLines for each entry's attribute and tab
 * lines. appendPropsSections picks sections by the option flags and finds the collections by
 * casting the properties object's style seams.
 */
#include "wp/dump/PropsDump.h"

#include "wp/dump/AttrDump.h"
#include "wp/dump/DumpText.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/NumberingStyle.h"
#include "wp/model/styles/StyleCollection.h"

#include <algorithm>
#include <set>
#include <vector>

namespace folion::wp::dump {
namespace {

// Palette entries 0–15 are the preset colours every properties object starts with.
constexpr int kPresetPaletteEntries = 16;

// Maps a style's kind to the word on its "style" line; a value outside the three listed kinds
// prints "kind?".
std::string kindName(TVoRTFStyleElementKind kind) {
  switch (kind) {
    case TVoRTFStyleElementKind::voIsParStyle: return "par";
    case TVoRTFStyleElementKind::voIsNumberStyle: return "number";
    case TVoRTFStyleElementKind::voIsCharStyle: return "char";
  }
  return "kind?";
}

// Writes the indented attr and tabs lines of one style holder and drops either line when its text
// is empty, so a style with no own attributes gets only its head line.
void holderLines(std::string& out, const TVoTextStyle& holder, const TVoRTFProps& props) {
  const std::string attrs = holderAttrText(holder, props);
  if (!attrs.empty()) out += "    attr " + attrs + '\n';
  const std::string tabs = holderTabsText(holder, props);
  if (!tabs.empty()) out += "    tabs " + tabs + '\n';
}

// Names a base style by its quoted name; a number the collection does not resolve prints as the
// number with a question mark, e.g. 7 gives "7?".
std::string styleNameOf(const TVoRTFStyleCollection& styles, int nr) {
  if (const TVoRTFStyleElement* e = styles.GetStyle(nr)) return quotedText(e->Name());
  return std::to_string(nr) + "?";
}

}  // namespace

std::string dumpProps(const TVoRTFProps& props) {
  std::string out = "fonts\n";
  std::vector<std::string> fonts;
  // Font() has no const form; it only hands out the entry.
  auto& mutableProps = const_cast<TVoRTFProps&>(props);
  for (int i = 0; i < props.GetFontMaxAnz(); ++i) {
    const TVoRTFFont* f = mutableProps.Font(i);
    if (!f || f->Name.empty()) continue;
    std::string t = "  " + quotedText(f->Name);
    if (f->Family) t += " family=" + std::to_string(f->Family);
    if (f->CharSetCount > 0) {
      t += " charsets=";
      // Never reads past the stored charset list: a CharSetCount of 5 with 3 stored entries prints
      // 3 charsets.
      const int n = std::min<int>(f->CharSetCount, static_cast<int>(f->Charsets.size()));
      for (int k = 0; k < n; ++k) t += (k ? "," : "") + std::to_string(f->Charsets[static_cast<std::size_t>(k)]);
    }
    if (f->IsSymbol == TThreeState::tsTRUE) t += " symbol";
    fonts.push_back(std::move(t));
  }
  // Sorting and then dropping equal neighbours leaves each distinct font line once, e.g. two table
  // entries with the same name, family and charsets print one line.
  std::sort(fonts.begin(), fonts.end());
  fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
  for (const std::string& f : fonts) out += f + '\n';

  out += "colours\n";
  // The set sorts the colour texts and merges equal ones, so two palette slots with the same RGB
  // print once.
  std::set<std::string> colours;
  for (int i = kPresetPaletteEntries; i <= props.NumPaletteEntries(); ++i)
    if (props.PaletteEntryUsed(i)) colours.insert(rgbText(props.GetColorTable(i)));
  for (const std::string& c : colours) out += "  " + c + '\n';

  out += "strings\n";
  std::set<std::string> strings;
  for (int i = 1; i < props.StringCount(); ++i) strings.insert(quotedText(props.ANumberToString(i)));
  for (const std::string& s : strings) out += "  " + s + '\n';
  return out;
}

std::string dumpStyles(const TVoRTFStyleCollection& styles) {
  std::string out = "styles\n";
  const TVoRTFProps& props = styles.RTFProps();
  for (int i = 0; i < styles.Count(); ++i) {
    const TVoRTFStyleElement* e = styles.Items(i);
    if (!e) continue;
    std::string head = "  style " + quotedText(e->Name()) + ' ' + kindName(e->FKind);
    if (e->IsDefault()) head += " default";
    if (e->FHidden) head += " hidden";
    if (e->Locked()) head += " locked";
    out += head + '\n';
    const TVoTextStyle& holder = e->TextStyle();
    // FStyle 0 means no base style here; any other number is looked up through styleNameOf.
    if (holder.FStyle != 0) out += "    base " + styleNameOf(styles, holder.FStyle) + '\n';
    const std::u16string next = e->NextStyleName();
    if (!next.empty()) out += "    next " + quotedText(next) + '\n';
    if (!e->FCSSClassName.empty()) out += "    class " + quotedText(e->FCSSClassName) + '\n';
    // The group line appears only when the group or the level is nonzero.
    if (e->FGroup || e->FLevelInGroup)
      out += "    group " + std::to_string(e->FGroup) + " level " + std::to_string(e->FLevelInGroup) + '\n';
    holderLines(out, holder, props);
  }
  return out;
}

std::string dumpNumbering(const TVoRTFNumberStyleCollection& numbers) {
  std::string out = "numbering\n";
  const TVoRTFProps& props = numbers.RTFProps();
  for (int i = 0; i < numbers.Count(); ++i) {
    const TVoRTFStyleElement* e = numbers.Items(i);
    if (!e) continue;
    std::string head = "  number " + quotedText(e->Name());
    head += " group=" + std::to_string(e->FGroup) + " level=" + std::to_string(e->FLevelInGroup);
    if (e->Locked()) head += " locked";
    out += head + '\n';
    holderLines(out, e->TextStyle(), props);
  }
  return out;
}

void appendPropsSections(std::string& out, const TVoRTFProps& props, const DumpOptions& options) {
  if (options.Props) out += dumpProps(props);
  // The collections are reached through their seams; only the full collections can be listed.
  if (options.Styles) {
    // A ParStyles seam that holds a numbering collection is not listed as paragraph styles;
    // numbering styles are reached through NumStyles below.
    if (const auto* styles = dynamic_cast<const TVoRTFStyleCollection*>(props.ParStyles());
        styles && !dynamic_cast<const TVoRTFNumberStyleCollection*>(styles))
      out += dumpStyles(*styles);
  }
  if (options.Numbering) {
    if (const auto* numbers = dynamic_cast<const TVoRTFNumberStyleCollection*>(props.NumStyles()))
      out += dumpNumbering(*numbers);
  }
}

}  // namespace folion::wp::dump
