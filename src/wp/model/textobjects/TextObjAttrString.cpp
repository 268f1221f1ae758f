// The object attribute string: "Key:value;" entries, names in double quotes, free texts inside
// "[[ ]]". Used by the native format, clipboard text and undo snapshots of objects.

#include "wp/model/textobjects/TextObj.h"

#include "platform/text/CaseMapping.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"
#include "wp/model/attributes/AttrSwitches.h"
#include "wp/model/attributes/TextStyle.h"
#include "wp/model/textobjects/CommaText.h"

#include <charconv>

namespace folion::wp {

namespace {

// Text leaves as UTF-8 or in the system code page, and `decode` below must get the same flag.
// Otherwise non-ASCII names and texts read back garbled.
std::string encode(std::u16string_view s, bool utf8) {
  return utf8 ? platform::utf16ToUtf8(s) : platform::utf16ToSystem(s);
}

std::u16string decode(std::string_view s, bool utf8) {
  return utf8 ? platform::utf8ToUtf16(s) : platform::systemToUtf16(s);
}

// Blanks keep "[[" and "]]" out of the value, so the first "]]" ends it.
std::string escapeBrackets(std::string_view v) {
  // Adds a blank before a '[' at the start or after another '[', between two ']', and after a
  // final ']'. For example, "a]]b" becomes "a] ]b" and "x]" becomes "x] ". The written block "[[x]
  // ]]" then ends at its real closing pair instead of at "x]]".
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '[' && (i == 0 || v[i - 1] == '[')) out += ' ';
    if (c == ']' && i > 0 && v[i - 1] == ']') out += ' ';
    out += c;
  }
  if (!v.empty() && v.back() == ']') out += ' ';
  return out;
}

// Removes only blanks in the positions `escapeBrackets` adds them, so "a] ]b" returns to "a]]b".
// Blanks elsewhere in the value stay.
std::string unescapeBrackets(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == ' ') {
      const bool beforeOpen = i + 1 < v.size() && v[i + 1] == '[' && (out.empty() || out.back() == '[');
      const bool betweenClose = i + 1 < v.size() && v[i + 1] == ']' && !out.empty() && out.back() == ']';
      const bool trailing = i + 1 == v.size() && !out.empty() && out.back() == ']';
      if (beforeOpen || betweenClose || trailing) continue;
    }
    out += c;
  }
  return out;
}

// Double quotes are dropped because the reader ends a quoted value at the next '"'. A name a"b is
// written as "ab".
std::string quoted(std::u16string_view s, bool utf8) {
  std::string e = encode(s, utf8);
  std::erase(e, '"');
  return "\"" + e + "\"";
}

// Leading blanks are skipped and text after the digits is ignored, so "12px" gives 12. No digits
// ("abc") or a value outside 32 bits ("99999999999") gives 0.
std::int32_t toInt(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  std::int64_t x = 0;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), x);
  if (r.ec != std::errc() || x < INT32_MIN || x > INT32_MAX) return 0;
  return static_cast<std::int32_t>(x);
}

// For these kinds no Width, Height, RelX, RelY or Wrap entry is written.
bool omitsGeometry(const TVoTextObjEx& o) {
  switch (o.ObjType()) {
    case TVoTextObjType::voobjMergeField:
    case TVoTextObjType::voobjHyperlink:
    case TVoTextObjType::voobjBookmark:
    case TVoTextObjType::voobjTextProtection:
    case TVoTextObjType::voobjSPANStyle:
      return true;
    case TVoTextObjType::voobjTextObject:
      return o.NameIs(u"UNICODEC");
    default:
      return false;
  }
}

}  // namespace

// Type is always written first. The other numeric entries appear only when nonzero, and an absent
// key leaves that field unchanged when read back by `ASetVoSS`.
std::string TVoTextObjEx::AGetVoSS(bool NoClassAndStyle, bool HandleUTF8) const {
  const bool utf8 = HandleUTF8 || voUseUTF8();
  std::string s;
  auto num = [&](const char* key, std::int32_t v) {
    s += key;
    s += std::to_string(v);
    s += ';';
  };
  auto block = [&](const char* key, std::string_view v) {
    s += key;
    s += "[[";
    s += escapeBrackets(v);
    s += "]];";
  };
  num("Type:", static_cast<std::int32_t>(ObjType()));
  if (const std::int32_t m = ModeToInt(Mode())) num("Mode:", m);
  if (const std::int32_t r = RenderModeToInt(FRenderMode)) num("Render:", r);
  if (const std::int32_t f = FrameToInt(FObjFrame)) num("Frame:", f);
  if (!Name().empty()) s += "Name:" + quoted(Name(), utf8) + ";";
  if (!FObjClass.empty()) s += "ObjClass:" + quoted(FObjClass, utf8) + ";";
  if (!NoClassAndStyle && !FStyleName.empty()) s += "Class:" + quoted(FStyleName, utf8) + ";";
  if (!FSource.empty()) block("Source:", encode(FSource, utf8));
  if (!NoClassAndStyle) {
    // An unattached object has no style holder yet, so the text read earlier is written back
    // unchanged. A read-write round trip then keeps the style.
    const std::string st = FStyle ? FStyle->AGetVoSS(true, true, false, false, false) : FPendingStyle;
    if (!st.empty()) block("Style:", st);
  }
  if (FExtra && !FExtra->empty()) {
    std::vector<std::u16string> items;
    // Extra properties travel as one comma text of "name=value" items inside a block.
    for (const auto& [n, v] : *FExtra) items.push_back(n + u"=" + v);
    block("Extra:", encode(toCommaText(items), utf8));
  }
  if (!FParams.empty()) block("Params:", encode(FParams, utf8));
  if (FIParam) num("IParam:", FIParam);
  if (FCParam) num("CParam:", FCParam);
  if (!omitsGeometry(*this)) {
    // Width and height are written together when either one is nonzero.
    if (FWidth || FHeight) s += "Width:" + std::to_string(FWidth) + ";Height:" + std::to_string(FHeight) + ";";
    if (FRelX) num("RelX:", FRelX);
    if (FRelY) num("RelY:", FRelY);
    // Wrap is written even for the automatic value whenever geometry is included.
    num("Wrap:", static_cast<std::int32_t>(FWrap));
  }
  return s;
}

