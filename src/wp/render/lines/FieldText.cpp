/*
 * Works out the text a field object shows and the font that a SYMBOL field or a form checkbox
 * imposes on it. VoFieldText upper-cases the object's name and dispatches on it. Page fields come
 * from the context's page index, offset and count. UNICODEC and SYMBOL parse a number into one
 * UTF-16 character. VoApplyFieldFont and symbolChar both read the instruction through
 * symbolInstruction, so the font switch and the character come from the same text.
 */
#include "wp/render/lines/FieldText.h"

#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"
#include "platform/graphics/fonts/SymbolFonts.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"

#include <cstdlib>
#include <ctime>

namespace folion::wp {

namespace {

std::u16string number(std::int64_t n) {
  return platform::utf8ToUtf16(std::to_string(n));
}

// strftime returns 0 when the result does not fit the 64-byte buffer, so an overlong format gives
// empty text rather than a cut-off one.
std::u16string now(const char* format) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  const std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return platform::utf8ToUtf16(std::string_view(buf, n));
}

// "UNICODEC" parameters: a decimal number or one with "x"/"U+"/"0x" in front.
std::u16string unicodeChar(std::u16string_view params) {
  std::string s = platform::utf16ToUtf8(params);
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  int base = 10;
  // rfind(prefix, 0) == 0 is a starts-with test, so "U+263A" becomes "263A" read in base 16.
  if (s.rfind("U+", 0) == 0 || s.rfind("u+", 0) == 0 || s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) {
    s.erase(0, 2);
    base = 16;
  } else if (!s.empty() && (s[0] == 'x' || s[0] == 'X')) {
    s.erase(0, 1);
    base = 16;
  }
  char* end = nullptr;
  const unsigned long v = std::strtoul(s.c_str(), &end, base);
  // Empty text when no digit was read, for 0, above the last Unicode code point, or for a lone
  // surrogate value.
  if (end == s.c_str() || v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return {};
  if (v < 0x10000) return std::u16string(1, static_cast<char16_t>(v));
  // A supplementary code point becomes a surrogate pair: 0x1F600 gives u = 0xF600, a high unit of
  // 0xD800 + 0x3D = 0xD83D and a low unit of 0xDC00 + 0x200 = 0xDE00.
  const unsigned long u = v - 0x10000;
  return {static_cast<char16_t>(0xD800 + (u >> 10)), static_cast<char16_t>(0xDC00 + (u & 0x3FF))};
}

// The instruction of a SYMBOL field: its source (the whole instruction) or its parameters.
std::string symbolInstruction(const TVoTextObjEx& obj) {
  std::string s = platform::utf16ToUtf8(obj.RawSource().empty() ? obj.Params() : obj.RawSource());
  const std::string upper = platform::toUpperUtf8(s);
  // The keyword is matched case-insensitively and its six letters removed, so "symbol 183 \f ..."
  // leaves " 183 \f ...".
  if (upper.rfind("SYMBOL", 0) == 0) s.erase(0, 6);
  return s;
}

std::u16string symbolChar(const TVoTextObjEx& obj) {
  const std::string s = symbolInstruction(obj);
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  int base = 10;
  if (s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  }
  char* end = nullptr;
  const unsigned long v = std::strtoul(s.c_str() + i, &end, base);
  if (end == s.c_str() + i || v == 0 || v > 0xFFFF || (v >= 0xD800 && v <= 0xDFFF)) return {};
  return std::u16string(1, static_cast<char16_t>(v));
}

}  // namespace

// Form checkboxes always switch to Wingdings in the symbol set, to match the glyph VoFieldText
// picks. SYMBOL fields switch only when a \f switch is followed by a name. FontNr becomes -1, so
// the font no longer refers to the document's font table.
void VoApplyFieldFont(const TVoTextObjEx& obj, TVoFontCacheInput& font) {
  if (obj.IsFORMCHECKBOX()) {
    font.Name = u"Wingdings";
    font.FontNr = -1;
    font.Symbol = true;
    font.Charset = platform::gfx::kSymbolCharset;
    return;
  }
  if (platform::toUpper(obj.Name()) != u"SYMBOL") return;
  const std::string s = symbolInstruction(obj);
  const std::size_t f = s.find("\\f");
  if (f == std::string::npos) return;
  std::size_t i = s.find_first_not_of(' ', f + 2);
  if (i == std::string::npos) return;
  std::string name;
  // A quoted name runs to the closing quote, so \f "Symbol" gives Symbol. An unquoted name stops
  // at a space or a backslash, so \f Wingdings \s 10 gives Wingdings.
  if (s[i] == '"') {
    const std::size_t close = s.find('"', i + 1);
    name = s.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
  } else {
    const std::size_t stop = s.find_first_of(" \\", i);
    name = s.substr(i, stop == std::string::npos ? std::string::npos : stop - i);
  }
  if (name.empty()) return;
  font.Name = platform::utf8ToUtf16(name);
  font.FontNr = -1;
  font.Symbol = platform::gfx::symbolFontKind(name) != platform::gfx::SymbolFontKind::none;
  font.Charset = font.Symbol ? platform::gfx::kSymbolCharset : 1;
}

// The footnote-mark test must come before the plain SYMBOL case, because a footnote's own mark is
// itself a SYMBOL object.
std::u16string VoFieldText(const TVoTextObjEx& obj, const TParagraph& par, const TVoFieldContext& ctx) {
  const std::u16string name = platform::toUpper(obj.Name());
  const std::int32_t page = ctx.PageIndex < 0 ? 0 : ctx.PageIndex;
  // The number shown is index plus `first`: index 2 shows 3 normally, and 7 with an override
  // offset of 5.
  const std::int32_t first = ctx.FOverridePageOffset != 0 ? ctx.FOverridePageOffset : 1;
  const std::int32_t count = ctx.FOverridePageCount > 0 ? ctx.FOverridePageCount : ctx.PageCount;
  if (name == u"PAGE") {
    std::int32_t nr = page + first;
    if (ctx.OnCalcPageNr) ctx.OnCalcPageNr(obj, nr);
    return number(nr);
  }
  // Empty on the last page: with count 3, index 2 gives 3 >= 3. While the count is 0, the next
  // number is always shown.
  if (name == u"NEXTPAGE") return count > 0 && page + 1 >= count ? std::u16string() : number(page + first + 1);
  if (name == u"PRIORPAGE") return page == 0 ? std::u16string() : number(page + first - 1);
  // Wide enough for most documents while the count is not known yet.
  if (name == u"NUMPAGES") return count > 0 ? number(count) : std::u16string(u"99");
  if (name == u"PARNUM") return number(par.ParNr());
  if (name == u"DATE") return now("%x");
  if (name == u"TIME") return now("%H:%M");
  if (name == u"CALC" || name == u"PAINT_CALC") return obj.Params();
  if (name == u"FORMEDITFIELD") {
    const std::u16string& p = obj.Params();
    // Only the part before the "@@HINT@@" marker is shown; without the marker, the whole parameter
    // text.
    const std::size_t hint = p.find(u"@@HINT@@");
    return hint == std::u16string::npos ? p : p.substr(0, hint);
  }
  if (name == u"UNICODEC") {
    // The RTF reader's "\endash", "\emdash" and "\bullet" carry the code point as the number
    // parameter, not as text.
    if (obj.Params().empty() && obj.IParam() > 0) return unicodeChar(platform::utf8ToUtf16(std::to_string(obj.IParam())));
    return unicodeChar(obj.Params());
  }
  // Gives the callback's text, or the decimal CParam when there is no callback or it returns empty
  // text.
  const auto footnoteNr = [&] {
    std::u16string s = ctx.OnMakeFootnoteNr ? ctx.OnMakeFootnoteNr(obj, obj.CParam()) : std::u16string();
    return s.empty() ? number(obj.CParam()) : s;
  };
  // A footnote's own number mark is a SYMBOL object whose source is "FOOTNR".
  const bool footnoteMark = name == u"FOOTNR" || (name == u"SYMBOL" && obj.RawSource() == u"FOOTNR");
  if (footnoteMark) return ctx.InFootnoteBlock ? footnoteNr() : std::u16string(u"*");
  if (name == u"SYMBOL") return symbolChar(obj);
  if (obj.ObjType() == TVoTextObjType::voobjFootnote) return footnoteNr();
  if (obj.IsFORMCHECKBOX()) {
    // Wingdings: 0xFE a ticked box, 0xA8 an empty one.
    const std::u16string p = platform::toLower(obj.Params());
    // These four spellings, in any letter case, count as checked; every other value, including
    // empty, shows the empty box.
    const bool on = p == u"true" || p == u"t" || p == u"1" || p == u"on";
    return std::u16string(1, on ? u'\u00FE' : u'\u00A8');
  }
  if (ctx.OnTextObjGetText) return ctx.OnTextObjGetText(obj);
  return obj.GetText();
}

}  // namespace folion::wp
