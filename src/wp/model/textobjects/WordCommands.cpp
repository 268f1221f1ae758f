/*
 * Splits a field command into words: a backslash starts a switch, whose next word becomes its
 * value as "name=value" unless that word is another switch, and a quoted word keeps its blanks.
 * GetNumber takes the first plain positive decimal word, GetSymbol turns it into UTF-16, and
 * GetValue and GetValueF find a switch by name. GetSymbolModifier builds the characters after an
 * emoji base from the text object's parameter and its extra list.
 */
#include "wp/model/textobjects/WordCommands.h"

#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"
#include "wp/model/textobjects/TextObj.h"

#include <charconv>
#include <cstdlib>

namespace folion::wp {

namespace {

// Takes digits only, with no sign; at most 18 digits keeps v below 10^18, so v * 10 cannot
// overflow int64 before the limit check.
bool parseCount(std::u16string_view s, std::int64_t limit, std::int64_t& out) {
  if (s.empty() || s.size() > 18) return false;
  std::int64_t v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  if (v > limit) return false;
  out = v;
  return true;
}

bool isScalar(std::int64_t cp) { return cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

void appendCp(std::u16string& out, char32_t cp) { platform::appendUtf16(out, cp); }

}  // namespace

TVoWordCommands::TVoWordCommands(std::u16string_view s) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < n && s[i] <= 32) ++i;
  };
  auto readValue = [&]() {
    std::u16string v;
    // An unclosed quote takes the rest of the string as the value and ends parsing.
    if (s[i] == u'"') {
      const std::size_t e = s.find(u'"', i + 1);
      const std::size_t stop = e == std::u16string_view::npos ? n : e;
      v = std::u16string(s.substr(i + 1, stop - i - 1));
      i = e == std::u16string_view::npos ? n : e + 1;
    } else {
      const std::size_t start = i;
      while (i < n && s[i] > 32) ++i;
      v = std::u16string(s.substr(start, i - start));
    }
    return v;
  };
  skipBlanks();
  while (i < n) {
    // For example, `\f "Symbol"` gives "f=Symbol", while `\s \t` gives "s" and then "t". A
    // backslash as the last character becomes a word of its own.
    if (s[i] == u'\\' && i + 1 < n) {
      const std::size_t start = ++i;
      while (i < n && s[i] > 32) ++i;
      std::u16string name(s.substr(start, i - start));
      skipBlanks();
      // The next switch is not this switch's value.
      if (i < n && s[i] != u'\\')
        FItems.push_back(name + u"=" + readValue());
      else
        FItems.push_back(std::move(name));
    } else if (s[i] == u'\\') {
      FItems.emplace_back(u"\\");
      ++i;
    } else {
      FItems.push_back(readValue());
    }
    skipBlanks();
  }
}

std::int32_t TVoWordCommands::GetNumber() const {
  for (const std::u16string& w : FItems) {
    // Entries holding '=' are switch values and are skipped: "SYMBOL 183 \s 10" yields SYMBOL, 183
    // and s=10, so 183 is returned.
    if (w.find(u'=') != std::u16string::npos) continue;
    std::int64_t v = 0;
    if (parseCount(w, INT32_MAX, v) && v > 0) return static_cast<std::int32_t>(v);
  }
  return 0;
}

std::u16string TVoWordCommands::GetSymbol() const {
  const std::int32_t nr = GetNumber();
  std::u16string out;
  if (nr >= 1 && isScalar(nr)) appendCp(out, static_cast<char32_t>(nr));
  return out;
}

std::u16string TVoWordCommands::GetValue(std::u16string_view Name) const {
  for (const std::u16string& w : FItems) {
    const std::size_t eq = w.find(u'=');
    if (eq == std::u16string::npos || eq == 0) continue;
    if (platform::equalsIgnoreCase(std::u16string_view(w).substr(0, eq), Name)) return w.substr(eq + 1);
  }
  return {};
}

float TVoWordCommands::GetValueF(std::u16string_view Name) const {
  const std::string v = platform::utf16ToUtf8(GetValue(Name));
  if (v.empty()) return 0;
  float f = 0;
  // from_chars ignores the locale and parses a prefix, so "12pt" gives 12 and ",5" gives 0.
  const auto r = std::from_chars(v.data(), v.data() + v.size(), f);
  return r.ec == std::errc() ? f : 0;
}

std::u16string GetSymbolModifier(const TVoTextObjEx& o, bool /*Mapped*/, bool InInitText) {
  std::u16string out;
  const std::int32_t cp = o.CParam();
  const TVoTextObjEx::TExtraList* extra = o.Extra();
  // Readers store tones 1 to 5 only; other values would name unrelated characters.
  auto tone = [&](std::int32_t t) {
    if (t >= 1 && t <= 5) appendCp(out, static_cast<char32_t>(0x1F3FA + t));
  };
  // Without extras, the low byte is the tone, and bit 0x100 (which wins over 0x200) or bit 0x200
  // adds a joiner, a sign and U+FE0F; cp = 0x102 gives U+1F3FC U+200D U+2640 U+FE0F.
  if (!extra || extra->empty()) {
    tone(cp & 0xFF);
    if (cp & 0x100) {
      out += u"\u200D\u2640\uFE0F";
    } else if (cp & 0x200) {
      out += u"\u200D\u2642\uFE0F";
    }
    return out;
  }
  // With extras, only the low four bits give the tone, the sign comes without U+FE0F, and a single
  // U+FE0F closes the result when anything was written.
  tone(cp & 0x0F);
  if (cp & 0x100)
    out += u"\u200D\u2640";
  else if (cp & 0x200)
    out += u"\u200D\u2642";
  for (const auto& [name, value] : *extra) {
    std::int64_t code = 0;
    // Counts only extras with an empty value whose name is a decimal scalar value. Codes 127995 to
    // 127999 are appended as they are; others get a U+200D joiner first, except 129456 to 129465
    // inside init text, which are dropped.
    if (!value.empty() || !parseCount(name, 0x10FFFF, code) || !isScalar(code)) continue;
    if (code >= 127995 && code <= 127999) {
      appendCp(out, static_cast<char32_t>(code));
    } else if (!(InInitText && code >= 129456 && code <= 129465)) {
      out += u'\u200D';
      appendCp(out, static_cast<char32_t>(code));
    }
  }
  if (!out.empty()) out += u'\uFE0F';
  return out;
}

}  // namespace folion::wp
