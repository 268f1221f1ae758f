/*
 * Reads one markup tag from a text reader into a record of its kind, its name and two parallel
 * lists of attribute names and values, then answers typed queries about those attributes. Read
 * looks at the character after "<" and branches to CDATA, a comment, a fragment marker, a doctype
 * or a named tag. For a named tag, each attribute value goes through the virtual ReadValue. All
 * name-based accessors go through ParamIndex, which returns the first match regardless of case.
 * normalizeParamValue decodes entities and percent escapes into UTF-8 or code page 1252 bytes.
 */
#include "wp/io/CustomHTMLTag.h"

#include "platform/io/TextCodecs.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"
#include "wp/io/CustomTextReader.h"
#include "wp/io/HTMLEntities.h"
#include "wp/io/IOErrors.h"
#include "wp/model/textobjects/TextObj.h"

#include <atomic>
#include <cstdlib>

namespace folion::wp {

namespace {

// Atomic so that one thread can set the flag while another reads a tag without a data race; it
// only affects the trimming of CDATA text.
std::atomic<bool> gKeepWhiteSpace{false};

// Only A–Z are lowered, and every non-ASCII unit becomes '?', so the result can be compared safely
// with ASCII keywords, e.g. u"StartFragment" gives "startfragment".
std::string lowerAscii(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c - 'A' + 'a');
    out.push_back(c < 128 ? static_cast<char>(c) : '?');
  }
  return out;
}

// Digits are not name characters; ':' counts only when prefixes are expected, so "w:val" is one
// name only with the reader's prefix flag set.
bool isAttrNameChar(int c, bool prefix) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '.' || (prefix && c == ':');
}

// Covers every control character and the space; the end-of-data value -1 is not blank, so skip
// loops stop there.
bool isBlank(int c) { return c >= 0 && c <= 32; }

// Reads until `end` (consumed) or the end of the data; the text before it.
std::u16string readTo(TVoCustomTextReader& src, std::u16string_view end) {
  // If `end` never appears, everything up to the end of the data is returned.
  std::u16string text;
  for (;;) {
    const int c = src.ReadChar();
    if (c < 0) return text;
    text.push_back(static_cast<char16_t>(c));
    // The suffix is tested after each character, so with end "-->" the input "a-->" returns "a"
    // and leaves the reader just after ">".
    if (text.size() >= end.size() && std::u16string_view(text).substr(text.size() - end.size()) == end) {
      text.resize(text.size() - end.size());
      return text;
    }
  }
}

}  // namespace

// The setting is process-wide and applies to every tag read afterwards.
void TVoCustomHTMLTag::SetKeepWhiteSpace(bool on) noexcept { gKeepWhiteSpace = on; }
bool TVoCustomHTMLTag::KeepWhiteSpace() noexcept { return gKeepWhiteSpace; }

// Never returns null; a tag that cannot be read shows up as voXMLUndefined with an empty name.
std::unique_ptr<TVoCustomHTMLTag> TVoCustomHTMLTag::ReadCreate(TVoCustomTextReader& Source) {
  auto tag = std::make_unique<TVoCustomHTMLTag>();
  tag->Read(Source);
  return tag;
}

