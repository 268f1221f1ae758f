// List tables: "\list" definitions with their levels, "\listoverride" entries, and the numbering
// styles that paragraphs with "\ls"/"\ilvl" get.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/styles/NumberStyleCollection.h"

namespace folion::wp {

using A = TVoRTFActionID;

namespace {

// "\levelnfc" values to the model's number styles; unknown formats count as decimal.
TVoNumberStyle numberStyleOfNfc(int nfc) {
  switch (nfc) {
    case 1: return TVoNumberStyle::vo_lg_i;
    case 2: return TVoNumberStyle::vo_i;
    case 3: return TVoNumberStyle::vo_lg_a;
    case 4: return TVoNumberStyle::vo_a;
    case 23: return TVoNumberStyle::vo_bullet;
    case 255: return TVoNumberStyle::vo_none;
    default: return TVoNumberStyle::vo_1;
  }
}

}  // namespace

TVoRTFNumberStyleCollection* TVoRTFReader::numberStyles() const {
  return dynamic_cast<TVoRTFNumberStyleCollection*>(FProps.NumStyles());
}

bool TVoRTFReader::listDestination(const TVoRTFTagParams& e) {
  Frame& fr = FStack.back();
  if (!numberStyles()) return false;
  switch (e.ActionID) {
    case A::DstListTable:
      fr.Dest = TVoRDS::rdsListtable;
      return true;
    case A::DstListOverrideTable:
      fr.Dest = TVoRDS::rdsListOverrideTable;
      return true;
    case A::DstList:
      if (fr.Dest != TVoRDS::rdsListtable || FLists.size() >= FOptions.Limits.maxEntries) return false;
      FLists.emplace_back();
      fr.Dest = TVoRDS::rdsList;
      return true;
    case A::DstListLevel:
      if (fr.Dest != TVoRDS::rdsList || FLists.empty() || FLists.back().LevelCount >= 9) return false;
      fr.Aux = FLists.back().LevelCount++;
      fr.Dest = TVoRDS::rdsListLevel;
      return true;
    case A::DstListOverride:
      if (fr.Dest != TVoRDS::rdsListOverrideTable || FListOverrides.size() >= FOptions.Limits.maxEntries) return false;
      FListOverrides.emplace_back(0, 0);
      fr.Dest = TVoRDS::rdsListOverride;
      return true;
    default:
      return false;
  }
}

void TVoRTFReader::listProperty(const TVoRTFTagParams& e, int v) {
  const Frame& fr = FStack.back();
  if (e.DefaultValue == 0) {  // "\listid"
    if (fr.Dest == TVoRDS::rdsList && !FLists.empty()) FLists.back().Id = v;
    else if (fr.Dest == TVoRDS::rdsListOverride && !FListOverrides.empty()) FListOverrides.back().second = v;
  } else if (e.DefaultValue == 5 && fr.Dest == TVoRDS::rdsListLevel && !FLists.empty()) {  // "\levelnfc"
    FLists.back().Nfc[static_cast<std::size_t>(std::clamp(fr.Aux, 0, 8))] = v;
  }
}

int TVoRTFReader::numberStyleFor(int ls, int ilvl) {
  TVoRTFNumberStyleCollection* ns = numberStyles();
  if (!ns) return 0;
  for (const auto& [nr, listId] : FListOverrides) {
    if (nr != ls) continue;
    for (const ListDef& l : FLists) {
      if (l.Id != listId) continue;
      const int level = std::clamp(ilvl, 0, 8);
      const int nfc = level < l.LevelCount ? l.Nfc[static_cast<std::size_t>(level)] : 0;
      // Equal styles merge inside the collection, so lists of one format share their style.
      return ns->AddNumberStyle(numberStyleOfNfc(nfc), {}, {}, {}, 0, 0, false, 0, 0);
    }
  }
  return 0;
}

}  // namespace folion::wp
