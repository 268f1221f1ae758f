#pragma once
// The properties object that one or more documents share: font table, colour palette, string
// table, attribute cache and the links to the style collections. Codes of font, colour and
// string kind hold indices into these tables.

#include "wp/model/attributes/AttrCache.h"
#include "wp/model/attributes/AttrTypes.h"
#include "wp/model/attributes/FontCache.h"
#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/attributes/ReaderSeams.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

class TVoTextStyle;

struct TVoRTFFont {
  TThreeState IsSymbol = TThreeState::tsIgnore;  // tsIgnore = not yet decided
  std::u16string Name;                           // empty = free slot
  int Family = 0;
  std::array<std::uint8_t, 11> Charsets{};
  int CharSetCount = 0;
  int UseCount = 0;
};

class TVoRTFProps {
public:
  static constexpr int voMaxAttachedDocuments = 31;
  static constexpr int voInitialPaletteEntries = 255;
  static constexpr int voPaletteGrowth = 100;

  TVoRTFProps();
  TVoRTFProps(const TVoRTFProps&) = delete;
  TVoRTFProps& operator=(const TVoRTFProps&) = delete;
  ~TVoRTFProps();

  // Fresh tables: default font (else "Arial"), the 16 preset colours, default outlines.
  void Init(std::u16string_view DefFont = u"", bool AlwaysFormatWithScreenRes = false);
  // Copies fonts, palette, numbering and paragraph styles' tables and strings, then clears the
  // attribute cache. Refused (EAssertionFailed) while an attached document holds text: its
  // stored cache indices would silently name other sets.
  void Assign(const TVoRTFProps& Source);
  // Clears the attribute cache; refused like Assign while attached documents hold text.
  void ClearAttributeCache();
  std::uint32_t StateID() const noexcept { return FStateID; }

  // --- fonts ---
  // Index of the font (added when new); −1 when the preselected font list refuses it.
  int AddFontName(std::u16string_view CurrentFontName, bool* WasAdded = nullptr);
  std::u16string GetFontName(int FontNr) const;  // "" out of range; "System"/"ArialMT" → "Arial"
  int GetFontMaxAnz() const noexcept { return static_cast<int>(FFonts.size()); }
  void ClearFonts();
  bool GetFontIsSymbol(int FontNr);
  void SetFontIsSymbol(int FontNr, bool IsSymbol);
  TVoRTFFont* Font(int FontNr);
  std::vector<std::u16string>& PreselectedFonts() noexcept { return FPreselectedFonts; }
  bool FLocked = false;  // the font list may not be cleared
  std::function<void(TVoRTFProps&, std::u16string_view, int&)> FBeforeAddFont;
  std::function<void(TVoRTFProps&, std::u16string_view, int&)> FAfterAddFont;

  // --- colours ---
  // Index of colour C (0x00BBGGRR); black and the standard text colour give 0.
  bool FindMatchingColor(std::uint32_t C, bool AddColors, int& nr);
  int AddColor(std::uint32_t Color);
  int AddColor(int r, int G, int B);
  int AddBGRColor(std::uint32_t Color);
  // Parses a colour text first; the undefined colour is not added and gives −1.
  int AddColorString(std::string_view ColorName);
  std::uint32_t GetColor(int ColorIndex) const { return GetColorTable(ColorIndex); }
  std::uint32_t GetColorTable(int Index) const;  // voUndefinedColor out of range
  void SetColorTable(int Index, std::uint32_t col);
  int GetColorTableCount() const;
  std::string GetColorName(int ColorIndex) const;  // colour text of the entry
  int NumPaletteEntries() const noexcept { return FNumPaletteEntries; }
  bool PaletteEntryUsed(int Index) const;
  std::uint32_t FStandardTextColor = 0;
  int BlackColorIndex = 15;
  // Set while printing with the option that makes every colour black.
  bool FAllColorsAreBlack = false;

  // Paragraph colour for the painter: fill colour with alpha and the background colour.
  struct TParColor {
    std::uint32_t Color = 0xFFFFFF;
    std::uint32_t BGColor = 0xFFFFFF;
    int ShadingType = 0;
    int Alpha = 0;
  };
  // `parentOf` yields the ancestor to search when neither the paragraph nor its style defines a
  // colour (nullptr to stop; the paragraph layer stops at text boxes and report groups).
  TParColor AParColor(const TVoTextStyle& par, std::uint32_t ParColorOverride,
                      const std::function<const TVoTextStyle*(const TVoTextStyle&)>& parentOf = {}) const;

  // --- strings ---
  int AStringToNumber(std::u16string_view Parameter);
  std::u16string ANumberToString(int Number) const;
  int StringCount() const noexcept { return static_cast<int>(FAllStrings.size()); }

