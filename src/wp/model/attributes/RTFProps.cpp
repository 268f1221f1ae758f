/*
 * Keeps the tables that documents sharing one set of properties index into: fonts, a colour
 * palette, interned strings and the attribute cache. It also tracks the attached documents and the
 * device that layout measures on. The font table fills freed slots before growing. The palette
 * keeps a used flag per entry and grows in fixed steps, and entry 0 stands for black or the
 * standard text colour. Assign and ClearAttributeCache throw while an attached document holds
 * text. Both Init and Assign take a new process-wide state ID from an atomic counter.
 */
#include "wp/model/attributes/RTFProps.h"

#include "wp/model/attributes/ColorText.h"
#include "wp/model/attributes/TextStyle.h"
#include "platform/core/Assert.h"
#include "platform/graphics/device/BoundsDevice.h"
#include "platform/graphics/fonts/FontMetricsProvider.h"
#include "platform/text/CaseMapping.h"

#include <algorithm>
#include <atomic>

namespace folion::wp {
namespace {

// Process-wide counter; each constructor, Init and Assign take the next value, so two props
// objects, or one before and after a reset, never share a StateID within one run.
std::atomic<std::uint32_t> gStateID{0};

// Only spaces and tabs are stripped; an all-blank view becomes empty.
std::u16string_view trimmed(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
  return s;
}

bool startsWithIgnoreCase(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && platform::equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

constexpr std::array<std::uint32_t, 16> kPresetColors = {
    0x000000, 0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0xFF00FF, 0x800080, 0x000080,
    0x00FF00, 0xFFFF00, 0x808000, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};

// Maps a font name through the preselected list; false when the list refuses it.
bool mapPreselected(const std::vector<std::u16string>& list, std::u16string_view name, std::u16string& out) {
  std::u16string_view rest = name;
  while (true) {
    std::size_t comma = rest.find(u',');
    std::u16string_view candidate = trimmed(rest.substr(0, comma));
    for (const std::u16string& entry : list) {
      std::size_t eq = entry.find(u'=');
      if (eq == std::u16string::npos) {
        if (platform::equalsIgnoreCase(trimmed(entry), candidate)) {
          out = std::u16string(trimmed(entry));
          return true;
        }
      } else if (platform::equalsIgnoreCase(trimmed(std::u16string_view(entry).substr(0, eq)), candidate)) {
        out = std::u16string(trimmed(std::u16string_view(entry).substr(eq + 1)));
        return true;
      }
    }
    if (comma == std::u16string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  if (list.size() == 1) {
    std::u16string_view entry = list.front();
    std::size_t eq = entry.find(u'=');
    out = std::u16string(trimmed(eq == std::u16string_view::npos ? entry : entry.substr(eq + 1)));
    return true;
  }
  return false;
}

}  // namespace

// Entry 0 of the string table is the empty string, so AStringToNumber can hand out 0 for "no text"
// and real strings start at 1.
TVoRTFProps::TVoRTFProps() : FStateID(++gStateID) {
  resetPalette();
  FAllStrings.emplace_back();
}

TVoRTFProps::~TVoRTFProps() = default;

// The vectors hold FNumPaletteEntries + 1 items because indices run from 0 to FNumPaletteEntries
// inclusive. Only the preset entries start out used; the rest are free for FindMatchingColor to
// fill.
void TVoRTFProps::resetPalette() {
  FNumPaletteEntries = voInitialPaletteEntries;
  FPaletteEntries.assign(static_cast<std::size_t>(FNumPaletteEntries) + 1, voUndefinedColor);
  FPaletteEntriesUsed.assign(static_cast<std::size_t>(FNumPaletteEntries) + 1, false);
  for (std::size_t i = 0; i < kPresetColors.size(); ++i) {
    FPaletteEntries[i] = kPresetColors[i];
    FPaletteEntriesUsed[i] = true;
  }
}

// Cache indices stored in a document's text would point at other attribute sets once the cache is
// rebuilt; this guard throws with `what` prefixed. Documents without text are ignored.
void TVoRTFProps::checkNoTextAttached(const char* what) const {
  for (const IVoRTFDocument* doc : FAttachedRTFDataCollections)
    if (doc && doc->HasText())
      throw EAssertionFailed(std::string(what) +
                             ": documents with text still use the attribute cache of these properties");
}

void TVoRTFProps::Init(std::u16string_view DefFont, bool AlwaysFormatWithScreenRes) {
  // Init takes a new state ID first. When FLocked is set, ClearFonts leaves the table alone and
  // AddFontName may just return the index of the existing default font.
  FStateID = ++gStateID;
  ClearFonts();
  AddFontName(DefFont.empty() ? std::u16string_view(u"Arial") : DefFont);
  resetPalette();
  BlackColorIndex = 15;
  // Default outlines are created only when a numbering style collection has been linked.
  if (FNumStyles) FNumStyles->CreateDefaultOutlines();
  FVoFAlwaysFormatWithScreenRes = AlwaysFormatWithScreenRes;
  // Run last, after the screen-resolution flag is stored, because the dpi caches depend on it.
  UpdateReferenceResolution();
}

// Created lazily. FScreenFonts keeps a reference to the provider for as long as the device exists.
platform::gfx::Device& TVoRTFProps::ScreenDC() {
  if (!FScreenDC) {
    platform::gfx::DeviceOptions options;
    options.kind = platform::gfx::DeviceKind::screen;
    options.dpiX = options.dpiY = voScreenPixelsPerInch;
    // The device observes its provider: keep that one alive with it.
    FScreenFonts = FFontCache.Provider();
    FScreenDC = std::make_unique<platform::gfx::BoundsDevice>(options, FScreenFonts.get());
  }
  return *FScreenDC;
}

// The device is destroyed before its provider reference is dropped, because it observes that
// provider. The next ScreenDC() builds a new device on the new provider.
void TVoRTFProps::SetFontProvider(std::shared_ptr<platform::gfx::FontMetricsProvider> provider) {
  FFontCache.SetProvider(std::move(provider));
  FScreenDC.reset();
  FScreenFonts.reset();
}

platform::gfx::Device& TVoRTFProps::RefCanvas() {
  if (SpecialRefCanvas && !FVoFAlwaysFormatWithScreenRes) return *SpecialRefCanvas;
  return ScreenDC();
}

void TVoRTFProps::UpdateReferenceResolution() {
  int x = voScreenPixelsPerInch, y = voScreenPixelsPerInch;
  if (SpecialRefCanvas && !FVoFAlwaysFormatWithScreenRes && SpecialRefCanvas->dpiX() > 0 &&
      SpecialRefCanvas->dpiY() > 0) {
    x = SpecialRefCanvas->dpiX();
    y = SpecialRefCanvas->dpiY();
  }
  FXPixelsPerInchCache = x;
  FYPixelsPerInchCache = y;
}

// The self-check comes before the text guard, so assigning to itself never throws. The attribute
// and font caches are emptied rather than copied. The new state ID lets a holder of an earlier
// StateID() see that the tables were replaced.
void TVoRTFProps::Assign(const TVoRTFProps& Source) {
  if (&Source == this) return;
  checkNoTextAttached("Assign");
  FFonts = Source.FFonts;
  FNumPaletteEntries = Source.FNumPaletteEntries;
  FPaletteEntries = Source.FPaletteEntries;
  FPaletteEntriesUsed = Source.FPaletteEntriesUsed;
  FStandardTextColor = Source.FStandardTextColor;
  BlackColorIndex = Source.BlackColorIndex;
  FAllStrings = Source.FAllStrings;
  FStringIndex = Source.FStringIndex;
  // The style collections copy themselves through their own Assign (they hang off these props).
  FAttributes.Clear();
  FFontCache.Clear();
  FStateID = ++gStateID;
}

void TVoRTFProps::ClearAttributeCache() {
  checkNoTextAttached("ClearAttributeCache");
  FAttributes.Clear();
}

// ---------------------------------------------------------------- fonts

int TVoRTFProps::AddFontName(std::u16string_view CurrentFontName, bool* WasAdded) {
  // Returns -1 (and *WasAdded false) for a name that trims to empty or that the preselected list
  // refuses.
  if (WasAdded) *WasAdded = false;
  std::u16string name(trimmed(CurrentFontName));
  if (!FPreselectedFonts.empty()) {
    std::u16string mapped;
    if (!mapPreselected(FPreselectedFonts, name, mapped)) return -1;
    name = std::move(mapped);
  }
  if (name.empty()) return -1;  // an empty name marks a free slot; it is no font
  // Lookup ignores case and skips free slots, so "arial" finds an existing "Arial" without adding
  // it.
  for (std::size_t i = 0; i < FFonts.size(); ++i)
    if (!FFonts[i].Name.empty() && platform::equalsIgnoreCase(FFonts[i].Name, name)) return static_cast<int>(i);
  int index = -1;
  // The hook may supply an index itself; that index is returned as is and WasAdded stays false.
  if (FBeforeAddFont) {
    FBeforeAddFont(*this, name, index);
    if (index >= 0) return index;
  }
  // A freed slot (empty name) is reused before the table grows, so indices already handed out keep
  // naming the same fonts.
  auto freeSlot = std::find_if(FFonts.begin(), FFonts.end(), [](const TVoRTFFont& f) { return f.Name.empty(); });
  TVoRTFFont font;
  font.Name = name;
  if (freeSlot != FFonts.end()) {
    *freeSlot = font;
    index = static_cast<int>(freeSlot - FFonts.begin());
  } else {
    FFonts.push_back(font);
    index = static_cast<int>(FFonts.size()) - 1;
  }
  if (WasAdded) *WasAdded = true;
  // The hook gets the index by reference, and whatever it leaves there is what the caller
  // receives.
  if (FAfterAddFont) FAfterAddFont(*this, name, index);
  return index;
}

std::u16string TVoRTFProps::GetFontName(int FontNr) const {
  if (FontNr < 0 || FontNr >= static_cast<int>(FFonts.size())) return {};
  const std::u16string& name = FFonts[static_cast<std::size_t>(FontNr)].Name;
  // Only these two exact, case-sensitive spellings are replaced.
  if (name == u"System" || name == u"ArialMT") return u"Arial";
  return name;
}

void TVoRTFProps::ClearFonts() {
  if (FLocked) return;
  FFonts.clear();
}

TVoRTFFont* TVoRTFProps::Font(int FontNr) {
  if (FontNr < 0 || FontNr >= static_cast<int>(FFonts.size())) return nullptr;
  return &FFonts[static_cast<std::size_t>(FontNr)];
}

bool TVoRTFProps::GetFontIsSymbol(int FontNr) {
  TVoRTFFont* font = Font(FontNr);
  if (!font) return false;
  // The name test runs once; its result is stored in the font. A value set by SetFontIsSymbol is
  // kept and never recomputed.
  if (font->IsSymbol == TThreeState::tsIgnore) {
    std::u16string_view n = font->Name;
    bool symbol = platform::equalsIgnoreCase(n, u"Symbol") || startsWithIgnoreCase(n, u"Wingdings") ||
                  platform::equalsIgnoreCase(n, u"Webdings") || startsWithIgnoreCase(n, u"Textil-Symbole");
    font->IsSymbol = symbol ? TThreeState::tsTRUE : TThreeState::tsFALSE;
  }
  return font->IsSymbol == TThreeState::tsTRUE;
}

void TVoRTFProps::SetFontIsSymbol(int FontNr, bool IsSymbol) {
  if (TVoRTFFont* font = Font(FontNr)) font->IsSymbol = IsSymbol ? TThreeState::tsTRUE : TThreeState::tsFALSE;
}

// ---------------------------------------------------------------- colours

bool TVoRTFProps::FindMatchingColor(std::uint32_t C, bool AddColors, int& nr) {
  // Black and the standard text colour always resolve to entry 0, which is marked used.
  if (C == 0 || C == FStandardTextColor) {
    nr = 0;
    FPaletteEntriesUsed[0] = true;
    return true;
  }
  // Only used entries from 1 on can match, so a free slot that happens to hold C is not reused by
  // mistake.
  for (int i = 1; i <= FNumPaletteEntries; ++i) {
    if (FPaletteEntriesUsed[static_cast<std::size_t>(i)] && FPaletteEntries[static_cast<std::size_t>(i)] == C) {
      nr = i;
      return true;
    }
  }
  if (!AddColors) {
    nr = -1;
    return false;
  }
  for (int i = 1; i <= FNumPaletteEntries; ++i) {
    if (!FPaletteEntriesUsed[static_cast<std::size_t>(i)]) {
      FPaletteEntriesUsed[static_cast<std::size_t>(i)] = true;
      FPaletteEntries[static_cast<std::size_t>(i)] = C;
      nr = i;
      return true;
    }
  }
  // With no free slot the palette grows by voPaletteGrowth. Example: with 255 entries all used, nr
  // becomes 256, FNumPaletteEntries becomes 355 and both vectors hold 356 items.
  nr = FNumPaletteEntries + 1;
  FNumPaletteEntries += voPaletteGrowth;
  FPaletteEntries.resize(static_cast<std::size_t>(FNumPaletteEntries) + 1, voUndefinedColor);
  FPaletteEntriesUsed.resize(static_cast<std::size_t>(FNumPaletteEntries) + 1, false);
  FPaletteEntriesUsed[static_cast<std::size_t>(nr)] = true;
  FPaletteEntries[static_cast<std::size_t>(nr)] = C;
  return true;
}

int TVoRTFProps::AddColor(std::uint32_t Color) {
  int nr = 0;
  FindMatchingColor(Color, true, nr);
  return nr;
}

// Each part is masked to one byte and packed as 0x00BBGGRR. Example: (0x12, 0x34, 0x56) becomes
// 0x563412.
int TVoRTFProps::AddColor(int r, int G, int B) {
  return AddColor(static_cast<std::uint32_t>(r & 0xFF) | static_cast<std::uint32_t>(G & 0xFF) << 8 |
                  static_cast<std::uint32_t>(B & 0xFF) << 16);
}

// The top byte is cleared before lookup, so values differing only there map to one entry.
int TVoRTFProps::AddBGRColor(std::uint32_t Color) { return AddColor(Color & 0xFFFFFF); }

int TVoRTFProps::AddColorString(std::string_view ColorName) {
  std::uint32_t c = ColorTextToColor(ColorName);
  if (c == voUndefinedColor) return -1;
  return AddColor(c);
}

std::uint32_t TVoRTFProps::GetColorTable(int Index) const {
  if (Index < 0 || Index > FNumPaletteEntries) return voUndefinedColor;
  std::uint32_t c = FPaletteEntries[static_cast<std::size_t>(Index)];
  // In all-black mode every entry except black and white reads as black, while the stored palette
  // stays unchanged.
  if (FAllColorsAreBlack && c != 0 && c != 0xFFFFFF) return 0;
  return c;
}

void TVoRTFProps::SetColorTable(int Index, std::uint32_t col) {
  if (Index < 0 || Index > FNumPaletteEntries) return;
  FPaletteEntries[static_cast<std::size_t>(Index)] = col;
  FPaletteEntriesUsed[static_cast<std::size_t>(Index)] = true;
}

int TVoRTFProps::GetColorTableCount() const {
  for (int i = FNumPaletteEntries - 1; i >= 0; --i)
    if (FPaletteEntriesUsed[static_cast<std::size_t>(i)]) return i + 1;
  return 0;
}

bool TVoRTFProps::PaletteEntryUsed(int Index) const {
  return Index >= 0 && Index <= FNumPaletteEntries && FPaletteEntriesUsed[static_cast<std::size_t>(Index)];
}

std::string TVoRTFProps::GetColorName(int ColorIndex) const { return ColorToColorText(GetColorTable(ColorIndex)); }

TVoRTFProps::TParColor TVoRTFProps::AParColor(
    const TVoTextStyle& par, std::uint32_t ParColorOverride,
    const std::function<const TVoTextStyle*(const TVoTextStyle&)>& parentOf) const {
  TParColor r;
  // Shading type 2 with a non-zero percentage is handled as type 0.
  int shading = par.AGetDefInherited(voat::ShadingType, 0);
  int percent = 0;
  bool hasPercent = par.AGetInherited(voat::ShadingValue, percent);
  if (shading == 2 && hasPercent && percent != 0) shading = 0;

  // Colours come from the paragraph, its style chain, or the nearest ancestor defining either.
  int fg = 0, bg = 0;
  bool hasFg = false, hasBg = false;
  const TVoTextStyle* src = &par;
  // Walks at most 256 ancestors through `parentOf` until some level defines a foreground or
  // background colour.
  for (int depth = 0; src && depth < 256; ++depth) {
    hasFg = src->AGetInheritedSave(voat::FGColor, fg, TVoTextStyle::voMaxStyleDepth);
    hasBg = src->AGetInheritedSave(voat::BGColor, bg, TVoTextStyle::voMaxStyleDepth);
    if (hasFg || hasBg || !parentOf) break;
    src = parentOf(*src);
  }
  // A background equal to the foreground adds nothing, so it is treated as absent.
  if (hasFg && hasBg && fg == bg) hasBg = false;
  bool hasOverride = ParColorOverride != voUndefinedColor;
  // Without colours or with shading type 2, the result is transparent (alpha 0) unless an override
  // colour is given.
  if ((shading == 2 || (!hasFg && !hasBg)) && !hasOverride) {
    r.ShadingType = shading;
    r.Alpha = 0;
    return r;
  }
  r.Alpha = 255;
  r.Color = hasFg ? GetColorTable(fg) : 0xFFFFFF;
  r.BGColor = hasBg ? GetColorTable(bg) : 0xFFFFFF;
  // A percentage turns the fill into the background colour with partial alpha. Example: 50 gives
  // 255*50/100 = 127, and 150 would give 382, clamped to 255.
  if (hasPercent && (r.Color == 0xFFFFFF || (shading == 0 && percent == 0))) {
    r.Color = r.BGColor;
    // A percentage above 100 (possible from attribute strings) must not overflow the alpha byte.
    r.Alpha = std::clamp(255 * percent / 100, 0, 255);
  }
  r.ShadingType = shading;
  // An override colour wins outright: it is opaque and has no shading.
  if (hasOverride) {
    r.Color = ParColorOverride;
    r.ShadingType = 0;
    r.Alpha = 255;
  }
  return r;
}

// ---------------------------------------------------------------- strings

int TVoRTFProps::AStringToNumber(std::u16string_view Parameter) {
  // Empty text always maps to 0 and is never stored. Equal strings share one number, found through
  // the hash index.
  if (Parameter.empty()) return 0;
  std::u16string key(Parameter);
  auto it = FStringIndex.find(key);
  if (it != FStringIndex.end()) return it->second;
  int index = static_cast<int>(FAllStrings.size());
  FAllStrings.push_back(key);
  FStringIndex.emplace(std::move(key), index);
  return index;
}

std::u16string TVoRTFProps::ANumberToString(int Number) const {
  // 0 and out-of-range numbers both give empty text.
  if (Number <= 0 || Number >= static_cast<int>(FAllStrings.size())) return {};
  return FAllStrings[static_cast<std::size_t>(Number)];
}

// ---------------------------------------------------------------- documents

std::uint32_t TVoRTFProps::AttachRTFData(IVoRTFDocument& doc) {
  // The list of attached documents is kept without duplicates, and a document stays on it even
  // when no slot bit is free.
  if (std::find(FAttachedRTFDataCollections.begin(), FAttachedRTFDataCollections.end(), &doc) ==
      FAttachedRTFDataCollections.end())
    FAttachedRTFDataCollections.push_back(&doc);
  // A document already holding a slot gets the same bit back. Example: slot 3 gives 1u << 3 = 8.
  for (int i = 0; i < voMaxAttachedDocuments; ++i)
    if (FRTFDataCollections[static_cast<std::size_t>(i)] == &doc) return 1u << i;
  for (int i = 0; i < voMaxAttachedDocuments; ++i) {
    if (!FRTFDataCollections[static_cast<std::size_t>(i)]) {
      FRTFDataCollections[static_cast<std::size_t>(i)] = &doc;
      return 1u << i;
    }
  }
  return 0;
}

// Clears the document's slot, its list entry and the undo recording link to it, so no pointer to
// it remains here.
void TVoRTFProps::DetachRTFData(IVoRTFDocument& doc) {
  for (auto& slot : FRTFDataCollections)
    if (slot == &doc) slot = nullptr;
  std::erase(FAttachedRTFDataCollections, &doc);
  if (UNDO_RTF_DATA == &doc) UNDO_RTF_DATA = nullptr;
}

IVoRTFDocument* TVoRTFProps::AttachedRTFData(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FAttachedRTFDataCollections.size())) return nullptr;
  return FAttachedRTFDataCollections[static_cast<std::size_t>(Index)];
}

void TVoRTFProps::ReformatAll() {
  for (IVoRTFDocument* doc : FAttachedRTFDataCollections) doc->ReformatAll();
}

void TVoRTFProps::BroadcastToEngines(int id, std::intptr_t param) {
  for (IVoRTFDocument* doc : FAttachedRTFDataCollections) doc->BroadcastToEngines(id, param);
}

}  // namespace folion::wp
