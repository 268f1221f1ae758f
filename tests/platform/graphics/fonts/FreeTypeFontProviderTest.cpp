#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/graphics/fonts/SymbolFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

namespace gfx = folion::platform::gfx;

namespace {

gfx::LogicalFont font(std::string face, std::int32_t height, std::int32_t weight = 400, bool italic = false) {
  gfx::LogicalFont f;
  f.faceName = std::move(face);
  f.height = height;
  f.weight = weight;
  f.italic = italic;
  return f;
}

class FreeTypeFontProviderTest : public testing::Test {
protected:
  static void SetUpTestSuite() { provider = std::make_unique<gfx::FreeTypeFontProvider>(); }
  static void TearDownTestSuite() { provider.reset(); }
  static std::unique_ptr<gfx::FreeTypeFontProvider> provider;
};
std::unique_ptr<gfx::FreeTypeFontProvider> FreeTypeFontProviderTest::provider;

// The font file opened on its own, to compute expected values from its tables independently of
// the code under test.
class FaceTables {
public:
  explicit FaceTables(const std::string& file) {
    EXPECT_EQ(FT_Init_FreeType(&FLib), 0);
    EXPECT_EQ(FT_New_Face(FLib, file.c_str(), 0, &FFace), 0) << file;
  }
  ~FaceTables() {
    FT_Done_Face(FFace);
    FT_Done_FreeType(FLib);
  }
  const TT_OS2& os2() const { return *static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2)); }
  const TT_HoriHeader& hhea() const { return *static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_HHEA)); }
  int unitsPerEm() const { return FFace->units_per_EM; }
  // Unhinted advance of the nominal glyph, font units.
  long advance(char32_t c) const {
    FT_Fixed a = 0;
    FT_Get_Advance(FFace, FT_Get_Char_Index(FFace, c), FT_LOAD_NO_SCALE, &a);
    return a;
  }

private:
  FT_Library FLib = nullptr;
  FT_Face FFace = nullptr;
};

}  // namespace