  // --- attribute cache ---
  TVoAttrCache& Attributes() noexcept { return FAttributes; }
  const TVoAttrCache& Attributes() const noexcept { return FAttributes; }

  // --- collections (seams; not owned) ---
  void SetParStyles(IVoParStyles* styles) noexcept { FParStyles = styles; }
  IVoParStyles* ParStyles() const noexcept { return FParStyles; }
  void SetNumStyles(IVoNumberStyles* styles) noexcept { FNumStyles = styles; }
  IVoNumberStyles* NumStyles() const noexcept { return FNumStyles; }
  int NewOutlineGroup() noexcept { return ++FNumStyleGroup; }
  // Group numbers start again at 1 (the numbering styles were cleared).
  void ResetOutlineGroups() noexcept { FNumStyleGroup = 0; }
  std::string FCurrentVoCSS;   // style-sheet text applied by voParSetVoCSS
  std::string FStylesheetCSS;

  // --- attached documents ---
  // Bit 1 << slot, or 0 when all 31 slots are taken (the document is still attached).
  std::uint32_t AttachRTFData(IVoRTFDocument& doc);
  void DetachRTFData(IVoRTFDocument& doc);
  int AttachedRTFDataCount() const noexcept { return static_cast<int>(FAttachedRTFDataCollections.size()); }
  IVoRTFDocument* AttachedRTFData(int Index) const;
  void ReformatAll();
  void BroadcastToEngines(int id, std::intptr_t param = 0);
  // The document whose undo buffer records attribute changes; nullptr = no recording.
  IVoRTFDocument* UNDO_RTF_DATA = nullptr;

  // --- reference device for measuring ---
  // Layout measures at this resolution (format pixels per inch).
  int FXPixelsPerInchCache = 96;
  int FYPixelsPerInchCache = 96;
  // Measure on the printer (SpecialRefCanvas) rather than the screen.
  bool FFormatToPrinter = false;
  // Always measure at the screen's resolution, whatever device is set.
  bool FVoFAlwaysFormatWithScreenRes = false;
  // A device the host sets to measure on (a printer); observed, never owned.
  platform::gfx::Device* SpecialRefCanvas = nullptr;
  // The screen device: draws nothing, measures with the font cache's provider at
  // voScreenPixelsPerInch. Made on first use.
  static constexpr int voScreenPixelsPerInch = 96;
  platform::gfx::Device& ScreenDC();
  // The device layout measures on: SpecialRefCanvas when set and not overruled by
  // FVoFAlwaysFormatWithScreenRes, else the screen device.
  platform::gfx::Device& RefCanvas();
  // Takes the reference device's resolution into the two caches (a device of 0 dpi counts as
  // the screen's).
  void UpdateReferenceResolution();
  // Platform fonts for measuring and painting (FFontCache); shared by threads, bounded.
  TVoFontCache& FontCache() noexcept { return FFontCache; }
  // Measures with another provider (tests use fixed metrics); the screen device is made anew.
  void SetFontProvider(std::shared_ptr<platform::gfx::FontMetricsProvider> provider);
  // The reader/writer environment these props were made in (observed; none by default).
  IVoEnvironment* FEnvironment = nullptr;
  bool FRoundTabs = false;
  int FRoundTabsDivForInch = 0;
  int FRoundTabsDivForCm = 0;
  bool NoAttrUse = false;

private:
  std::vector<TVoRTFFont> FFonts;
  std::vector<std::u16string> FPreselectedFonts;
  int FNumPaletteEntries = voInitialPaletteEntries;
  std::vector<std::uint32_t> FPaletteEntries;  // FNumPaletteEntries + 1
  std::vector<bool> FPaletteEntriesUsed;
  std::vector<std::u16string> FAllStrings;     // entry 0 is "" (= no text)
  std::unordered_map<std::u16string, int> FStringIndex;
  TVoAttrCache FAttributes;
  IVoParStyles* FParStyles = nullptr;
  IVoNumberStyles* FNumStyles = nullptr;
  int FNumStyleGroup = 0;
  std::array<IVoRTFDocument*, voMaxAttachedDocuments> FRTFDataCollections{};
  std::vector<IVoRTFDocument*> FAttachedRTFDataCollections;
  std::uint32_t FStateID = 0;
  TVoFontCache FFontCache;
  std::shared_ptr<platform::gfx::FontMetricsProvider> FScreenFonts;
  std::unique_ptr<platform::gfx::Device> FScreenDC;

  void resetPalette();
  void checkNoTextAttached(const char* what) const;
};

}  // namespace folion::wp
