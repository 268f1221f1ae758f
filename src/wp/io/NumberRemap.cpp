/*
 * Folds an import's numbering styles into those that already existed. Old and new styles are told
 * apart only by index: positions below existingCount are old, the rest came from the import.
 * remapImportedNumbering first replaces new single-level styles, then collects old and new group
 * numbers, then folds or renumbers each new group. levelsOf and sameLevels compare whole groups
 * level by level. Each FNumberMap entry is pointed at the surviving style before the style it
 * named is deleted.
 */
#include "wp/io/NumberRemap.h"

#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/NumberingStyle.h"

#include <algorithm>
#include <array>
#include <set>

namespace folion::wp {

namespace {

using Levels = std::array<TVoRTFNumberingStyle*, 10>;  // index 1–9

// Slot n holds the group's style of level n in indices [from, to); slot 0 stays empty and levels
// outside 1..9 are ignored. A later style of the same level overwrites an earlier one.
Levels levelsOf(TVoRTFNumberStyleCollection& styles, int group, int from, int to) {
  Levels levels{};
  for (int i = from; i < to; ++i) {
    TVoRTFNumberingStyle* e = styles.NumItems(i);
    if (e && e->FGroup == group && e->FLevelInGroup >= 1 && e->FLevelInGroup <= 9) levels[e->FLevelInGroup] = e;
  }
  return levels;
}

bool sameLevels(const Levels& a, const Levels& b) {
  bool any = false;
  for (int l = 1; l <= 9; ++l) {
    // A level empty on both sides is skipped. Otherwise both must hold a style with equal text
    // styles; for example, levels {1,2} against {1,2,3} fail at level 3.
    if (!a[l] && !b[l]) continue;
    if (!a[l] || !b[l] || !a[l]->TextStyle().AIsEqual(b[l]->TextStyle())) return false;
    any = true;
  }
  // Two groups with no levels at all compare unequal, so an empty group is never folded.
  return any;
}

}  // namespace

void remapImportedNumbering(TVoRTFNumberStyleCollection& styles, int existingCount,
                            std::vector<TVoCustomIONumMap>& map, bool AddOutlineLevels) {
  // A count of -5 becomes 0, which makes every style new; a count above Count() makes none new.
  existingCount = std::clamp(existingCount, 0, styles.Count());
  auto isNew = [&](const TVoRTFNumberingStyle* e) { return e && styles.IndexOf(e) >= existingCount; };

  // Single-level styles equal to one that existed: the old one serves.
  for (TVoCustomIONumMap& m : map) {
    // Only styles with FGroup 0 are handled here; grouped styles wait for the group pass below.
    if (!isNew(m.ele) || m.ele->FGroup != 0) continue;
    auto* old = static_cast<TVoRTFNumberingStyle*>(styles.FindEqual(*m.ele, existingCount - 1));
    if (!old) continue;
    TVoRTFNumberingStyle* replaced = m.ele;
    // Every entry that names the replaced style is redirected, not just `m`, so no entry keeps a
    // pointer to the deleted style.
    for (TVoCustomIONumMap& other : map)
      if (other.ele == replaced) {
        other.NewNr = old->FStyleID;
        other.ele = old;
      }
    // The deleted style sat at or after existingCount, so the old styles keep their indices and
    // existingCount stays valid.
    styles.DeleteItem(replaced);
  }

  // New groups are shifted by the highest old group number. For example, with old groups 1 and 2,
  // new groups 1 and 3 become 3 and 5 unless they are folded.
  int highestOld = 0;
  std::set<int> oldGroups, newGroups;
  for (int i = 0; i < styles.Count(); ++i) {
    const TVoRTFNumberingStyle* e = styles.NumItems(i);
    if (!e || e->FGroup <= 0) continue;
    if (i < existingCount) {
      highestOld = std::max(highestOld, e->FGroup);
      oldGroups.insert(e->FGroup);
    } else {
      newGroups.insert(e->FGroup);
    }
  }

  // Groups are renumbered from a snapshot so that a raised number never meets a later group.
  std::vector<std::pair<int, std::vector<TVoRTFNumberingStyle*>>> members;
  for (int g : newGroups) {
    std::vector<TVoRTFNumberingStyle*> list;
    for (int i = existingCount; i < styles.Count(); ++i)
      if (TVoRTFNumberingStyle* e = styles.NumItems(i); e && e->FGroup == g) list.push_back(e);
    members.emplace_back(g, std::move(list));
  }
  for (auto& [g, list] : members) {
    Levels fresh{};
    for (TVoRTFNumberingStyle* e : list)
      if (e->FLevelInGroup >= 1 && e->FLevelInGroup <= 9) fresh[e->FLevelInGroup] = e;
    bool folded = false;
    // With AddOutlineLevels no group is folded, so every new group is kept and shifted.
    if (!AddOutlineLevels) {
      for (int h : oldGroups) {
        // Old groups are tried in ascending number, and the first one equal level by level takes
        // the new group.
        const Levels existing = levelsOf(styles, h, 0, existingCount);
        if (!sameLevels(fresh, existing)) continue;
        for (int l = 1; l <= 9; ++l) {
          if (!fresh[l]) continue;
          for (TVoCustomIONumMap& m : map)
            if (m.ele == fresh[l]) {
              m.NewNr = existing[l]->FStyleID;
              m.ele = existing[l];
            }
          styles.DeleteItem(fresh[l]);
        }
        folded = true;
        break;
      }
    }
    // Only groups left unfolded are shifted; the members were listed before any group was
    // renumbered.
    if (!folded)
      for (TVoRTFNumberingStyle* e : list) e->FGroup = g + highestOld;
  }
}

}  // namespace folion::wp