TEST_F(FreeTypeFontProviderTest, FaceNamesResolveToMetricCompatibleSubstitutes) {
  struct Case {
    const char* asked;
    const char* family;
  };
  const Case cases[] = {
      {"Arial", "Liberation Sans"},         {"arial ", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"Calibri", "Carlito"},               {"Cambria", "Caladea"},
      {"Liberation Serif", "Liberation Serif"}, {"DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"No Such Face 42", "DejaVu Sans"},   {"", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},            {"monospace", "DejaVu Sans Mono"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(provider->resolve(font(c.asked, -16))->familyName(), c.family);
  }
  // Arial Narrow has a twin only where the narrow Liberation family is installed.
  const std::string narrow = provider->resolve(font("Arial Narrow", -16))->familyName();
  EXPECT_TRUE(narrow == "Liberation Sans Narrow" || narrow == "Liberation Sans") << narrow;
}

TEST_F(FreeTypeFontProviderTest, WeightAndSlantPickTheirFaces) {
  struct Case {
    std::int32_t weight;
    bool italic;
    const char* file;
  };
  const Case cases[] = {
      {400, false, "LiberationSans-Regular.ttf"},
      {0, false, "LiberationSans-Regular.ttf"},
      {700, false, "LiberationSans-Bold.ttf"},
      {400, true, "LiberationSans-Italic.ttf"},
      {700, true, "LiberationSans-BoldItalic.ttf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto f = provider->resolve(font("Arial", -16, c.weight, c.italic));
    EXPECT_NE(f->fontFile(0).find(c.file), std::string::npos) << f->fontFile(0);
    EXPECT_FALSE(f->syntheticBold());
    EXPECT_FALSE(f->syntheticItalic());
    EXPECT_EQ(f->metrics().italic, c.italic);
  }
}

TEST_F(FreeTypeFontProviderTest, MetricsFollowTheOriginalPlatformsRules) {
  auto probe = provider->resolve(font("Arial", -16));
  FaceTables t(probe->fontFile(0));
  const double upem = t.unitsPerEm();
  const double winA = t.os2().usWinAscent, winD = t.os2().usWinDescent;
  // Known values of this font, so that a misread table cannot pass unnoticed.
  ASSERT_EQ(upem, 2048);
  ASSERT_EQ(winA, 1854);
  ASSERT_EQ(winD, 434);

  for (std::int32_t height : {-16, -13, -11, -2048, 16, 18, 37, 100}) {
    SCOPED_TRACE(height);
    const double scale = height < 0 ? -height / upem : height / (winA + winD);
    const double em = height < 0 ? -height : scale * upem;
    const auto& m = provider->resolve(font("Arial", height))->metrics();
    EXPECT_EQ(m.ascent, std::lround(winA * scale));
    EXPECT_EQ(m.descent, std::lround(winD * scale));
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_EQ(m.internalLeading, m.height - std::lround(em));
    const double gap = t.hhea().Ascender - t.hhea().Descender + t.hhea().Line_Gap - winA - winD;
    EXPECT_EQ(m.externalLeading, std::max(0L, std::lround(gap * scale)));
    EXPECT_EQ(m.aveCharWidth, std::lround(t.os2().xAvgCharWidth * scale));
    EXPECT_EQ(m.maxCharWidth, std::lround(t.hhea().advance_Width_Max * scale));
    if (height > 0) {
      EXPECT_NEAR(m.height, height, 1);
    }
  }
  // At an em of 2048 units the metrics are the table values themselves.
  const auto& big = provider->resolve(font("Arial", -2048))->metrics();
  EXPECT_EQ(big.ascent, 1854);
  EXPECT_EQ(big.descent, 434);
  EXPECT_EQ(big.internalLeading, 1854 + 434 - 2048);
  EXPECT_EQ(big.externalLeading, 67);
  EXPECT_EQ(big.weight, 400);
  EXPECT_FALSE(big.symbolFont);
  // Height 0 is the default size.
  EXPECT_DOUBLE_EQ(provider->resolve(font("Arial", 0))->emSize(), gfx::kDefaultEmHeight);
}

TEST_F(FreeTypeFontProviderTest, PartialExtentsAreRoundedSumsOfUnhintedAdvances) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "Calibri"}) {
    SCOPED_TRACE(face);
    auto f = provider->resolve(font(face, -13));
    FaceTables t(f->fontFile(0));
    const std::u16string text = u"The quick brown fox jumps over the lazy dog, 1234567890 times. ÄÖÜ äöü ß €";
    std::vector<std::int32_t> ext;
    f->partialExtents(text, ext);
    ASSERT_EQ(ext.size(), text.size());
    double x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      x += t.advance(text[i]) * 13.0 / t.unitsPerEm();
      ASSERT_EQ(ext[i], std::lround(x)) << "at " << i;
    }
    // The sum of the widths is the extent; a long run does not drift.
    EXPECT_EQ(f->textExtent(text).cx, ext.back());
    EXPECT_EQ(f->textExtent(text).cy, f->metrics().height);
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < ext.size(); ++i) sum += ext[i] - (i ? ext[i - 1] : 0);
    EXPECT_EQ(sum, ext.back());
  }
}