void TVoCustomHTMLTag::Read(TVoCustomTextReader& Source) {
  // Copies the reader's prefix setting before parsing, so attribute names follow it; clearing
  // everything lets one record be read again.
  fXMLExpectPrefix = Source.fXMLExpectPrefix;
  FName.clear();
  FNameLowercase.clear();
  FParamNames.clear();
  FValues.clear();
  FTyp = TVoCustomHTMLTagTyp::voXMLUndefined;

  int c = Source.ReadChar();
  if (c == '!') {
    const int c2 = Source.ReadChar();
    if (c2 == '[') {
      // LooksAhead with 5 inspects the next six characters regardless of case; on a match they are
      // consumed just below.
      if (Source.LooksAhead("CDATA[", 5)) {
        for (int i = 0; i < 6; ++i) (void)Source.ReadChar();
        std::u16string text = readTo(Source, u"]]>");
        // Trims trailing characters with codes up to 32, e.g. "x \r\n" becomes "x".
        if (!KeepWhiteSpace())
          while (!text.empty() && text.back() <= 32) text.pop_back();
        FTyp = TVoCustomHTMLTagTyp::voXMLCDATA;
        FValues.push_back(std::move(text));
        return;
      }
      // A "<![" that is not CDATA is read up to ">" as a comment, e.g. "<![if !IE]>" stores "if
      // !IE]".
      FTyp = TVoCustomHTMLTagTyp::voXMLComment;
      FValues.push_back(readTo(Source, u">"));
      return;
    }
    if (c2 == '-') {
      const int c3 = Source.ReadChar();
      if (c3 == '-') {
        const std::u16string text = readTo(Source, u"-->");
        const std::string lower = lowerAscii(text);
        // The whole comment must match exactly, so "<!-- StartFragment -->" with spaces is an
        // ordinary comment.
        if (lower == "startfragment") {
          FTyp = TVoCustomHTMLTagTyp::voXMLStartFragment;
        } else if (lower == "endfragment") {
          FTyp = TVoCustomHTMLTagTyp::voXMLEndFragment;
        } else {
          FTyp = TVoCustomHTMLTagTyp::voXMLComment;
          // Splits the text into pieces of 999 characters: a 2500-character comment gives 999, 999
          // and 502; an empty comment stores no value.
          for (std::size_t at = 0; at < text.size(); at += voMaxCommentPiece)
            FValues.push_back(text.substr(at, voMaxCommentPiece));
        }
        return;
      }
      // Puts back the "-" and the character after it, so name reading starts at the "-"; at the
      // end of data only the "-" was read.
      Source.UnreadChars(c3 < 0 ? 1 : 2);
    } else if ((c2 == 'D' || c2 == 'd')) {
      const int c3 = Source.ReadChar();
      if (c3 == 'O' || c3 == 'o') {
        FTyp = TVoCustomHTMLTagTyp::voXMLDocType;
        // The two characters already consumed are put back into the text, so "<!DOCTYPE html>"
        // stores "DOCTYPE html".
        std::u16string text{static_cast<char16_t>(c2), static_cast<char16_t>(c3)};
        text += readTo(Source, u">");
        FValues.push_back(std::move(text));
        return;
      }
      Source.UnreadChars(c3 < 0 ? 1 : 2);
    } else if (c2 >= 0) {
      Source.UnreadChars(1);
    }
    // Anything else after "!" (the native signature "<!Quillet_Format .../>") is read as a tag
    // whose name follows the "!".
    FTyp = TVoCustomHTMLTagTyp::voXMLOpeningTag;
  } else if (c == '/') {
    FTyp = TVoCustomHTMLTagTyp::voXMLClosingTag;
  } else if (c == '?') {
    FTyp = TVoCustomHTMLTagTyp::voXMLParams;
  } else {
    // The first character belongs to the name, so it is put back.
    if (c >= 0) Source.UnreadChars(1);
    FTyp = TVoCustomHTMLTagTyp::voXMLOpeningTag;
  }

  // The name.
  std::u16string name;
  for (;;) {
    c = Source.ReadChar();
    // The terminator is consumed; ">" and "/" are then handled below, while a blank leads on to
    // the attributes.
    if (c < 33 || c == '!' || c == '/' || c == '>' || c == '\\') break;
    name.push_back(static_cast<char16_t>(c));
    // At the 51st character the whole name is put back and the tag becomes undefined with an empty
    // name; a leading "/", "?" or "!" stays consumed.
    if (name.size() > voMaxTagName) {
      Source.UnreadChars(name.size());
      FTyp = TVoCustomHTMLTagTyp::voXMLUndefined;
      return;
    }
  }
  SetName(name);
  if (c < 0) return;
  if (c == '>') return;
  // "<br/>" becomes a closed tag; a "/" not followed by ">" still marks the tag closed, and
  // attribute reading goes on.
  if (c == '/') {
    const int n = Source.ReadChar();
    FTyp = TVoCustomHTMLTagTyp::voXMLClosedTag;
    if (n == '>') return;
    if (n >= 0) Source.UnreadChars(1);
  }

  // The attributes.
  for (;;) {
    c = Source.ReadChar();
    while (isBlank(c)) c = Source.ReadChar();
    if (c < 0 || c == '>') return;
    // "/>" or "?>" ends the tag; "?>" keeps the params kind, and a lone "/" or "?" is skipped.
    if (c == '/' || c == '?') {
      const int n = Source.ReadChar();
      if (n == '>') {
        if (c == '/') FTyp = TVoCustomHTMLTagTyp::voXMLClosedTag;
        return;
      }
      if (n >= 0) Source.UnreadChars(1);
      continue;
    }
    if (!isAttrNameChar(c, fXMLExpectPrefix)) continue;  // stray character: skipped
    std::string attr;
    while (isAttrNameChar(c, fXMLExpectPrefix)) {
      // Names are lowered and cut to 50 characters, but the rest of a longer name is still
      // consumed.
      if (attr.size() < voMaxTagName) attr.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
      c = Source.ReadChar();
    }
    while (isBlank(c)) c = Source.ReadChar();
    std::u16string value;
    if (c == '=') {
      value = ReadValue(Source);
    } else if (c >= 0) {
      Source.UnreadChars(1);
    }
    // Duplicate names are all kept in order; lookups by name find the first one.
    FParamNames.push_back(std::move(attr));
    FValues.push_back(std::move(value));
  }
}

