/*
 * Reads markup into callbacks and writes markup into FData, and both directions share one stack of
 * open tag entries. ReadXML finds each "<", passes the text before it to DoText and dispatches the
 * construct: a declaration, CDATA, DOCTYPE, comment or tag. HandleTag sends start tags to
 * HandleStartTag, which calls DoStartTag and pushes, and end tags to HandleEndTag, which pops
 * through PopTop and DoEndTag. For deep stacks, a per-name count of open tags is built lazily and
 * dropped when depth falls back, so end tags avoid a full stack walk. The Write methods append to
 * FData and close tags through the same stack.
 */
#include "wp/xml/CustomXMLInterface.h"

#include "platform/text/CaseMapping.h"
#include "wp/xml/XMLError.h"

#include <algorithm>
#include <cstring>

namespace folion::wp {

namespace {

using platform::asciiEqualsIgnoreCase;

// Space and every control byte below it count as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) < 33; }

bool startsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
  return text.size() - pos >= prefix.size() && text.compare(pos, prefix.size(), prefix) == 0;
}

bool startsWithIgnoreCase(std::string_view text, std::size_t pos, std::string_view prefix) {
  return text.size() - pos >= prefix.size() && asciiEqualsIgnoreCase(text.substr(pos, prefix.size()), prefix);
}

std::size_t findFrom(std::string_view text, std::size_t pos, char c) {
  if (pos >= text.size()) return std::string_view::npos;
  const void* hit = std::memchr(text.data() + pos, c, text.size() - pos);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

bool isHTMLEmptyElement(std::string_view name) {
  // Matched without regard to case; in HTML mode a start tag with one of these names is treated as
  // closed.
  static constexpr std::string_view kNames[] = {"HR", "BR", "META", "BASEFONT", "IMG", "INPUT", "!DOCTYPE", "PARAM"};
  for (std::string_view n : kNames)
    if (asciiEqualsIgnoreCase(name, n)) return true;
  return false;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

void TVoCustomXMLInterface::AddIgnoredTag(std::string_view name) {
  // Keeps FIgnoredTags sorted, lower-case and free of duplicates, which the binary search in
  // HandleStartTag relies on.
  std::string lower = platform::asciiLower(name);
  const auto it = std::lower_bound(FIgnoredTags.begin(), FIgnoredTags.end(), lower);
  if (it == FIgnoredTags.end() || *it != lower) FIgnoredTags.insert(it, std::move(lower));
}

void TVoCustomXMLInterface::SetEncoding(std::string_view encoding) {
  FEncoding = platform::asciiLower(encoding);
  // Either spelling anywhere in the name turns UTF-8 on; any other name turns it off.
  FUTF8 = FEncoding.find("utf-8") != std::string::npos || FEncoding.find("utf8") != std::string::npos;
}

std::string TVoCustomXMLInterface::DecodeText(std::string_view raw) {
  bool produced = false;
  std::string text = decodeXMLText(raw, FUTF8, produced);
  // FHasUTF8 reflects only the most recent DecodeText call.
  FHasUTF8 = produced;
  return text;
}

// ---------------------------------------------------------------------------------------------
// Reading

// End of a tag: the next ">" that is not inside a quoted attribute value. A quote that never
// closes falls back to the first ">", so one stray quote cannot swallow the rest of the input;
// the miss is remembered so that many such tags do not each scan to the end.
std::size_t TVoCustomXMLInterface::FindTagEnd(std::string_view text, std::size_t pos) {
  const std::size_t n = text.size();
  bool afterEquals = false;
  for (std::size_t i = pos; i < n; ++i) {
    const char c = text[i];
    if (c == '>') return i;
    if (c == '=') {
      afterEquals = true;
    } else if (afterEquals && (c == '"' || c == '\'')) {
      afterEquals = false;
      std::size_t& noQuoteFrom = FNoQuoteFrom[c == '"' ? 0 : 1];
      // FNoQuoteFrom holds the earliest position known to have no further quote of this kind, and
      // starting at or past it skips the search. For example, in 100 bytes, a '"' at 40 with no
      // close sets it to 41, and a later '"' at 70 falls back at once.
      const std::size_t close = i + 1 >= noQuoteFrom ? std::string_view::npos : findFrom(text, i + 1, c);
      if (close == std::string_view::npos) {
        noQuoteFrom = std::min(noQuoteFrom, i + 1);
        // The fallback scans from the tag start, so a ">" inside the unclosed value ends the tag.
        return findFrom(text, pos, '>');
      }
      i = close;
    } else if (!isBlank(c)) {
      afterEquals = false;
    }
  }
  return std::string_view::npos;
}

namespace {
// Below this depth an end tag walks the stack; above it the name counts answer.
constexpr std::size_t kCountedStackDepth = 64;
}  // namespace

void TVoCustomXMLInterface::PushOpenTag(std::string_view name, TVoXMLOneLevel* data) {
  // Counts are updated only while they are valid; otherwise HandleEndTag rebuilds them from the
  // stack.
  if (FOpenNameCountsValid) ++FOpenNameCounts[platform::asciiLower(name)];
  FStack.push_back(TVoXMLStackEntry{std::string(name), ++FNextStackId, data});
}

void TVoCustomXMLInterface::ReadXML(std::string_view in) {
  FStack.clear();
  FOpenNameCounts.clear();
  FOpenNameCountsValid = false;
  const std::size_t n = in.size();
  // Every read starts with an empty stack and no counts; n as the bound means no unclosed quote
  // has been seen yet.
  FNoQuoteFrom[0] = FNoQuoteFrom[1] = n;
  std::size_t pos = 0;
  // A byte order mark is no text before the first tag.
  if (startsWith(in, 0, "\xEF\xBB\xBF")) pos = 3;
  std::size_t textStart = pos;

  while (pos < n) {
    const std::size_t lt = findFrom(in, pos, '<');
    if (lt == std::string_view::npos) break;
    std::size_t p = lt + 1;
    while (p < n && (in[p] == '\r' || in[p] == '\n')) ++p;
    // The flag tells DoText whether an end tag follows; text at the end of input is passed with
    // true as well.
    DoText(in.substr(textStart, lt - textStart), p < n && in[p] == '/');

    if (p >= n) {
      pos = n;
    } else if (in[p] == '?' && FManageXML && startsWith(in, p, "?xml") &&
               (p + 4 >= n || in[p + 4] == '?' || isBlank(in[p + 4]))) {
      const std::size_t end = findFrom(in, p, '>');
      pos = end == std::string_view::npos ? n : end + 1;
      FXMLDeclaration.assign(in.substr(lt, pos - lt));
      // Here the whole declaration text, not only its encoding attribute, sets or clears UTF-8.
      FUTF8 = platform::asciiUpper(FXMLDeclaration).find("UTF-8") != std::string::npos;
    } else if (startsWith(in, p, "![CDATA[")) {
      const std::size_t start = p + 8;
      const std::size_t end = in.find("]]>", start);
      // An unterminated CDATA section runs to the end of the input.
      if (end == std::string_view::npos) {
        DoCData(in.substr(start));
        pos = n;
      } else {
        DoCData(in.substr(start, end - start));
        pos = end + 3;
      }
    } else if (startsWithIgnoreCase(in, p, "!DOCTYPE")) {
      // Skipped whole, internal subset included: no entity of it is ever expanded or fetched.
      int depth = 0;
      std::size_t i = p + 8;
      // Square brackets nest the internal subset, so only a ">" outside every bracket ends the
      // DOCTYPE.
      for (; i < n; ++i) {
        if (in[i] == '[') ++depth;
        else if (in[i] == ']' && depth > 0) --depth;
        else if (in[i] == '>' && depth == 0) break;
      }
      pos = i < n ? i + 1 : n;
    } else if (in[p] == '!') {
      std::size_t bodyStart, bodyEnd;
      // A comment ends at "-->", or at the end of input if none follows.
      if (startsWith(in, p, "!--")) {
        bodyStart = p + 3;
        const std::size_t end = in.find("-->", bodyStart);
        bodyEnd = end == std::string_view::npos ? n : end;
        pos = end == std::string_view::npos ? n : end + 3;
      } else {
        bodyStart = p + 1;
        while (bodyStart < n && in[bodyStart] == '-') ++bodyStart;
        std::size_t gt = bodyStart;
        while ((gt = findFrom(in, gt, '>')) != std::string_view::npos && !(gt > bodyStart && in[gt - 1] == '-')) ++gt;
        bodyEnd = gt == std::string_view::npos ? n : gt;
        pos = gt == std::string_view::npos ? n : gt + 1;
      }
      std::string_view body = in.substr(bodyStart, bodyEnd - bodyStart);
      while (!body.empty() && isBlank(body.front())) body.remove_prefix(1);
      while (!body.empty() && (body.back() == '-' || isBlank(body.back()))) body.remove_suffix(1);
      // With SkipComments set, neither FOnComment nor DoComment sees the comment.
      if (!SkipComments) {
        if (FOnComment) FOnComment(body);
        DoComment(std::string(body));
      }
    } else {
      const std::size_t end = FindTagEnd(in, p);
      const std::size_t tagEnd = end == std::string_view::npos ? n : end;
      pos = end == std::string_view::npos ? n : end + 1;
      // The position passed on is the offset of the "<".
      HandleTag(in.substr(p, tagEnd - p), lt);
    }
    textStart = pos;
  }

  if (textStart < n) DoText(in.substr(textStart), true);
  if (!FStack.empty()) {
    // The error is reported at the end offset, then each open tag is closed implicitly, innermost
    // first.
    RaiseError(voxmlTagsOpenAtEnd, n);
    while (!FStack.empty()) PopTop(true);
  }
}

void TVoCustomXMLInterface::HandleTag(std::string_view tagText, std::size_t position) {
  if (tagText.empty()) return;
  if (tagText[0] == '?') {
    HandleProcessingInstruction(tagText);
    return;
  }
  bool isClosed = false;
  // Trailing blanks are dropped first so that "<br />" is seen as closed.
  std::string_view body = tagText;
  while (!body.empty() && isBlank(body.back())) body.remove_suffix(1);
  if (!body.empty() && body.back() == '/') {
    isClosed = true;
    body.remove_suffix(1);
  }
  std::size_t split = 0;
  while (split < body.size() && !isBlank(body[split])) ++split;
  const std::string_view name = body.substr(0, split);
  const std::string_view attributes = body.substr(split);
  // A tag with no name, such as "< a>", is dropped.
  if (name.empty()) return;
  if (name[0] == '/') HandleEndTag(name.substr(1), position);
  else HandleStartTag(name, attributes, isClosed, position);
}

void TVoCustomXMLInterface::HandleProcessingInstruction(std::string_view tagText) {
  std::string_view body = tagText;
  while (!body.empty() && (body.back() == '?' || isBlank(body.back()))) body.remove_suffix(1);
  std::size_t split = 0;
  while (split < body.size() && !isBlank(body[split])) ++split;
  const std::string_view name = body.substr(0, split);
  const bool isDeclaration = asciiEqualsIgnoreCase(name, "?xml");
  const bool isStyleSheet = asciiEqualsIgnoreCase(name, "?xml-stylesheet");
  // Only the declaration and stylesheet instructions are read further; their attributes go through
  // the same ParseAttributes as tags.
  if (!isDeclaration && !isStyleSheet) return;  // other instructions carry nothing for the tree
  TVoXMLParams params;
  ParseAttributes(body.substr(split), params);
  for (const TVoXMLParam& p : params) {
    if (isDeclaration && asciiEqualsIgnoreCase(p.Name, "encoding")) {
      FEncoding = platform::asciiLower(p.Value);
      // An encoding naming UTF-8 turns UTF-8 on; any other encoding leaves the current setting as
      // it is.
      if (FEncoding.find("utf8") != std::string::npos || FEncoding.find("utf-8") != std::string::npos) FUTF8 = true;
    } else if (isStyleSheet && asciiEqualsIgnoreCase(p.Name, "href")) {
      FXMLStyleSheet.push_back(p.Value);
    }
  }
}

void TVoCustomXMLInterface::HandleStartTag(std::string_view name, std::string_view attributeText, bool isClosed,
                                           std::size_t position) {
  // The name is lower-cased to match what AddIgnoredTag stores. An ignored tag is dropped with its
  // attributes, but its end tag still goes to HandleEndTag.
  if (!FIgnoredTags.empty() &&
      std::binary_search(FIgnoredTags.begin(), FIgnoredTags.end(), platform::asciiLower(name)))
    return;
  if (FHTMLMode) {
    if (isHTMLEmptyElement(name)) isClosed = true;
    // In HTML mode, a new "li" directly inside an open "li" first closes the old one without an
    // error.
    if (asciiEqualsIgnoreCase(name, "li") && !FStack.empty() && asciiEqualsIgnoreCase(FStack.back().Name, "li"))
      PopTop(false);
  }
  TVoXMLParams params;
  if (!attributeText.empty()) ParseAttributes(attributeText, params);
  TVoXMLOneLevel* data = DoStartTag(name, std::move(params), isClosed, position);
  // The pointer from DoStartTag is kept in the stack entry and handed back to DoEndTag when the
  // tag closes.
  if (!isClosed) PushOpenTag(name, data);
}

void TVoCustomXMLInterface::HandleEndTag(std::string_view name, std::size_t position) {
  // Above 64 open tags, the name counts reject an unmatched end tag without walking the whole
  // stack.
  if (FStack.size() > kCountedStackDepth) {
    if (!FOpenNameCountsValid) {
      for (const TVoXMLStackEntry& e : FStack) ++FOpenNameCounts[platform::asciiLower(e.Name)];
      FOpenNameCountsValid = true;
    }
    const auto open = FOpenNameCounts.find(platform::asciiLower(name));
    if (open == FOpenNameCounts.end() || open->second == 0) {
      RaiseError(voxmlEndTagWithoutStart, position);
      return;
    }
  }
  // With a match known to exist, the walk down to it is paid for by the tags it pops.
  std::size_t k = FStack.size();
  while (k > 0 && !asciiEqualsIgnoreCase(FStack[k - 1].Name, name)) --k;
  if (k == 0) {
    RaiseError(voxmlEndTagWithoutStart, position);
    return;
  }
  // Each tag above the match is closed implicitly with its own error before the match closes
  // normally. For example, with stack a, b, c, "</a>" raises two errors, closes c then b, then
  // closes a.
  while (FStack.size() > k) {
    RaiseError(voxmlTagClosedImplicitly, position);
    PopTop(true);
  }
  PopTop(false);
}

void TVoCustomXMLInterface::PopTop(bool implicit) {
  TVoXMLStackEntry entry = std::move(FStack.back());
  FStack.pop_back();
  if (FOpenNameCountsValid) {
    // Once the stack falls back to 64 or fewer entries, the counts are dropped; they are rebuilt
    // only when an end tag arrives above that depth again.
    if (FStack.size() <= kCountedStackDepth) {
      FOpenNameCounts.clear();
      FOpenNameCountsValid = false;
    } else {
      const auto open = FOpenNameCounts.find(platform::asciiLower(entry.Name));
      if (open != FOpenNameCounts.end() && open->second > 0) --open->second;
    }
  }
  DoEndTag(entry, implicit);
}

void TVoCustomXMLInterface::ParseAttributes(std::string_view text, TVoXMLParams& out) {
  const std::size_t n = text.size();
  out.reserve(out.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '=')));
  std::size_t i = 0;
  while (i < n) {
    while (i < n && isBlank(text[i])) ++i;
    if (i >= n) break;
    const std::size_t nameStart = i;
    while (i < n && text[i] != '=' && !isBlank(text[i])) ++i;
    const std::string_view name = text.substr(nameStart, i - nameStart);
    std::size_t j = i;
    while (j < n && isBlank(text[j])) ++j;
    std::string_view value;
    if (j < n && text[j] == '=') {
      i = j + 1;
      while (i < n && isBlank(text[i])) ++i;
      if (i < n && (text[i] == '"' || text[i] == '\'')) {
        // Each value closes with the quote that opened it, so both kinds may appear in one tag.
        const char quote = text[i];
        const std::size_t close = text.find(quote, i + 1);
        if (close == std::string_view::npos) {
          // An unclosed quote takes the rest of the text as the value.
          value = text.substr(i + 1);
          i = n;
        } else {
          value = text.substr(i + 1, close - i - 1);
          i = close + 1;
        }
      } else {
        const std::size_t valueStart = i;
        while (i < n && !isBlank(text[i])) ++i;
        value = trimBlanks(text.substr(valueStart, i - valueStart));
      }
    } else {
      i = j;
    }
    if (name.empty()) continue;
    // Empty values are dropped unless FKeepEmptyParams is set; this includes attributes without
    // "=", so a bare "c" yields nothing.
    if (value.empty() && !FKeepEmptyParams) continue;
    TVoXMLParam param;
    param.Name.assign(name);
    // Values are entity-decoded only when they contain "&"; all others are copied as they are.
    if (value.find('&') != std::string_view::npos) {
      bool produced = false;
      param.Value = decodeXMLText(value, FUTF8, produced);
    } else {
      param.Value.assign(value);
    }
    out.push_back(std::move(param));
  }
}

// ---------------------------------------------------------------------------------------------
// Writing

void TVoCustomXMLInterface::WriteXMLHeader() {
  // A declaration read under FManageXML is written back verbatim; otherwise one is built from
  // FEncoding.
  if (FManageXML && !FXMLDeclaration.empty()) {
    FData += FXMLDeclaration;
  } else {
    FData += "<?xml version=\"1.0\" encoding=\"";
    FData += FEncoding;
    FData += "\"?>";
  }
  FData += kVoXMLLineBreak;
  for (const std::string& link : FXMLStyleSheet) {
    // A stylesheet with an empty href raises an error and is not written.
    if (link.empty()) {
      RaiseError(voxmlStyleSheetWithoutHref, FData.size());
      continue;
    }
    FData += "<?xml-stylesheet type=\"text/css\" href=\"";
    appendEscapedAttribute(FData, link);
    FData += "\"?>";
    FData += kVoXMLLineBreak;
  }
}

void TVoCustomXMLInterface::WriteAttributes(const TVoXMLParams& params, bool lineBreakForParams) {
  for (const TVoXMLParam& p : params) {
    // With lineBreakForParams, each attribute goes on its own line.
    if (lineBreakForParams) FData += kVoXMLLineBreak;
    FData += ' ';
    FData += p.Name;
    FData += "=\"";
    appendEscapedAttribute(FData, p.Value);
    FData += '"';
  }
}

void TVoCustomXMLInterface::WriteStartTag(std::string_view name, const TVoXMLParams& params, bool lineBreakForParams) {
  FData += '<';
  FData += name;
  WriteAttributes(params, lineBreakForParams);
  FData += '>';
  // Only start tags enter the stack, with no level data; WriteEndTag closes them.
  FStack.push_back(TVoXMLStackEntry{std::string(name), ++FNextStackId, nullptr});
}

void TVoCustomXMLInterface::WriteClosedTag(std::string_view name, const TVoXMLParams& params, bool lineBreakForParams) {
  FData += '<';
  FData += name;
  WriteAttributes(params, lineBreakForParams);
  FData += "/>";
}

void TVoCustomXMLInterface::WriteEndTag(std::string_view name) {
  std::size_t k = FStack.size();
  while (k > 0 && FStack[k - 1].Name != name) --k;
  // Throws without writing anything when no open tag of that name exists.
  if (k == 0) throw EVoXMLError("Tag \"" + std::string(name) + "\" has not be written!");
  // Pops down through index k-1, so the matched tag and every tag opened after it are closed,
  // innermost first. For example, with a, b, c open, WriteEndTag("b") writes "</c></b>".
  while (FStack.size() >= k) {
    FData += "</";
    FData += FStack.back().Name;
    FData += '>';
    FStack.pop_back();
  }
}

void TVoCustomXMLInterface::WriteText(std::string_view bytes, bool contentIsUTF8) {
  TVoXMLEscapeMode mode = TVoXMLEscapeMode::allNames;
  // With FUseOnlyXMLEntities set, escaping is limited to the XML-only modes, in the HTML variant
  // when FHTMLMode is set.
  if (FUseOnlyXMLEntities) mode = FHTMLMode ? TVoXMLEscapeMode::xmlOnlyHTML : TVoXMLEscapeMode::xmlOnly;
  // Text is treated as UTF-8 when the caller says so or the document is UTF-8.
  appendEscapedText(FData, bytes, mode, contentIsUTF8 || FUTF8);
}

void TVoCustomXMLInterface::WriteCData(std::string_view bytes) {
  FData += "<![CDATA[";
  FData += bytes;
  FData += "]]>";
}

void TVoCustomXMLInterface::WriteComment(std::string_view text) {
  FData += "<!-- ";
  FData += text;
  FData += "-->";
}

void TVoCustomXMLInterface::WriteIndentation() {
  FData += kVoXMLLineBreak;
  // Indents by one space per open written tag, after a line break.
  FData.append(FStack.size(), ' ');
}

}  // namespace folion::wp
