/*
 * Checks remapImportedNumbering, which merges the numbering styles added after a given count into
 * the styles already in the collection. A style read from a file is recorded in map, from its file
 * id to its id in the collection. When an equal single style or an equal whole group already
 * exists, the imported one is deleted and its map entry points at the old id. Imported groups that
 * stay are renumbered past the highest group already present.
 */
#include "wp/io/NumberRemap.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/NumberingStyle.h"

#include <gtest/gtest.h>

namespace folion::wp::test {
namespace {

class NumberRemap : public ::testing::Test {
protected:
  NumberRemap() : numbers(props) { props.Init(); }

  TVoRTFNumberingStyle* style(int id, int group, int level, int indent) {
    TVoRTFNumberingStyle* e = numbers.Add(id);
    e->FGroup = group;
    e->FLevelInGroup = level;
    e->SetIndent(indent);
    return e;
  }
  // A style read from a file: recorded in the map under its id in the file.
  void imported(int fileId, int id, int group, int level, int indent) {
    map.push_back({fileId, id, style(id, group, level, indent)});
  }
  bool has(int id) const { return numbers.GetStyle(id) != nullptr; }
  // Ids with no map entry are answered unchanged.
  int idOf(int fileId) const {
    for (const auto& m : map)
      if (m.OldNr == fileId) return m.NewNr;
    return fileId;
  }

  TVoRTFProps props;
  TVoRTFNumberStyleCollection numbers;
  std::vector<TVoCustomIONumMap> map;
};

TEST_F(NumberRemap, EqualSingleStyleIsReplacedByTheOldOne) {
  style(1, 0, 0, 360);
  // Only styles from index before onward count as imported.
  const int before = numbers.Count();
  imported(7, 50, 0, 0, 360);  // equal to style 1
  imported(8, 51, 0, 0, 720);  // new
  remapImportedNumbering(numbers, before, map, false);
  EXPECT_EQ(idOf(7), 1);
  EXPECT_FALSE(has(50));
  EXPECT_EQ(idOf(8), 51);
  EXPECT_TRUE(has(51));
  EXPECT_EQ(idOf(99), 99);  // unknown ids stay
}

TEST_F(NumberRemap, OutlineGroups) {
  // Existing group 2 has levels 1 and 2 with indents 360 and 720; group 5 is the highest group
  // number present.
  style(1, 2, 1, 360);
  style(2, 2, 2, 720);
  style(3, 5, 1, 100);
  const int before = numbers.Count();
  imported(10, 60, 1, 1, 360);  // group 1 equals group 2 level by level
  imported(11, 61, 1, 2, 720);
  imported(12, 62, 3, 1, 999);  // group 3 is new: 3 + 5
  imported(13, 63, 8, 1, 998);  // group 8 is new: 8 + 5, never meeting the raised group 3
  remapImportedNumbering(numbers, before, map, false);
  EXPECT_EQ(idOf(10), 1);
  EXPECT_EQ(idOf(11), 2);
  EXPECT_FALSE(has(60));
  EXPECT_EQ(numbers.GetStyle(62)->FGroup, 8);
  EXPECT_EQ(numbers.GetStyle(63)->FGroup, 13);
}

TEST_F(NumberRemap, AddOutlineLevelsKeepsEveryNewGroup) {
  style(1, 2, 1, 360);
  const int before = numbers.Count();
  imported(10, 60, 1, 1, 360);
  // With addOutlineLevels set, nothing is merged: the equal group is kept and raised by the
  // highest existing group, so 1 + 2 = 3.
  remapImportedNumbering(numbers, before, map, true);
  EXPECT_EQ(idOf(10), 60);
  EXPECT_EQ(numbers.GetStyle(60)->FGroup, 3);
}

}  // namespace
}  // namespace folion::wp::test