std::u16string TVoCustomHTMLTag::ReadValue(TVoCustomTextReader& Source) {
  // Blanks after "=" are skipped before the value's form is chosen from its first character.
  int c = Source.ReadChar();
  while (isBlank(c)) c = Source.ReadChar();
  std::u16string value;
  std::string pending;  // bytes of one UTF-8 sequence
  // When the reader reports UTF-8 and not Unicode input, each character at or above 0x80 is a raw
  // byte and is collected into one sequence whose length comes from the lead byte: 0xC3 0xA9 (need
  // 2) yields U+00E9, while a lead of 0xE2 waits for three bytes.
  const bool utf8 = Source.FNowUTF8 && !Source.FOptUnicode;
  auto put = [&](int ch) {
    if (utf8 && ch >= 0x80) {
      pending.push_back(static_cast<char>(ch));
      std::size_t pos = 0;
      const unsigned char lead = static_cast<unsigned char>(pending[0]);
      const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (pending.size() < need) return;
      platform::appendUtf16(value, platform::decodeUtf8(pending, pos));
      pending.clear();
      return;
    }
    // An unfinished sequence is decoded before an ASCII character is appended, so the order of
    // characters is kept.
    if (!pending.empty()) {
      std::size_t pos = 0;
      platform::appendUtf16(value, platform::decodeUtf8(pending, pos));
      pending.clear();
    }
    value.push_back(static_cast<char16_t>(ch));
  };
  // Runs to the matching quote, which is consumed; the other quote kind is kept literally, there
  // are no escapes, and the end of data ends the value.
  if (c == '"' || c == '\'') {
    const int quote = c;
    for (c = Source.ReadChar(); c >= 0 && c != quote; c = Source.ReadChar()) put(c);
  } else if (c == '[' && Source.LooksAhead("[", 0)) {
    (void)Source.ReadChar();
    // A "[[...]]" value counts nested pairs and keeps the inner brackets, so "[[a[[b]]c]]" gives
    // "a[[b]]c".
    int depth = 1;
    for (c = Source.ReadChar(); c >= 0; c = Source.ReadChar()) {
      if (c == '[' && Source.LooksAhead("[", 0)) {
        (void)Source.ReadChar();
        ++depth;
        put('[');
        put('[');
        continue;
      }
      if (c == ']' && Source.LooksAhead("]", 0)) {
        (void)Source.ReadChar();
        if (--depth == 0) break;
        put(']');
        put(']');
        continue;
      }
      put(c);
    }
  } else {
    // A bare value ends at a blank (consumed), at ">" or at "/>"; ">" and "/" are put back so that
    // Read sees the end of the tag.
    while (c >= 0 && !isBlank(c) && c != '>') {
      // "/>" closes the tag even right after a bare value ("<x v=5/>").
      if (c == '/' && Source.LooksAhead(">", 0)) break;
      put(c);
      c = Source.ReadChar();
    }
    if (c == '>' || c == '/') Source.UnreadChars(1);
  }
  // A sequence still unfinished at the end of the value is decoded as it stands.
  if (!pending.empty()) {
    std::size_t pos = 0;
    platform::appendUtf16(value, platform::decodeUtf8(pending, pos));
  }
  return value;
}

