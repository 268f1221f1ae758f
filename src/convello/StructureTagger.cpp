#include "convello/StructureTagger.h"

#include "platform/core/InputLimits.h"
#include "platform/graphics/device/CairoDevice.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace folion::convello {

namespace {

// Structure kinds of the records.
constexpr std::int32_t kDeclaration = 0;
constexpr std::int32_t kLayoutArtifact = 4;
constexpr std::int32_t kContent = 8;
constexpr std::int32_t kFrameArtifact = 12;

// The element that holds an artifact's drawing until the finishing pass makes it artifact
// content; should that pass not run, its content still claims no structure.
const char* const kArtifactHolder = "NonStruct";

}  // namespace

std::string StructureTagger::tagName(const std::string& raw) {
  std::string out;
  for (char c : raw) {
    if (!std::isalnum(static_cast<unsigned char>(c))) break;
    if (out.size() == 11) break;
    out += c;
  }
  // The standard structure types: the device refuses a document with any other name when it
  // finishes (a role map would be needed), and "Link" is its own link tag.
  static const std::set<std::string> standard = {
      "Document", "Part", "Art", "Sect", "Div", "NonStruct", "Private", "BlockQuote", "Caption", "TOC",
      "TOCI", "Index", "H", "H1", "H2", "H3", "H4", "H5", "H6", "P", "L", "LI", "Lbl", "LBody", "Table",
      "TR", "TH", "TD", "THead", "TBody", "TFoot", "Span", "Quote", "Note", "Reference", "BibEntry", "Code",
      "Annot", "Ruby", "RB", "RT", "RP", "Warichu", "WT", "WP", "Figure", "Formula", "Form"};
  return standard.count(out) != 0 ? out : "Span";
}

