// The style-sheet text of a style collection: one "name=attribute string" line per style.
#include "wp/model/attributes/AttrStringTokenizer.h"
#include "wp/model/attributes/AttrSwitches.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/styles/StyleCollection.h"
#include "platform/io/ByteStream.h"

#include <map>

namespace folion::wp {
namespace {

// The holder's own name leads the attribute string; the line already starts with it.
std::string withoutNameEntry(std::string s) {
  // Only a leading "Name:'...';" entry is cut: "Name:'Heading';Bold:1;" becomes "Bold:1;". Without
  // a closing "';" the string is returned whole.
  if (s.starts_with("Name:'")) {
    std::size_t end = s.find("';");
    if (end != std::string::npos) s.erase(0, end + 2);
  }
  return s;
}

// Body is a view into the caller's line strings, so a parsed line is only valid while those
// strings live; the vector-taking SetVoCSS keeps them alive for its whole run.
struct TStyleSheetLine {
  std::u16string Name;
  std::string_view Body;
  std::u16string BaseName;  // the "Style" entry, resolved after all lines are read
};

}  // namespace

// A style without a name yields an empty line, which GetVoCSS skips. The default mark and lock
// flags are written before the holder's own attributes.
std::string TVoRTFStyleCollection::StyleSheetLine(const TVoRTFStyleElement& e) const {
  if (e.FFullName.empty()) return {};
  std::string line = toSwitchedString(e.FFullName) + "=";
  if (e.IsDefault()) line += "Default:1;";
  if (e.FLock.contains(TVoRTFStyleElementLock::voClearDoesNotDelete)) line += "NoClear:1;";
  if (e.FLock.contains(TVoRTFStyleElementLock::voLoadDoesNotOverride)) line += "NoOverride:1;";
  return line + withoutNameEntry(e.TextStyle().AGetVoSS(true, true, true, false, false));
}

std::string TVoRTFStyleCollection::GetVoCSS() const {
  std::string out;
  for (const auto& e : FItems) {
    std::string line = StyleSheetLine(*e);
    if (line.empty()) continue;
    if (!out.empty()) out += "\r\n";
    out += line;
  }
  return out;
}

void TVoRTFStyleCollection::SetVoCSS(std::string_view AllStyles, bool Merge, std::uint32_t UsedByMask) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  // The `<=` makes text ending in a newline, or empty text, produce a final empty line. Lines
  // without "=" are dropped by the next step, so these are harmless.
  while (pos <= AllStyles.size()) {
    std::size_t end = AllStyles.find('\n', pos);
    if (end == std::string_view::npos) end = AllStyles.size();
    std::string_view l = AllStyles.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.emplace_back(l);
    pos = end + 1;
  }
  SetVoCSS(lines, Merge, UsedByMask);
}

void TVoRTFStyleCollection::SetVoCSS(const std::vector<std::string>& lines, bool Merge, std::uint32_t UsedByMask) {
  // Every line is checked before anything changes, so a bad sheet leaves the styles as they were.
  std::vector<TStyleSheetLine> parsed;
  for (const std::string& l : lines) {
    std::size_t eq = l.find('=');
    // The name is everything before the first "=", the body everything after it.
    if (eq == std::string::npos) continue;
    TStyleSheetLine p;
    p.Name = fromSwitchedString(std::string_view(l).substr(0, eq));
    p.Body = std::string_view(l).substr(eq + 1);
    TVoAttrStringTokenizer tokens(p.Body);
    while (auto entry = tokens.Next())
      if (entry->Key == "Style") p.BaseName = fromSwitchedString(entry->Value);
    ValidateStyleSheetName(p.Name);
    parsed.push_back(std::move(p));
  }

  // Without merging, the old IDs are mapped to their names before Clear, so that document holders
  // can later be moved to the new style of the same name.
  std::map<int, std::u16string> oldNames;
  if (!Merge) {
    for (const auto& e : FItems) oldNames[e->FStyleID] = e->FFullName;
    Clear();
  }
  TVoRTFProps& props = *FStyleRTFProps;
  for (const TStyleSheetLine& p : parsed) {
    TVoRTFStyleElement* e = nullptr;
    if (Merge) {
      e = FindForMerge(p.Name);
      if (e) {
        // A style found for merging is replaced, not combined: its attributes are cleared first,
        // and its user mask gains the new users.
        e->TextStyle().Clear();
        e->FUsedBy |= UsedByMask;
      }
    }
    if (!e) e = Add(p.Name, UsedByMask);
    TVoTextStyle& h = e->TextStyle();
    // ASetVoSS may set the holder's name from the body; putting the saved name back keeps the
    // element's own name.
    const std::u16string keepName = h.FName;
    h.ASetVoSS(p.Body, true);
    h.FName = keepName;
    // A base style named by "Style" that is not yet resolved is kept by name in voatInternal182
    // until every line is added. A base that fails the integrity check is reset to 0.
    if (!p.BaseName.empty() && h.FStyle == 0)
      h.ASetStringPropW(voatInternal182, p.BaseName);
    else if (h.FStyle != 0 && CheckStyleIntegrity(&h, h.FStyle) != TWCheckStyleIntegrityResult::voStyleOk)
      h.ASetBaseStyle(0);
  }
  // Base styles named before they were defined.
  if (IVoParStyles* parStyles = props.ParStyles()) {
    for (const auto& e : FItems) {
      TVoTextStyle& h = e->TextStyle();
      if (!h.AHasAttrib(voatInternal182)) continue;
      int nr = parStyles->FindStyleNr(h.AGetStringPropW(voatInternal182));
      // Names still unknown keep their pending attribute.
      if (nr <= 0) continue;
      h.ADel(voatInternal182);
      // When this collection is the paragraph style collection, its own SetBaseStyle is used
      // instead of setting the holder directly.
      if (parStyles == this)
        SetBaseStyle(h, nr);
      else
        h.ASetBaseStyle(nr);
    }
  }
  // Each document holder is moved from its old ID to the ID of the same name in the new sheet; a
  // name missing from the new sheet gives 0. lastOld and lastNew cache the previous lookup, so
  // runs of holders with the same style cost one search.
  if (!Merge && props.ParStyles() == this && FEnumDocumentHolders) {
    int lastOld = 0, lastNew = 0;
    FEnumDocumentHolders([&](TVoTextStyle& holder) {
      if (holder.FStyle <= 0) return;
      if (holder.FStyle != lastOld) {
        lastOld = holder.FStyle;
        auto it = oldNames.find(lastOld);
        lastNew = it == oldNames.end() ? 0 : GetID(std::u16string_view(it->second));
      }
      holder.FStyle = lastNew;
    });
  }
  // Layout is redone once, after all styles and holders have changed.
  props.ReformatAll();
}

void TVoRTFStyleCollection::SaveToFile(const std::string& FileName) const {
  platform::writeFileAtomic(FileName, GetVoCSS());
}

void TVoRTFStyleCollection::LoadFromFile(const std::string& FileName, bool Merge, std::uint32_t UsedByMask,
                                         bool AsCSSFormat) {
  // AsCSSFormat picks the CSS reader; otherwise the file holds style-sheet text as written by
  // SaveToFile.
  if (AsCSSFormat)
    SetCSS(platform::readFile(FileName), Merge, UsedByMask);
  else
    SetVoCSS(platform::readFile(FileName), Merge, UsedByMask);
}

}  // namespace folion::wp