// ---- attribute access ----

int TVoCustomHTMLTag::ParamIndex(std::string_view name) const {
  // A linear scan over the names, which were lowered when read or added.
  for (std::size_t i = 0; i < FParamNames.size(); ++i)
    if (platform::asciiEqualsIgnoreCase(FParamNames[i], name)) return static_cast<int>(i);
  return -1;
}

std::string TVoCustomHTMLTag::ParamName(int i) const {
  // An index out of range gives an empty string.
  return i >= 0 && i < ParamCount() ? FParamNames[static_cast<std::size_t>(i)] : std::string();
}

std::u16string TVoCustomHTMLTag::ParamStringValue(int i) const {
  return i >= 0 && i < ParamCount() ? FValues[static_cast<std::size_t>(i)] : std::u16string();
}

std::u16string TVoCustomHTMLTag::GetParam(int i) const {
  if (i < 0 || i >= ParamCount()) return {};
  // No quoting is added, e.g. "width=10".
  return platform::utf8ToUtf16(ParamName(i)) + u"=" + ParamStringValue(i);
}

std::u16string TVoCustomHTMLTag::ParamString(std::string_view name, std::u16string_view Default) const {
  const int i = ParamIndex(name);
  return i < 0 ? std::u16string(Default) : ParamStringValue(i);
}

// Skips leading spaces, takes an optional sign and then digits up to the first other character:
// "12px" gives 12, "abc" or " -" give Default, "+7" gives 7.
int TVoCustomHTMLTag::ParamValue(int i, int Default) const {
  if (i < 0 || i >= ParamCount()) return Default;
  const std::string v = platform::utf16ToUtf8(ParamStringValue(i));
  std::size_t p = 0;
  while (p < v.size() && v[p] == ' ') ++p;
  bool neg = false;
  if (p < v.size() && (v[p] == '-' || v[p] == '+')) neg = v[p++] == '-';
  if (p >= v.size() || v[p] < '0' || v[p] > '9') return Default;
  long long n = 0;
  for (; p < v.size() && v[p] >= '0' && v[p] <= '9'; ++p)
    if (n < 2147483647LL) n = n * 10 + (v[p] - '0');
  if (n > 2147483647LL) n = 2147483647LL;
  return static_cast<int>(neg ? -n : n);
}

int TVoCustomHTMLTag::ParamValue(std::string_view name, int Default) const { return ParamValue(ParamIndex(name), Default); }