TEST_F(FreeTypeFontProviderTest, SurrogatePairsControlsAndMissingCharacters) {
  auto f = provider->resolve(font("Arial", -20));
  std::vector<std::int32_t> ext;
  // U+1D400 (mathematical bold A, a pair) exists in DejaVu Sans only; the tab measures 0.
  f->partialExtents(u"a\U0001D400\tb", ext);
  ASSERT_EQ(ext.size(), 5u);
  EXPECT_GT(ext[1], ext[0]);
  EXPECT_EQ(ext[2], ext[1]);  // the low half adds nothing
  EXPECT_EQ(ext[3], ext[2]);  // tab
  EXPECT_GT(ext[4], ext[3]);
  // The missing character is drawn from a fallback face, exposed for painting.
  const auto run = f->glyphRun(u"a\u2230");
  ASSERT_EQ(run.glyphs.size(), 2u);
  EXPECT_EQ(run.glyphs[0].face, 0);
  EXPECT_NE(run.glyphs[1].glyph, 0u);
  ASSERT_GE(f->faceCount(), 2u);
  EXPECT_NE(f->ftFace(run.glyphs[1].face), nullptr);
  EXPECT_EQ(f->ftFace(99), nullptr);
  EXPECT_NE(f->ftFaceMutex(0), nullptr);
  // Marks of direction and other invisible characters measure 0, also where the face lacks them.
  f->partialExtents(u"a\u200E\u200F\uFEFF\u2066b", ext);
  EXPECT_EQ(ext[4], ext[0]);
  // A lone surrogate is measured as one character, not as garbage.
  f->partialExtents(u"\xDC00" u"a", ext);
  EXPECT_GT(ext[0], 0);
  f->partialExtents(u"", ext);
  EXPECT_TRUE(ext.empty());
}

TEST_F(FreeTypeFontProviderTest, KerningOnlyWhenAskedFor) {
  auto f = provider->resolve(font("Arial", -100));
  const std::u16string text = u"AVAVAVAV To Ty";
  std::vector<std::int32_t> plain, kerned;
  f->partialExtents(text, plain);
  f->partialExtents(text, kerned, true);
  EXPECT_LT(kerned.back(), plain.back());
  EXPECT_EQ(f->textExtent(text, true).cx, kerned.back());
  // Shaping without kerning measures exactly what the nominal path measures.
  const auto p = f->characterPlacement(text, gfx::PlacementFlags::none);
  EXPECT_EQ(p.width, plain.back());
  const auto run = f->glyphRun(text, false);
  EXPECT_NEAR(run.width, plain.back(), 0.5);
}

TEST_F(FreeTypeFontProviderTest, HebrewAndLatinInVisualOrder) {
  auto f = provider->resolve(font("Arial", -20));
  const std::u16string text = u"abc \u05E9\u05DC\u05D5\u05DD def";  // "abc שלום def"
  const auto p = f->characterPlacement(text, gfx::PlacementFlags::reorder);
  using V = std::vector<std::int32_t>;
  EXPECT_EQ(p.order, (V{0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11}));
  // Every glyph comes from the font itself, in visual order: the last letter of the word first.
  ASSERT_EQ(p.run.glyphs.size(), text.size());
  EXPECT_EQ(p.run.glyphs[4].cluster, 7u);
  for (const auto& g : p.run.glyphs) EXPECT_NE(g.glyph, 0u);
  // Carets: the left edges, rising left to right in visual order.
  std::vector<std::int32_t> visual(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) visual[static_cast<std::size_t>(p.order[i])] = p.caretPositions[i];
  for (std::size_t v = 1; v < visual.size(); ++v) EXPECT_EQ(visual[v], visual[v - 1] + p.advances[v - 1]);
  EXPECT_EQ(p.width, f->textExtent(text).cx);

  const auto r = f->characterPlacement(text, gfx::PlacementFlags::reorder | gfx::PlacementFlags::rtlReading);
  EXPECT_EQ(r.order, (V{9, 10, 11, 8, 7, 6, 5, 4, 3, 0, 1, 2}));
}

