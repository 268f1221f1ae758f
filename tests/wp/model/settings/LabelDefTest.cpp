/*
 * Tests TVoLabelDef, a sheet of labels described by column and row counts, sheet size, margins,
 * gaps and padding, with label sizes derived from them. Setters drop invalid values and make the
 * owner reformat only while the definition is active; SetLabelWidth and SetLabelHeight go the
 * other way and derive counts and gaps from a label size. The text form is the name, "=" and the
 * record as hex digits. Reading it keeps the receiver's unit and converts lengths, and a malformed
 * record throws ELabelDefError without changing anything. Clear takes the sheet size from the
 * header's page.
 */
#include "wp/model/settings/LabelDef.h"
#include "wp/model/settings/TextHeader.h"

#include "SettingsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace folion::wp {
namespace {

class LabelDef : public ::testing::Test {
protected:
  // Links the definition to the recording owner and the header, which the reformat counts and
  // Clear rely on.
  LabelDef() { def.SetOwner(&owner, &header); }
  test::RecordingSectionOwner owner;
  TTextHeader header{&owner};
  TVoLabelDef def;
};

// The text of `d` with the record's bytes from `index` on replaced by `hex`.
std::u16string withBytes(const TVoLabelDef& d, int index, std::u16string_view hex) {
  std::u16string t = d.AsText();
  // Each record byte takes two hex digits after the "=", so byte index 4 starts 8 characters past
  // it.
  const std::size_t at = t.find(u'=') + 1 + 2 * static_cast<std::size_t>(index);
  t.replace(at, hex.size(), hex);
  return t;
}

TEST_F(LabelDef, DefaultsAndLabelSize) {
  EXPECT_EQ(def.Name(), u"2x6 - Din A4");
  EXPECT_EQ(def.ColumnCount(), 3);
  EXPECT_EQ(def.RowCount(), 6);
  EXPECT_FALSE(def.UnitIsInch());
  EXPECT_NEAR(def.LabelWidth(), 20.0 / 3, 1e-5);
  EXPECT_NEAR(def.LabelHeight(), 26.7 / 6, 1e-5);
  def.SetHorizontal(1.0f);
  // A 1 cm gap between each pair of the 3 columns takes 2 cm, leaving 18 cm for the labels.
  EXPECT_NEAR(def.LabelWidth(), 18.0 / 3, 1e-5);
}

TEST_F(LabelDef, SettingLabelWidthDerivesColumnsAndGap) {
  struct Case {
    double width;
    int columns;
    double gap;
  };
  // Columns are the number of whole labels that fit in 20 cm, and the leftover is spread over
  // columns - 1 gaps; e.g. 7.0 gives 2 columns and a gap of (20 - 14) / 1 = 6.
  const Case cases[] = {
      {7.0, 2, 6.0},    // 20 cm available
      {6.0, 3, 1.0},
      {15.0, 1, 0.0},   // one column: no gap
      {25.0, 3, 0.0},   // does not fit: unchanged
      {0.0, 3, 0.0},
      {-2.0, 3, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // A fresh default definition per case, so earlier widths do not carry over.
    TVoLabelDef d;
    d.SetLabelWidth(c.width);
    EXPECT_EQ(d.ColumnCount(), c.columns);
    EXPECT_NEAR(d.Horizontal(), c.gap, 1e-5);
  }
  // 13 cm fits twice into 26.7 cm, and the leftover 0.7 becomes the one gap between the two rows.
  def.SetLabelHeight(13.0);
  EXPECT_EQ(def.RowCount(), 2);
  EXPECT_NEAR(def.Vertical(), 0.7, 1e-5);
}

TEST_F(LabelDef, MoreThan255ColumnsIsAnErrorAndChangesNothing) {
  // 20 / 0.05 would mean 400 columns.
  EXPECT_THROW(def.SetLabelWidth(0.05), ELabelDefError);
  EXPECT_EQ(def.ColumnCount(), 3);
  EXPECT_EQ(def.Horizontal(), 0.0f);
}

TEST_F(LabelDef, SettersTakeOnlyValidValuesAndReformatWhenActive) {
  def.SetColumnCount(0);
  def.SetRowCount(256);
  def.SetLeft(-1.0f);
  def.SetTop(std::numeric_limits<float>::quiet_NaN());
  def.SetStartNr(-3);
  // Every rejected value left the defaults, which equal a value-initialized record.
  EXPECT_EQ(def.Rec(), TVoLabelDefRec{});
  EXPECT_EQ(def.StartNr(), 0);
  def.SetLeft(1.0f);  // inactive: no reformat
  EXPECT_TRUE(owner.reformats.empty());
  def.SetActive(true);
  def.SetColumnCount(2);
  def.SetColumnCount(2);  // unchanged: nothing
  def.SetActive(false);
  // The reformats come from activating, the first change to 2 columns and deactivating.
  EXPECT_EQ(owner.reformats.size(), 3u);
}

TEST_F(LabelDef, TextRoundTripAndUnits) {
  const std::u16string text = def.AsText();
  // 13 characters for the name and "=", then 80 hex digits, two per record byte.
  ASSERT_EQ(text.size(), 13u + 80u);
  EXPECT_EQ(text.substr(0, 29), u"2x6 - Din A4=030600000000003f");  // 0.5 little-endian

  def.SetColumnCount(4);
  def.SetPadding(0.25f);
  def.SetName(u"Adressen");
  TVoLabelDef copy;
  // Assign copies the record and the name.
  copy.Assign(def);
  EXPECT_EQ(copy.Rec(), def.Rec());
  EXPECT_EQ(copy.Name(), u"Adressen");

  TVoLabelDef inch;
  inch.SetUnitIsInch(true);
  inch.SetAsText(def.AsText());  // centimetres into inches: counts taken, lengths converted
  EXPECT_TRUE(inch.UnitIsInch());
  EXPECT_EQ(inch.ColumnCount(), 4);
  EXPECT_NEAR(inch.SheetWidth(), 21.0 / 2.54, 1e-5);
  EXPECT_NEAR(inch.Padding(), 0.25 / 2.54, 1e-6);

  std::u16string upper = def.AsText();  // upper-case digits are read as well
  // Subtracting 32 maps "a" to "f" onto "A" to "F" and leaves every other character.
  for (char16_t& c : upper) c = (c >= u'a' && c <= u'f') ? char16_t(c - 32) : c;
  TVoLabelDef fromUpper;
  fromUpper.SetAsText(upper);
  EXPECT_EQ(fromUpper.Rec(), def.Rec());

  TVoLabelDef cm;
  // Reading the inch text into a centimetre definition converts back, so the unit travels with the
  // text.
  cm.SetAsText(inch.AsText());
  EXPECT_NEAR(cm.SheetWidth(), 21.0, 1e-4);
  EXPECT_FALSE(cm.UnitIsInch());
}

TEST_F(LabelDef, MalformedTextsChangeNothing) {
  const TVoLabelDefRec before = def.Rec();
  // Without "=" not even the name is taken.
  def.SetAsText(u"no equals sign");
  EXPECT_EQ(def.Name(), u"2x6 - Din A4");
  def.SetAsText(u"Short=0306");  // not a record: only the name
  EXPECT_EQ(def.Name(), u"Short");
  EXPECT_EQ(def.Rec(), before);

  const std::u16string bad[] = {
      withBytes(def, 0, u"00"),        // no columns
      withBytes(def, 1, u"00"),        // no rows
      withBytes(def, 4, u"0000c07f"),  // Left NaN
      withBytes(def, 8, u"0000807f"),  // Right infinite
      withBytes(def, 7, u"bf"),        // Left −0.5
      withBytes(def, 0, u"zz"),        // not hex
      withBytes(def, 0, u"\u00e40"),   // not ASCII
  };
  for (const std::u16string& t : bad) {
    SCOPED_TRACE(testing::Message() << t.size());
    // Each one throws and leaves the record from before.
    EXPECT_THROW(def.SetAsText(t), ELabelDefError);
    EXPECT_EQ(def.Rec(), before);
    EXPECT_EQ(def.Name(), u"Short");
  }
}

TEST_F(LabelDef, RandomRecordsNeverLeaveAnUnusableDefinition) {
  std::uint32_t seed = 12345;
  // A fixed-seed linear congruential generator, so every run checks the same 2000 records.
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  const char16_t* digits = u"0123456789abcdef";
  for (int round = 0; round < 2000; ++round) {
    std::u16string t = u"x=";
    // Each digit comes from the upper half of the generated value.
    for (int i = 0; i < 80; ++i) t += digits[(next() >> 16) % 16];
    try {
      def.SetAsText(t);
    } catch (const ELabelDefError&) {
    }
    // Whether the record was accepted or rejected, the definition must stay valid with finite
    // label sizes.
    ASSERT_TRUE(def.Rec().IsValid());
    ASSERT_TRUE(std::isfinite(def.LabelWidth()));
    ASSERT_TRUE(std::isfinite(def.LabelHeight()));
  }
}

TEST_F(LabelDef, ClearTakesTheSheetFromThePage) {
  header.SetPageSize(vo_DinA4);
  def.SetHorizontal(0.3f);
  def.SetStartNr(5);
  def.Clear();
  EXPECT_EQ(def.StartNr(), 0);
  EXPECT_EQ(def.ColumnCount(), 1);
  EXPECT_EQ(def.RowCount(), 1);
  EXPECT_EQ(def.Left(), 0.0f);
  EXPECT_EQ(def.Padding(), 0.0f);
  EXPECT_EQ(def.Horizontal(), 0.3f);  // gaps keep their values
  // The A4 width of 11906 twips at 1440 per inch is 11906 × 2.54 / 1440 ≈ 21.0 cm.
  EXPECT_NEAR(def.SheetWidth(), 11906 * 2.54 / 1440, 1e-4);
  def.SetUnitIsInch(true);
  def.Clear();
  // In inches the A4 height is 16838 / 1440 ≈ 11.69.
  EXPECT_NEAR(def.SheetHeight(), 16838 / 1440.0, 1e-4);
}

}  // namespace
}  // namespace folion::wp