// Examples: "12.5pt" gives 12.5 with unit "pt"; "-.5em" gives -0.5 with unit "em"; "1.2.3" gives
// 1.2 with unit ".3"; a leading blank gives Default, and the whole value becomes the unit. AUnit
// is cleared even when the attribute is absent.
double TVoCustomHTMLTag::ParamValueF(std::string_view name, std::u16string& AUnit, double Default) const {
  AUnit.clear();
  const int i = ParamIndex(name);
  if (i < 0) return Default;
  const std::u16string v = ParamStringValue(i);
  std::string number;
  bool dot = false;
  std::size_t p = 0;
  if (p < v.size() && v[p] == u'-') number.push_back('-'), ++p;
  for (; p < v.size(); ++p) {
    const char16_t ch = v[p];
    if (ch >= u'0' && ch <= u'9')
      number.push_back(static_cast<char>(ch));
    else if (ch == u'.' && !dot) {
      dot = true;
      number.push_back('.');
    } else
      break;
  }
  AUnit = v.substr(p);
  if (number.empty() || number == "-" || number == "." || number == "-.") return Default;
  return std::strtod(number.c_str(), nullptr);
}

bool TVoCustomHTMLTag::ParamEqual(std::string_view name, std::u16string_view value) const {
  const int i = ParamIndex(name);
  // An absent attribute is never equal; values are compared regardless of case.
  return i >= 0 && platform::equalsIgnoreCase(ParamStringValue(i), value);
}

bool TVoCustomHTMLTag::ParamEqualsTrue(std::string_view name) const {
  // With the attribute absent, this and ParamEqualsFalse are both false, so absence can be told
  // apart from either value.
  return ParamEqual(name, u"1") || ParamEqual(name, u"true");
}

bool TVoCustomHTMLTag::ParamEqualsFalse(std::string_view name) const {
  return ParamEqual(name, u"0") || ParamEqual(name, u"false");
}

// For Strings {"left","right"}, the value "Right" and Offset 1, the result is 2; a miss gives -1
// whatever the Offset.
int TVoCustomHTMLTag::ParamStringInArray(std::string_view name, const std::vector<std::u16string>& Strings,
                                         bool ExceptionIfNotFound, int Offset) const {
  const int i = ParamIndex(name);
  const std::string tagName = platform::utf16ToUtf8(FName);
  if (i < 0) {
    if (ExceptionIfNotFound)
      throw EVoIOError("Param " + std::string(name) + " not found in <" + tagName + ">!");
    return -1;
  }
  const std::u16string value = ParamStringValue(i);
  for (std::size_t k = 0; k < Strings.size(); ++k)
    if (platform::equalsIgnoreCase(Strings[k], value)) return static_cast<int>(k) + Offset;
  if (ExceptionIfNotFound)
    throw EVoIOError("Param " + std::string(name) + " in <" + tagName + "> has unexpected value " +
                     platform::utf16ToUtf8(value) + "!");
  return -1;
}

void TVoCustomHTMLTag::AssignParamsTo(std::vector<std::u16string>& list) const {
  // Appends to the list without clearing it first.
  for (int i = 0; i < ParamCount(); ++i) list.push_back(GetParam(i));
}

void TVoCustomHTMLTag::AddExtraParamToObject(std::string_view name, TVoTextObjEx& TxtObject) const {
  const int i = ParamIndex(name);
  // Does nothing when the attribute is absent; the extra property takes the stored lower-case
  // name.
  if (i < 0) return;
  TxtObject.SetExtraProp(platform::utf8ToUtf16(ParamName(i)), ParamStringValue(i));
}

void TVoCustomHTMLTag::AddParam(std::string_view name, std::u16string_view value) {
  // The name is lowered to match names read from input; the value is stored as given, without
  // decoding.
  FParamNames.push_back(platform::asciiLower(name));
  FValues.emplace_back(value);
}

void TVoCustomHTMLTag::SetName(std::u16string_view name) {
  FName = std::u16string(name);
  // Keeps the lower-case copy in step, so NameEqual stays valid after a rename.
  FNameLowercase = lowerAscii(name);
}