TEST_F(FreeTypeFontProviderTest, AScriptTheFaceLacksIsShapedInAFaceThatHasIt) {
  // Liberation Sans has no Arabic: the word is shaped as a whole in a fallback face, so its
  // letters take their joining forms instead of the isolated ones.
  auto f = provider->resolve(font("Arial", -20));
  const std::u16string word = u"\u0633\u0644\u0627\u0645";  // salam
  const auto p = f->characterPlacement(word, gfx::PlacementFlags::reorder | gfx::PlacementFlags::rtlReading);
  ASSERT_FALSE(p.run.glyphs.empty());
  const auto isolated = f->glyphRun(word);
  bool joined = false;
  for (const auto& g : p.run.glyphs) {
    EXPECT_NE(g.face, 0);
    EXPECT_NE(g.glyph, 0u);
    if (g.cluster == 0) joined = g.glyph != isolated.glyphs[0].glyph;
  }
  EXPECT_TRUE(joined);
  // Right to left: the first letter is drawn rightmost.
  EXPECT_EQ(p.order[0], static_cast<std::int32_t>(word.size()) - 1);
  EXPECT_EQ(p.caretPositions[0] + p.advances[static_cast<std::size_t>(p.order[0])], p.width);
}

TEST_F(FreeTypeFontProviderTest, MalformedAndMixedTextKeepsThePlacementConsistent) {
  // Whatever the text, placement must stay a permutation whose advances add up to the width;
  // each string here once broke one of the cluster or surrogate paths.
  std::u16string longText;
  while (longText.size() < 10000) longText += u"word \u05D0\u05D1 \u0627\u0644 \U0001F600 ";
  const std::u16string cases[] = {
      u"\xD800",                        // lone high surrogate
      u"\xDC00" u"abc",                 // lone low surrogate first
      u"abc\xD83D",                     // pair cut at the end
      u"\u0301\u0301a",                // marks without a base
      u"\u05D0\U0001F600\u05D1",      // pair between right-to-left letters
      u"\u0644\u0627\u0301\t\u0645", // lam-alef, a mark and a tab in Arabic
      u"\u200D\u200C\uFEFF",          // joiners only
      u"a\u0000b\r\n",                // controls
      longText,
  };
  auto f = provider->resolve(font("Calibri", -15));
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(text.size());
    for (std::uint32_t flags : {gfx::PlacementFlags::reorder, gfx::PlacementFlags::reorder | gfx::PlacementFlags::rtlReading,
                                gfx::PlacementFlags::kerning}) {
      const auto p = f->characterPlacement(text, flags);
      ASSERT_EQ(p.order.size(), text.size());
      std::vector<bool> used(text.size(), false);
      for (std::int32_t v : p.order) {
        ASSERT_TRUE(v >= 0 && static_cast<std::size_t>(v) < text.size());
        EXPECT_FALSE(used[static_cast<std::size_t>(v)]);
        used[static_cast<std::size_t>(v)] = true;
      }
      std::int64_t sum = 0;
      for (std::int32_t a : p.advances) {
        EXPECT_GE(a, 0);
        sum += a;
      }
      EXPECT_EQ(sum, p.width);
    }
    std::vector<std::int32_t> ext;
    f->partialExtents(text, ext);
    ASSERT_EQ(ext.size(), text.size());
    EXPECT_TRUE(std::is_sorted(ext.begin(), ext.end()));
    EXPECT_EQ(f->textExtent(text).cx, ext.back());
  }
}

TEST_F(FreeTypeFontProviderTest, MissingSymbolFontsMapTheirCodes) {
  for (const char* face : {"Wingdings", "Symbol", "Wingdings 2"}) {
    SCOPED_TRACE(face);
    auto f = provider->resolve(font(face, -20));
    EXPECT_TRUE(f->isSymbolMapped());
    EXPECT_TRUE(f->metrics().symbolFont);
  }
  auto wd = provider->resolve(font("Wingdings", -20));
  // Bullet, check mark, empty box, checked box, soft line break: each drawn with a real glyph.
  const std::u16string codes = u"\u006C\u00FC\u006F\u00FE\u00C3\uF06C";
  const auto run = wd->glyphRun(codes);
  ASSERT_EQ(run.glyphs.size(), codes.size());
  for (const auto& g : run.glyphs) {
    EXPECT_NE(g.glyph, 0u) << "cluster " << g.cluster;
    EXPECT_GT(g.advance, 0);
  }
  // The code at U+F06C is the same bullet as 0x6C.
  EXPECT_EQ(run.glyphs[0].glyph, run.glyphs[5].glyph);
  auto alpha = provider->resolve(font("Symbol", -20))->glyphRun(u"a");
  auto greek = provider->resolve(font("DejaVu Sans", -20))->glyphRun(u"\u03B1");
  EXPECT_EQ(alpha.glyphs[0].glyph, greek.glyphs[0].glyph);
}