std::vector<StructureTagger::Open> StructureTagger::chainOf(std::int32_t id) const {
  std::vector<Open> chain;
  // Parents are host data: a cycle or a chain deeper than any table nesting ends the walk.
  const std::size_t maxDepth = folion::InputLimits::defaults().maxTableDepth * 4;
  while (id != 0 && chain.size() < maxDepth) {
    const auto it = FDeclared.find(id);
    if (it == FDeclared.end()) break;
    if (std::any_of(chain.begin(), chain.end(), [&](const Open& o) { return o.id == id; })) break;
    chain.push_back({id, it->second.tag});
    id = it->second.parent;
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::int32_t StructureTagger::innermostOpen(const char* tag) const noexcept {
  for (auto it = FOpen.rbegin(); it != FOpen.rend(); ++it) {
    if (it->tag == tag) return it->id;
  }
  return 0;
}

void StructureTagger::pop(platform::gfx::CairoDevice& device) {
  if (FOpen.empty()) return;
  if (!device.endStructure(FOpen.back().tag)) FBroken = true;
  if (FOpen.back().id == FGrouping) FGrouping = 0;
  FOpen.pop_back();
}

void StructureTagger::openChain(platform::gfx::CairoDevice& device, const std::vector<Open>& chain) {
  std::size_t same = 0;
  while (same < chain.size() && same < FOpen.size() && FOpen[same].id == chain[same].id) ++same;
  while (FOpen.size() > same) pop(device);
  for (std::size_t i = same; i < chain.size() && !FBroken; ++i) {
    if (!open(device, chain[i], 0)) return;
  }
}

bool StructureTagger::open(platform::gfx::CairoDevice& device, const Open& element, std::int32_t artifact) {
  if (FOpened.size() >= folion::InputLimits::defaults().maxEntries || !device.beginStructure(element.tag, {})) {
    FBroken = true;
    return false;
  }
  FOpen.push_back(element);
  FOpened.push_back({element.id, artifact});
  return true;
}

void StructureTagger::beginArtifact(platform::gfx::CairoDevice& device, std::int32_t kind) {
  if (FArtifactDepth++ > 0) return;  // an underline inside a header frame: one artifact
  // Everything open closes, a held-back end included: it is settled when the artifact ends.
  FResume = FOpen;
  FResumePendingEnd = FPendingEnd;
  FResumeGrouping = FGrouping;
  FPendingEnd = false;
  while (!FOpen.empty()) pop(device);
  open(device, {0, kArtifactHolder}, kind);
}

void StructureTagger::endArtifact(platform::gfx::CairoDevice& device) {
  if (FArtifactDepth == 0 || --FArtifactDepth > 0) return;
  while (!FOpen.empty()) pop(device);
  openChain(device, FResume);
  FPendingEnd = FResumePendingEnd && !FOpen.empty();
  if (std::any_of(FOpen.begin(), FOpen.end(), [&](const Open& o) { return o.id == FResumeGrouping; })) {
    FGrouping = FResumeGrouping;
  }
  FResume.clear();
}

void StructureTagger::applyPendingEnd(platform::gfx::CairoDevice& device) {
  if (!FPendingEnd) return;
  FPendingEnd = false;
  // The innermost open content ends; a grouping stays until its own end record.
  if (!FOpen.empty() && FOpen.back().id != FGrouping) pop(device);
}

void StructureTagger::content(platform::gfx::CairoDevice& device, std::int32_t id, const std::string& tag) {
  // An end held back is settled by the chain below: the same element goes on (after an
  // underline, for instance), a paragraph of the cell that just ended its first content nests in
  // the cell, anything else closes what it does not share.
  FPendingEnd = false;
  if (FDeclared.find(id) == FDeclared.end()) {
    if (FDeclared.size() >= folion::InputLimits::defaults().maxEntries) return;
    // Undeclared content belongs to the open cell (a cell's paragraph), the open list (an item),
    // or the document.
    std::int32_t parent = 0;
    if (tag == "LI" && FGrouping != 0) {
      parent = FGrouping;
    } else if (const std::int32_t cell = innermostOpen("TD"); cell != 0 && cell != id) {
      parent = cell;
    } else if (FGrouping != 0) {
      parent = FGrouping;
    }
    FDeclared[id] = {tag, parent};
  }
  openChain(device, chainOf(id));
}

void StructureTagger::grouping(platform::gfx::CairoDevice& device, std::int32_t id, const std::string& tag) {
  applyPendingEnd(device);
  if (FGrouping != 0) closeGrouping(device);
  if (FDeclared.size() >= folion::InputLimits::defaults().maxEntries && FDeclared.count(id) == 0) return;
  const std::int32_t cell = innermostOpen("TD");
  FDeclared[id] = {tag, cell != id ? cell : 0};
  openChain(device, chainOf(id));
  if (!FOpen.empty() && FOpen.back().id == id) FGrouping = id;
}

void StructureTagger::closeGrouping(platform::gfx::CairoDevice& device) {
  applyPendingEnd(device);
  if (FGrouping == 0) return;
  while (!FOpen.empty() && FGrouping != 0) pop(device);
}

void StructureTagger::onRecord(platform::gfx::CairoDevice& device, const platform::gfx::ExportRecord& r) {
  if (FBroken) return;
  switch (r.code) {
    case 3013:
      if (!r.structure || r.kind != kDeclaration || r.id == 0) return;
      if (FDeclared.size() >= folion::InputLimits::defaults().maxEntries && FDeclared.count(r.id) == 0) return;
      FDeclared[r.id] = {tagName(r.tag), r.parent != r.id ? r.parent : 0};
      return;
    case 3014:
      if (!r.structure) return;
      if (r.kind == kLayoutArtifact || r.kind == kFrameArtifact) {
        beginArtifact(device, r.kind);
        return;
      }
      // Inside an artifact (a header frame) nothing is structure.
      if (r.kind != kContent || r.id == 0 || FArtifactDepth > 0) return;
      content(device, r.id, tagName(r.tag));
      return;
    case 3015:
      if (r.structure && (r.kind == kLayoutArtifact || r.kind == kFrameArtifact)) {
        endArtifact(device);
        return;
      }
      if ((r.structure && r.kind != kContent) || FArtifactDepth > 0) return;
      applyPendingEnd(device);
      FPendingEnd = !FOpen.empty();
      return;
    case 3018:
      if (!r.structure || r.id == 0 || FArtifactDepth > 0) return;
      grouping(device, r.id, tagName(r.tag));
      return;
    case 3019:
      if (FArtifactDepth > 0) return;
      closeGrouping(device);
      return;
    default:
      return;
  }
}

void StructureTagger::endPage(platform::gfx::CairoDevice& device) {
  FPendingEnd = false;
  FArtifactDepth = 0;
  FResume.clear();
  while (!FOpen.empty()) pop(device);
  FGrouping = 0;
}

}  // namespace folion::convello