std::string TVoCustomHTMLTag::NormalizedParamString(std::string_view name, std::string_view Default,
                                                    bool NoUTF8) const {
  const int i = ParamIndex(name);
  if (i < 0) return std::string(Default);
  // This variant always decodes percent escapes.
  return normalizeParamValue(ParamStringValue(i), NoUTF8, true);
}

std::string TVoCustomHTMLTag::NormalizedParamUTF8String(std::string_view name, std::string_view Default,
                                                        bool IgnorePCSigns) const {
  const int i = ParamIndex(name);
  if (i < 0) return std::string(Default);
  // Percent escapes are decoded only when IgnorePCSigns is false.
  return normalizeParamValue(ParamStringValue(i), false, !IgnorePCSigns);
}

std::string normalizeParamValue(std::u16string_view value, bool NoUTF8, bool HandlePercent) {
  std::string out;
  // Plain characters are gathered so that each run is converted in one call; bytes from "%XX" and
  // "&#0;" are written straight to the output between flushed runs, which keeps their order.
  std::u16string run;  // plain characters waiting for conversion
  auto flush = [&] {
    if (run.empty()) return;
    out += NoUTF8 ? platform::utf16ToCodePage(1252, run) : platform::utf16ToUtf8(run);
    run.clear();
  };
  auto putCode = [&](std::uint32_t code) {
    if (code == 0) {
      flush();
      out.push_back('\0');
    } else if (code <= 0x10FFFF) {
      platform::appendUtf16(run, static_cast<char32_t>(code));
    }
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c == u'&') {
      const std::size_t semi = value.find(u';', i + 1);
      // The entity between "&" and ";" must be 1 to 11 characters long; otherwise the "&" stays
      // literal, as in "&;".
      if (semi != std::u16string_view::npos && semi - i <= 12 && semi > i + 1) {
        const std::u16string_view ent = value.substr(i + 1, semi - i - 1);
        std::int64_t code = -1;
        if (ent[0] == u'#') {
          const bool hex = ent.size() > 1 && (ent[1] == u'x' || ent[1] == u'X');
          std::int64_t n = 0;
          // "&#;" and "&#x;" have no digits and are rejected.
          bool ok = ent.size() > (hex ? 2u : 1u);
          for (std::size_t k = hex ? 2 : 1; ok && k < ent.size(); ++k) {
            const int d = ent[k] < 128 ? platform::hexDigitValue(static_cast<char>(ent[k])) : -1;
            if (d < 0 || (!hex && d > 9)) ok = false;
            else if (n <= 0x10FFFF) n = n * (hex ? 16 : 10) + d;
          }
          if (ok) code = n;
        } else {
          std::string name;
          for (char16_t e : ent) name.push_back(e < 128 ? static_cast<char>(e) : '?');
          // A negative result (unknown name) leaves the "&" literal.
          code = htmlEntityCode(name);
        }
        if (code >= 0) {
          putCode(static_cast<std::uint32_t>(code));
          i = semi;
          continue;
        }
      }
      run.push_back(c);  // unknown: the "&" stays as written
      continue;
    }
    if (c == u'%' && HandlePercent) {
      // "%%" gives a single "%".
      if (i + 1 < value.size() && value[i + 1] == u'%') {
        run.push_back(u'%');
        ++i;
        continue;
      }
      // "%41" writes byte 0x41 directly, bypassing the UTF-8 or 1252 conversion; "%4G" or a "%"
      // near the end stays literal.
      if (i + 2 < value.size() && value[i + 1] < 128 && value[i + 2] < 128) {
        const int a = platform::hexDigitValue(static_cast<char>(value[i + 1]));
        const int b = platform::hexDigitValue(static_cast<char>(value[i + 2]));
        if (a >= 0 && b >= 0) {
          flush();
          out.push_back(static_cast<char>(a * 16 + b));
          i += 2;
          continue;
        }
      }
    }
    run.push_back(c);
  }
  // Converts the last run of plain characters.
  flush();
  return out;
}

}  // namespace folion::wp