// Parses "key:value;" entries with keys compared case-insensitively. Unknown keys are skipped, and
// fields whose key is absent keep their current values.
void TVoTextObjEx::ASetVoSS(std::string_view text, bool HandleUTF8) {
  const bool utf8 = HandleUTF8 || voUseUTF8();
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && (text[i] == ';' || static_cast<unsigned char>(text[i]) <= ' ')) ++i;
    const std::size_t colon = text.find(':', i);
    // Text after the last colon holds no entry and is ignored.
    if (colon == std::string_view::npos) break;
    const std::string key = platform::asciiLower(text.substr(i, colon - i));
    i = colon + 1;
    std::string_view value;
    bool isBlock = false;
    // A block value runs to the first "]]", or to the end when unterminated. For example,
    // "Source:[[a] ]b]];" gives key "source" and, after unescaping, raw "a]]b".
    if (text.substr(i, 2) == "[[") {
      const std::size_t e = text.find("]]", i + 2);
      const std::size_t stop = e == std::string_view::npos ? n : e;
      value = text.substr(i + 2, stop - i - 2);
      i = e == std::string_view::npos ? n : e + 2;
      isBlock = true;
    } else if (i < n && text[i] == '"') {
      // A quoted value runs to the next '"', or to the end of the text when the closing quote is
      // missing.
      const std::size_t e = text.find('"', i + 1);
      const std::size_t stop = e == std::string_view::npos ? n : e;
      value = text.substr(i + 1, stop - i - 1);
      i = e == std::string_view::npos ? n : e + 1;
    } else {
      const std::size_t e = text.find(';', i);
      const std::size_t stop = e == std::string_view::npos ? n : e;
      value = text.substr(i, stop - i);
      i = stop;
    }
    if (i < n && text[i] == ';') ++i;
    const std::string raw = isBlock ? unescapeBrackets(value) : std::string(value);

    if (key == "name") {
      SetName(decode(raw, utf8));
    } else if (key == "objclass") {
      FObjClass = decode(raw, utf8);
    } else if (key == "class") {
      FStyleName = decode(raw, utf8);
    } else if (key == "source") {
      SetSource(decode(raw, utf8));
    } else if (key == "style") {
      // A new style replaces any holder. It is kept as text and turned into a holder at once only
      // when the object already sits in a paragraph.
      FStyle.reset();
      FPendingStyle = raw;
      // Held as text until the object is attached to a paragraph of some properties object.
      if (ParentPar()) MakeStyle(false);
    } else if (key == "extra") {
      // The extra list is rebuilt from scratch. An item without '=' gets an empty value.
      FExtra.reset();
      for (const std::u16string& item : fromCommaText(decode(raw, utf8))) {
        const std::size_t eq = item.find(u'=');
        if (eq == std::u16string::npos)
          MakeExtra(true)->emplace_back(item, u"");
        else
          MakeExtra(true)->emplace_back(item.substr(0, eq), item.substr(eq + 1));
      }
    } else if (key == "params") {
      FParams = decode(raw, utf8);
    } else if (key == "type") {
      const std::int32_t t = toInt(raw);
      // A type number outside the enumeration's range is ignored and the current kind stays.
      if (t >= 0 && t <= static_cast<std::int32_t>(TVoTextObjType::voobjCondition))
        SetObjType(static_cast<TVoTextObjType>(t));
    } else if (key == "mode") {
      // Runtime mode bits outside the persistent mask survive. Only the persistent bits come from
      // the text.
      const TVoTextObjModes keep = Mode() & ~persistentModeMask();
      SetMode(keep | IntToMode(toInt(raw)));
    } else if (key == "render") {
      FRenderMode = IntToRenderMode(toInt(raw));
    } else if (key == "frame") {
      SetFrame(IntToFrame(toInt(raw)));
    } else if (key == "wrap") {
      const std::int32_t w = toInt(raw);
      // A wrap value outside the enumeration is ignored.
      if (w >= 0 && w <= static_cast<std::int32_t>(TTextObjWrap::vowrUseWholeLine)) SetWrap(static_cast<TTextObjWrap>(w));
    } else if (key == "relx") {
      SetRelXUntranslated(toInt(raw));
    } else if (key == "rely") {
      SetRelYUntranslated(toInt(raw));
    } else if (key == "width") {
      SetWidth(toInt(raw));
    } else if (key == "height") {
      SetHeight(toInt(raw));
    } else if (key == "iparam") {
      FIParam = toInt(raw);
    } else if (key == "cparam") {
      FCParam = toInt(raw);
    }
  }
}

}  // namespace folion::wp