TEST_F(FreeTypeFontProviderTest, WidthStretchesAdvancesNotHeights) {
  auto natural = provider->resolve(font("Arial", -40));
  auto f = font("Arial", -40);
  f.width = natural->metrics().aveCharWidth * 2;
  auto wide = provider->resolve(f);
  EXPECT_NEAR(wide->horizontalScale(), 2.0, 0.05);
  EXPECT_EQ(wide->metrics().aveCharWidth, f.width);
  EXPECT_EQ(wide->metrics().height, natural->metrics().height);
  const std::u16string text = u"Stretched text";
  EXPECT_NEAR(wide->textExtent(text).cx, natural->textExtent(text).cx * wide->horizontalScale(), 1.0);
  EXPECT_NEAR(wide->glyphRun(text).width, wide->textExtent(text).cx, 0.5);
}

TEST_F(FreeTypeFontProviderTest, SharedProviderIsOneInstance) {
  EXPECT_EQ(gfx::FreeTypeFontProvider::shared(), gfx::FreeTypeFontProvider::shared());
  EXPECT_EQ(gfx::FreeTypeFontProvider::shared()->resolve(font("Arial", -12))->familyName(), "Liberation Sans");
}

TEST_F(FreeTypeFontProviderTest, ExposesTheFaceItMeasuresWith) {
  auto f = provider->resolve(font("Times New Roman", -24, 700));
  ASSERT_EQ(f->faceCount(), 1u);
  FT_Face face = f->ftFace(0);
  ASSERT_NE(face, nullptr);
  EXPECT_STREQ(face->family_name, "Liberation Serif");
  EXPECT_EQ(f->fontFileIndex(0), 0);
  EXPECT_DOUBLE_EQ(f->emSize(), 24.0);
  // Glyph indices are those of the face: the device draws them with the same advances.
  const auto run = f->glyphRun(u"Hi");
  EXPECT_EQ(run.glyphs[0].glyph, FT_Get_Char_Index(face, 'H'));
  EXPECT_EQ(provider->resolve(font("Times New Roman", -24, 700)), f);
}

TEST_F(FreeTypeFontProviderTest, MeasuresTheSameFromManyThreads) {
  const std::u16string text = u"Measured from several threads at once: שלום, Ελληνικά, ✔ \U0001D400.";
  const char* faces[] = {"Arial", "Times New Roman", "Calibri", "Wingdings", "Courier New", "Cambria"};
  std::vector<std::vector<std::int32_t>> expected;
  gfx::FreeTypeFontProvider reference;
  for (int i = 0; i < 6; ++i) {
    std::vector<std::int32_t> ext;
    reference.resolve(font(faces[i], -10 - i))->partialExtents(text, ext);
    expected.push_back(ext);
  }
  gfx::FreeTypeFontProvider shared;
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      std::vector<std::int32_t> ext;
      for (int round = 0; round < 30; ++round) {
        const int i = (round + t) % 6;
        auto f = shared.resolve(font(faces[i], -10 - i));
        f->partialExtents(text, ext);
        if (ext != expected[static_cast<std::size_t>(i)]) ++mismatches[static_cast<std::size_t>(t)];
        f->characterPlacement(text, gfx::PlacementFlags::reorder);
        if (round == 15 && t == 0) shared.clearCaches();
      }
    });
  for (auto& th : threads) th.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}
