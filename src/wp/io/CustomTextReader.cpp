/*
 * Turns an in-memory byte buffer into document content. Bytes are decoded through the current code
 * page (per-byte tables, or lead/trail pairs for double-byte pages), and the resulting characters
 * are funneled into the current paragraph with the current character attributes. Text objects such
 * as symbols and XML tags are placed as placeholder characters linked to objects. Paragraphs are
 * created and linked as siblings or children in the selected block. Shared state (the current
 * paragraph, the working block, a held-back space, the hyphen flag and a pending lead byte) is
 * reset whenever a paragraph or block changes. Parse must run first: it appends the body block and
 * binds the input that the character functions read.
 */
#include "wp/io/CustomTextReader.h"

#include "platform/core/InputLimits.h"
#include "platform/io/ByteStream.h"
#include "platform/io/TextCodecs.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"
#include "wp/io/CustomHTMLTag.h"
#include "wp/io/IOErrors.h"
#include "wp/model/attributes/CharAttrInterfaces.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/ParagraphBlock.h"
#include "wp/model/textobjects/TextObj.h"

#include <array>
#include <map>
#include <mutex>
#include <vector>

namespace folion::wp {

// ---- process-wide settings ----

namespace {

// Guards the emoji font name, which any thread may read or replace.
std::mutex gEmojiLock;
std::u16string& emojiFontSlot() {
  // A function-local static, so it is initialized once, on first use, in a thread-safe way.
  static std::u16string name = u"Segoe UI Emoji";
  return name;
}

// Per-byte tables of single-byte code pages, built once through the platform conversion.
struct CodePageTables {
  std::mutex lock;
  // Keyed by code page; the tables are never erased here, so the pointers returned to readers stay
  // valid.
  std::map<int, std::unique_ptr<std::array<char16_t, 256>>> tables;
};
CodePageTables& codePageTables() {
  static CodePageTables t;
  return t;
}

// Builds the 256-entry table once per code page under the lock, converting each byte alone; a byte
// that converts to nothing maps to '?'.
const char16_t* singleByteTable(int codePage) {
  CodePageTables& t = codePageTables();
  std::lock_guard lock(t.lock);
  auto& slot = t.tables[codePage];
  if (!slot) {
    auto table = std::make_unique<std::array<char16_t, 256>>();
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const std::u16string u = platform::codePageToUtf16(codePage, std::string_view(&byte, 1));
      (*table)[static_cast<std::size_t>(b)] = u.empty() ? u'?' : u[0];
    }
    slot = std::move(table);
  }
  return slot->data();
}

// All lead/trail pairs of a double-byte code page, built once: decoding is then a lookup.
const char16_t* doubleByteTable(int codePage) {
  static std::mutex lock;
  static std::map<int, std::unique_ptr<std::vector<char16_t>>> tables;
  std::lock_guard guard(lock);
  auto& slot = tables[codePage];
  if (!slot) {
    // Indexed by lead << 8 | trail; only leads from 128 up are filled (32768 conversions, done
    // once), and every other entry stays '?'.
    auto table = std::make_unique<std::vector<char16_t>>(65536, u'?');
    for (int lead = 128; lead < 256; ++lead)
      for (int trail = 0; trail < 256; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::u16string u = platform::codePageToUtf16(codePage, std::string_view(pair, 2));
        if (!u.empty()) (*table)[static_cast<std::size_t>(lead << 8 | trail)] = u[0];
      }
    slot = std::move(table);
  }
  return slot->data();
}

bool codePageKnown(int codePage) {
  try {
    (void)platform::codePageToUtf16(codePage, "a");
    return true;
  } catch (const EVoError&) {
    return false;
  }
}

// Only tab, LF, CR and space count; other control characters are kept as text.
bool isWhite(char16_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }

// Appends with the whole attribute word: the plain append keeps only the cache index.
std::int32_t appendWord(TParagraph& par, char16_t c, std::uint32_t word) {
  // AppendChar returns the count after appending, so after - 1 is the new character; flag bits
  // beyond the cache index are written separately.
  const std::int32_t after = par.AppendChar(c, word);
  if (word & kCharAttrFlagMask) par.SetCharAttr(after - 1, word);
  return after;
}

}  // namespace

std::u16string emojiFontName() {
  std::lock_guard lock(gEmojiLock);
  return emojiFontSlot();
}

void setEmojiFontName(std::u16string_view name) {
  std::lock_guard lock(gEmojiLock);
  emojiFontSlot() = std::u16string(name);
}

// ---- construction and options ----

TVoCustomTextReader::TVoCustomTextReader(IVoIODocument* RTFDataCollection)
    : TQuilletReaderWriter(RTFDataCollection) {}

TVoCustomTextReader::~TVoCustomTextReader() = default;

// The options are lowered and a comma is appended so that each option matches only as a whole
// item, e.g. "x,-WaitForFragment" contains "-waitforfragment,".
void TVoCustomTextReader::SetOptions(std::string_view optstr) {
  TQuilletReaderWriter::SetOptions(optstr);
  std::string s(optstr);
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  s += ',';
  if (s.find("-waitforfragment,") != std::string::npos) FOptWaitForFragment = true;
  if (s.find("-ignoreunkownfonts,") != std::string::npos) FOptIgnoreUnknownFonts = true;
}

// Resets error state, appends a fresh body block that serves as both the target and the working
// block, and binds the input; the returned block is filled by the later reading calls.
IVoParagraphBlock* TVoCustomTextReader::Parse(platform::ByteStream& datastream) {
  FNextParNeedsPageBreak = false;
  FReadingError = false;
  FProblems.clear();
  FProblemsNotListed = 0;
  FRTFData = FRTFDataCollection->AppendBlock(IVoIODocument::voIsLoadedBody, IVoIODocument::voraIgnored, u"", 0);
  FWorkRTFData = FRTFData;
  FCurrentParagraph = nullptr;
  FParLevel = 0;
  BindInput(datastream);
  return FRTFData;
}

// ---- input ----

void TVoCustomTextReader::BindInput(std::string_view bytes) {
  FOwnedInput.clear();
  // Only a pointer is kept, so the bytes must outlive the reading.
  FMemoryStreamP = reinterpret_cast<const std::uint8_t*>(bytes.data());
  FMemoryStreamLen = bytes.size();
  FMemoryStreamPos = 0;
  FDataSize = bytes.size();
  CurrChar = LastChar = LastLastChar = 0;
  ResetLeadByte();
}

void TVoCustomTextReader::BindInput(platform::ByteStream& stream) {
  const InputLimits limits = InputLimits::defaults();
  // A memory stream is viewed from its current position without copying; ReadBufferInitPos records
  // that offset, and a position past the end gives empty input.
  if (auto* mem = dynamic_cast<platform::MemoryStream*>(&stream)) {
    const std::uint64_t pos = mem->position();
    ReadBufferInitPos = pos;
    std::string_view all(mem->data());
    BindInput(pos < all.size() ? all.substr(static_cast<std::size_t>(pos)) : std::string_view());
    return;
  }
  // Read in blocks until the stream runs dry: needs neither its size nor seeking.
  std::string data;
  std::array<char, 65536> block;
  for (;;) {
    const std::size_t n = stream.read(block.data(), block.size());
    if (n == 0) break;
    // Each new total is checked against the input limits before the block is appended.
    limits.checkPartBytes(data.size() + n, "reader input");
    data.append(block.data(), n);
  }
  ReadBufferInitPos = 0;
  FOwnedInput = std::move(data);
  const std::string_view view(FOwnedInput);
  FMemoryStreamP = reinterpret_cast<const std::uint8_t*>(view.data());
  FMemoryStreamLen = view.size();
  FMemoryStreamPos = 0;
  FDataSize = view.size();
  CurrChar = LastChar = LastLastChar = 0;
  ResetLeadByte();
}

int TVoCustomTextReader::ReadCharBE() noexcept {
  // A big-endian UTF-16 unit; with fewer than two bytes left, the position moves to the end and -1
  // is returned, so a lone trailing byte is dropped.
  if (FMemoryStreamLen - FMemoryStreamPos < 2) {
    FMemoryStreamPos = FMemoryStreamLen;
    return -1;
  }
  const int c = (FMemoryStreamP[FMemoryStreamPos] << 8) | FMemoryStreamP[FMemoryStreamPos + 1];
  FMemoryStreamPos += 2;
  if (!FDontUseHistory) pushHistory(static_cast<char16_t>(c));
  return c;
}

void TVoCustomTextReader::UnreadChars(std::size_t n) noexcept {
  // Works in bytes: two per character for Unicode input, one otherwise; the position never goes
  // below 0.
  const std::size_t bytes = FOptUnicode ? 2 * n : n;
  FMemoryStreamPos = bytes > FMemoryStreamPos ? 0 : FMemoryStreamPos - bytes;
}

bool TVoCustomTextReader::SkipUTF8BOM() noexcept {
  // Checks at the current position, not only at the start of the data.
  const std::size_t start = FMemoryStreamPos;
  if (FMemoryStreamLen - start >= 3 && FMemoryStreamP[start] == 0xEF && FMemoryStreamP[start + 1] == 0xBB &&
      FMemoryStreamP[start + 2] == 0xBF) {
    FMemoryStreamPos += 3;
    return true;
  }
  return false;
}

// Only the first nine digits are accumulated, but all digits are consumed: "1234567890" gives
// 123456789. No digits give 0, and the character after the number is put back.
int TVoCustomTextReader::ReadInteger() noexcept {
  int c = ReadChar();
  bool negative = false;
  if (c == '-') {
    negative = true;
    c = ReadChar();
  }
  int value = 0, digits = 0;
  while (c >= '0' && c <= '9') {
    if (digits < 9) value = value * 10 + (c - '0');
    ++digits;
    c = ReadChar();
  }
  if (c >= 0) UnreadChars(1);
  return negative ? -value : value;
}

bool TVoCustomTextReader::ReadUntil(int ch, std::u16string& text) {
  text.clear();
  std::size_t read = 0;
  for (;;) {
    const int c = ReadChar();
    if (c < 0 || c == 13 || c == 10) {
      // At a line break or the end, everything read (plus the CR or LF) is put back and the result
      // is false with empty text; on success the delimiter is consumed and left out of the text.
      UnreadChars(c < 0 ? read : read + 1);
      text.clear();
      return false;
    }
    ++read;
    if (c == ch) return true;
    text.push_back(static_cast<char16_t>(c));
  }
}

// Reads n + 1 characters, upper-cases them, turns non-ASCII ones into 0x7f and puts them all back.
// The text may match anywhere within that window, regardless of case.
bool TVoCustomTextReader::LooksAhead(std::string_view text, std::size_t n) {
  std::string seen;
  std::size_t read = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    int c = ReadChar();
    if (c < 0) break;
    ++read;
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    seen.push_back(c < 128 ? static_cast<char>(c) : '\x7f');
  }
  UnreadChars(read);
  std::string want(text);
  for (char& w : want)
    if (w >= 'a' && w <= 'z') w = static_cast<char>(w - 'a' + 'A');
  return seen.find(want) != std::string::npos;
}

bool TVoCustomTextReader::ReadHexByte(std::uint8_t& value) noexcept {
  const int a = ReadChar();
  if (a < 0) return false;
  const int b = ReadChar();
  const int ha = a < 128 ? platform::hexDigitValue(static_cast<char>(a)) : -1;
  const int hb = b >= 0 && b < 128 ? platform::hexDigitValue(static_cast<char>(b)) : -1;
  if (ha < 0 || hb < 0) {
    // On failure, both characters (or the one read before the end) are put back.
    UnreadChars(b < 0 ? 1 : 2);
    return false;
  }
  value = static_cast<std::uint8_t>(ha * 16 + hb);
  return true;
}

std::size_t TVoCustomTextReader::CopyBytesTo(platform::ByteStream& stream, std::size_t count) {
  // Copies raw bytes without decoding or recording history, at most what remains of the input.
  const std::size_t n = std::min(count, FMemoryStreamLen - FMemoryStreamPos);
  stream.write(FMemoryStreamP + FMemoryStreamPos, n);
  FMemoryStreamPos += n;
  return n;
}

std::size_t TVoCustomTextReader::ReadBase64Block(platform::ByteStream& stream) {
  auto isBase64 = [](int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
  };
  int c = ReadChar();
  while (c == ' ' || c == 9 || c == 10 || c == 13 || c == '<' || c == '!' || c == '-') c = ReadChar();
  std::string text;
  while (c >= 0 && isBase64(c)) {
    text.push_back(static_cast<char>(c));
    c = ReadChar();
  }
  while (c == ' ' || c == 9 || c == 10 || c == 13 || c == '>' || c == '-') c = ReadChar();
  if (c >= 0) UnreadChars(1);
  const auto bytes = platform::base64Decode(text);
  // If decoding fails, nothing is written and 0 is returned, although the characters stay
  // consumed.
  if (!bytes) return 0;
  stream.write(bytes->data(), bytes->size());
  return bytes->size();
}

// ---- code pages ----

void TVoCustomTextReader::SetCodePage(int codePage) {
  // Any half-read double-byte pair is dropped first. 0 and 1252 map each byte to the code unit of
  // the same value; a negative or unconvertible page falls back to 1252.
  ResetLeadByte();
  if (codePage == 0 || codePage == 1252) {
    FCodePage = codePage;
    FCodePageTable = nullptr;
    return;
  }
  if (codePage < 0 || !codePageKnown(codePage)) {
    FCodePage = 1252;
    FCodePageTable = nullptr;
    return;
  }
  FCodePage = codePage;
  const bool dbcs = codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
  // Double-byte pages and 65001 get no per-byte table; every other page decodes by lookup.
  FCodePageTable = dbcs || codePage == 65001 ? nullptr : singleByteTable(codePage);
}

// Returns false when the byte is a lead byte held for the next call, and true with c set
// otherwise.
bool TVoCustomTextReader::DecodeByte(std::uint8_t b, char16_t& c) {
  if (LastWasLead) {
    const std::uint8_t lead = FLastChar;
    ResetLeadByte();
    // Code page 0 or 1252 with a pending lead, which only FAlwaysDBCS produces, decodes the pair
    // as 932.
    const int cp = FCodePage == 0 || FCodePage == 1252 ? 932 : FCodePage;
    if (lead >= 128 && (cp == 932 || cp == 936 || cp == 949 || cp == 950)) {
      if (!FDoubleByteTable || FDoubleByteCodePage != cp) {
        FDoubleByteTable = doubleByteTable(cp);
        FDoubleByteCodePage = cp;
      }
      c = FDoubleByteTable[lead << 8 | b];
      return true;
    }
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(b)};
    const std::u16string u = platform::codePageToUtf16(cp, std::string_view(pair, 2));
    c = u.empty() ? u'?' : u[0];
    return true;
  }
  // In always-double-byte mode, every byte above 32 starts a pair.
  if (FAlwaysDBCS && b > 32) {
    LastWasLead = true;
    FLastChar = b;
    return false;
  }
  switch (FCodePage) {
    case 0:
    case 1252:
      c = b;
      return true;
    case 932:
      // The 932 leads are 0x81–0x9F and 0xE0 upward; for 936 every byte from 0x80 leads.
      if ((b >= 129 && b <= 159) || b > 223) {
        LastWasLead = true;
        FLastChar = b;
        return false;
      }
      break;
    case 936:
      if (b >= 128) {
        LastWasLead = true;
        FLastChar = b;
        return false;
      }
      break;
    case 949:
    case 950:
      if (platform::isLeadByte(FCodePage, b)) {
        LastWasLead = true;
        FLastChar = b;
        return false;
      }
      break;
    default:
      if (FCodePageTable) {
        c = FCodePageTable[b];
        return true;
      }
      break;
  }
  // ASCII passes through unchanged; other bytes are converted one at a time.
  if (b < 128) {
    c = b;
    return true;
  }
  const char byte = static_cast<char>(b);
  const std::u16string u = platform::codePageToUtf16(FCodePage, std::string_view(&byte, 1));
  c = u.empty() ? u'?' : u[0];
  return true;
}

void TVoCustomTextReader::PrintAnsiChar(std::uint8_t b) {
  char16_t c = 0;
  // A lead byte prints nothing until its trail byte arrives.
  if (DecodeByte(b, c)) PrintWideChar(c);
}

// ---- the funnel ----
// Pending characters with their own attributes go first, then a pending scalar. Without a
// paragraph nothing is stored. With FSkipWhiteSpace a run of blanks becomes one held-back space,
// stored before the next character. The soft-hyphen flag lands on the character after the
// hyphen point; text loaded as deleted carries the delete mark. Character 0 stores nothing.

void TVoCustomTextReader::AddToWBuffer(char16_t c, std::uint32_t attr) {
  FWBuffer.push_back(c);
  FWBufferAttr.push_back(attr);
}

// Without a current paragraph, the buffered characters are dropped.
void TVoCustomTextReader::FlushWBuffer() {
  if (FWBuffer.empty()) return;
  if (FCurrentParagraph)
    for (std::size_t i = 0; i < FWBuffer.size(); ++i) appendWord(*FCurrentParagraph, FWBuffer[i], FWBufferAttr[i]);
  FWBuffer.clear();
  FWBufferAttr.clear();
}

void TVoCustomTextReader::PrintWideChar(char16_t c) {
  FlushWBuffer();
  // A pending scalar is printed before c, after the buffer, so the characters keep their order.
  if (cLastReadUnicode != 0) {
    const char32_t u = cLastReadUnicode;
    cLastReadUnicode = 0;
    PrintUnicodeEntity(u);
  }
  if (!FCurrentParagraph) return;
  // A run of blanks leaves a single held-back space, stored before the next character: "a \r\n b"
  // gives "a b".
  if (FSkipWhiteSpace && isWhite(c)) {
    FScippedChar = u' ';
    return;
  }
  if (c == 0) return;
  // After an ordinary character, later modifiers no longer extend a preceding symbol.
  bPrintUnicodeEntityEndCode = false;
  appendToParagraph(c);
}

void TVoCustomTextReader::appendToParagraph(char16_t c) {
  // Only the cache index of the current attributes is used; the held-back space shares it but
  // never takes the hyphen flag.
  std::uint32_t attr = FAttrInterface->GetCharAttr() & kCharAttrIndexMask;
  if (FLoadAsDeletedText) attr |= kCharFlagDeleteMark;
  if (FScippedChar != 0) {
    appendWord(*FCurrentParagraph, FScippedChar, attr);
    FScippedChar = 0;
  }
  if (FLastWasHyphen) {
    attr |= kCharFlagHyphenPoint;
    FLastWasHyphen = false;
  }
  appendWord(*FCurrentParagraph, c, attr);
}

void TVoCustomTextReader::PrintWideString(std::u16string_view s) {
  for (char16_t c : s) PrintWideChar(c);
}

// Modifiers after a SYMBOL object change it instead of printing. A skin tone from 0x1F3FB to
// 0x1F3FF is stored in the low byte of IParam as 1–5 (0x1F3FD gives 3); 0xFE0F closes the
// sequence; 0x200D lets the next scalar join. After a join, 0x2640 and 0x2642 set 0x100 and 0x200,
// and any other scalar is added as an extra in decimal.
bool TVoCustomTextReader::extendSymbol(char32_t aChar) {
  TParagraph* par = FCurrentParagraph;
  if (!par || par->CharCount() == 0 || bPrintUnicodeEntityEndCode) return false;
  TVoTextObjEx* sym = textObjAt(*par, par->CharCount() - 1);
  if (!sym || sym->ObjType() != TVoTextObjType::voobjTextObject || !sym->NameIs(u"SYMBOL")) return false;
  if (aChar >= 0x1F3FB && aChar <= 0x1F3FF) {
    sym->SetIParam((sym->IParam() & ~0xFF) | static_cast<std::int32_t>(aChar - 0x1F3FB + 1));
    return true;
  }
  if (aChar == 0xFE0F) {
    bPrintUnicodeEntityEndCode = true;
    bPrintUnicodeEntityContinueCode = false;
    return true;
  }
  if (aChar == 0x200D) {
    bPrintUnicodeEntityContinueCode = true;
    return true;
  }
  if (!bPrintUnicodeEntityContinueCode) return false;
  bPrintUnicodeEntityContinueCode = false;
  if (aChar == 0x2640)
    sym->SetIParam(sym->IParam() | 0x100);
  else if (aChar == 0x2642)
    sym->SetIParam(sym->IParam() | 0x200);
  else {
    bPrintUnicodeEntityAddExtra = true;
    std::u16string code = platform::asciiToUtf16(std::to_string(static_cast<std::uint32_t>(aChar)));
    sym->MakeExtra(true)->emplace_back(std::move(code), u"");
  }
  return true;
}

void TVoCustomTextReader::PrintUnicodeEntity(char32_t aChar) {
  FlushWBuffer();
  // Flushed first so the symbol check sees the true last character.
  if (extendSymbol(aChar)) return;
  const std::u16string font = FAttrInterface->GetFontName();
  const std::u16string emoji = emojiFontName();
  const std::u16string code = platform::asciiToUtf16(std::to_string(static_cast<std::uint32_t>(aChar)));
  // In the emoji font, every scalar becomes a SYMBOL object drawn through D2D, with source \f
  // "font" followed by the decimal code.
  if (!font.empty() && font == emoji) {
    FObjectRenderMode = renderMask(TVoTextObjTextRenderMode::voPrintTextUsingD2D);
    if (PrintTextObj(TVoTextObjType::voobjTextObject, u"SYMBOL", false, false, false,
                     u"\\f \"" + font + u"\" " + code))
      bPrintUnicodeEntityEndCode = bPrintUnicodeEntityContinueCode = false;
    return;
  }
  // Other scalars up to 0xFFFE are printed as one unit; larger ones become a SYMBOL object whose
  // source is just the decimal code, e.g. 0x1F600 gives "128512".
  if (aChar <= 0xFFFE) {
    PrintWideChar(static_cast<char16_t>(aChar));
    return;
  }
  if (PrintTextObj(TVoTextObjType::voobjTextObject, u"SYMBOL", false, false, false, code))
    bPrintUnicodeEntityEndCode = bPrintUnicodeEntityContinueCode = false;
}

TVoTextObjEx* TVoCustomTextReader::PrintTextObj(TVoTextObjType CodeType, std::u16string_view Name, bool Unique,
                                                bool IsClosing, bool HasClosing, std::u16string_view Source) {
  (void)Unique;
  if (!FWorkRTFData) return nullptr;
  TParagraph* par = CurrentParagraph();
  if (!par) return nullptr;
  FlushWBuffer();
  std::u16string name(Name);
  // A merge field name in double quotes loses them: "\"Name\"" gives Name.
  if (CodeType == TVoTextObjType::voobjMergeField && name.size() >= 2 && name.front() == u'"' && name.back() == u'"')
    name = name.substr(1, name.size() - 2);
  auto obj = std::make_unique<TVoTextObjEx>(CodeType);
  obj->SetName(name);
  obj->SetSource(std::u16string(Source));
  obj->SetRenderMode(FObjectRenderMode);
  // The render mode applies to this one object only.
  FObjectRenderMode = 0;
  char16_t placeholder = kObjectChar;
  if (IsClosing || HasClosing) {
    obj->SetModeBit(voobjUsedPairwise, true);
    obj->SetModeBit(IsClosing ? voobjIsClosing : voobjIsOpening, true);
    placeholder = IsClosing ? kObjectCloseChar : kObjectOpenChar;
  }
  if (FOnTextReaderPreprocessTextObject) {
    bool handled = false;
    FOnTextReaderPreprocessTextObject(*this, par, *obj, nullptr, handled);
    // When the hook handles the object, nothing is stored and null is returned.
    if (handled) return nullptr;
  }
  std::uint32_t attr = FAttrInterface->GetCharAttr() & kCharAttrIndexMask;
  if (FLoadAsDeletedText) attr |= kCharFlagDeleteMark;
  // A held-back space goes before the placeholder so that the text keeps its order.
  if (FScippedChar != 0) {
    appendWord(*par, FScippedChar, attr);
    FScippedChar = 0;
  }
  TVoTextObjEx* raw = obj.get();
  const std::uint32_t slot = TVoTextObjEx::Attach(obj, par);
  if (slot == 0) return nullptr;  // refused: `obj` still owns the object and frees it
  // The placeholder character is linked to the object through its slot.
  const std::int32_t after = appendWord(*par, placeholder, attr);
  par->SetObjectIndex(after - 1, slot);
  return raw;
}

TVoTextObjEx* TVoCustomTextReader::PrintTextObjTag(const TVoCustomHTMLTag& Tag) {
  const bool closing = Tag.FTyp == TVoCustomHTMLTagTyp::voXMLClosingTag;
  // "</a>" gives a closing placeholder and "<a/>" an unpaired one; every other tag kind gives an
  // opening placeholder. Attributes are copied as name/value extras.
  const bool paired = Tag.FTyp != TVoCustomHTMLTagTyp::voXMLClosedTag;
  TVoTextObjEx* obj = PrintTextObj(TVoTextObjType::voobjXMLTag, Tag.FName, false, closing && paired,
                                   paired && !closing, u"");
  if (!obj) return nullptr;
  for (int i = 0; i < Tag.ParamCount(); ++i)
    obj->MakeExtra(true)->emplace_back(platform::utf8ToUtf16(Tag.ParamName(i)), Tag.ParamStringValue(i));
  return obj;
}

// ---- paragraphs and blocks ----

TParagraph* TVoCustomTextReader::CurrentParagraph() {
  if (!FCurrentParagraph && FWorkRTFData) {
    // Created on demand with capacity 100; the flag is set after the call because linkNewParagraph
    // clears it.
    NewParagraph(100);
    FAutoCreatedParagraph = true;
  }
  return FCurrentParagraph;
}

TParagraph* TVoCustomTextReader::NewParagraph(std::int32_t InitCount) { return linkNewParagraph(InitCount, false); }

TParagraph* TVoCustomTextReader::NewChildParagraph(std::int32_t InitCount) {
  // With no current paragraph there is nothing to nest under, so a sibling is made.
  if (!FCurrentParagraph) return linkNewParagraph(InitCount, false);
  return linkNewParagraph(InitCount, true);
}

TParagraph* TVoCustomTextReader::linkNewParagraph(std::int32_t InitCount, bool asChild) {
  if (!FWorkRTFData) return nullptr;
  // Pending characters belong to the previous paragraph, so they are flushed before the switch.
  FlushWBuffer();
  TParagraph* prev = FCurrentParagraph;
  // A non-table paragraph that has table-row children is reported once and flagged for repair.
  if (prev && !asChild && prev->ParagraphType() != TVoParagraphType::voIsTable) {
    for (TParagraph* ch = prev->ChildPar(); ch; ch = ch->NextPar())
      if (ch->ParagraphType() == TVoParagraphType::voIsTableRow) {
        FRTFDataCollection->StatusMessage(20, u"Table Nesting Problem");
        FNeedTableRepair = true;
        break;
      }
  }
  auto p = TParagraph::Create(*FRTFProps, FWorkRTFData);
  p->SetCapacity(std::max<std::int32_t>(InitCount, 1));
  TParagraph* raw = p.get();
  // Linked as a child, as the next sibling of the current paragraph, after the last top-level
  // paragraph of the block, or as the block's first paragraph.
  if (asChild) {
    prev->AppendChild(std::move(p));
    ++FParLevel;
  } else if (prev) {
    prev->SetNextPar(std::move(p));
  } else if (TParagraph* first = FWorkRTFData->FirstPar()) {
    first->LastSibling()->SetNextPar(std::move(p));
  } else {
    FWorkRTFData->SetFirstParLink(p.release());
  }
  raw->SetLoadedCharAttr(FAttrInterface->GetCharAttr());
  if (FNextParNeedsPageBreak) {
    raw->prop.include(paprNewPage);
    FNextParNeedsPageBreak = false;
  }
  if (FOptInheritParAttr)
    if (TParagraph* cursor = FRTFDataCollection->CursorParagraph()) raw->FParAttrVal = cursor->FParAttrVal;
  // The held-back space, the hyphen flag and a half-read pair do not carry over into the new
  // paragraph.
  FScippedChar = 0;
  FLastWasHyphen = false;
  ResetLeadByte();
  FAutoCreatedParagraph = false;
  FCurrentParagraph = raw;
  // The callback fires only for the very first paragraph this reader creates.
  if (!FFirstLoadedFirstPar) {
    FFirstLoadedFirstPar = raw;
    FirstParagraphCreated(*raw);
  }
  return raw;
}

bool TVoCustomTextReader::LeaveChildLevel() {
  // Fails without a parent or at level 0; pending characters go to the child before the level
  // changes.
  if (!FCurrentParagraph || !FCurrentParagraph->ParentPar() || FParLevel <= 0) return false;
  FlushWBuffer();
  FCurrentParagraph = FCurrentParagraph->ParentPar();
  --FParLevel;
  return true;
}

void TVoCustomTextReader::SelectBlock(IVoParagraphBlock* block) {
  FlushWBuffer();
  FWorkRTFData = block;
  FCurrentParagraph = nullptr;
  FParLevel = 0;
  // Continues after the last top-level paragraph already in the block, so new text is appended.
  if (block && block->FirstPar()) FCurrentParagraph = block->FirstPar()->LastSibling();
}

IVoParagraphBlock* TVoCustomTextReader::SelectBlock(int kind, int range, std::u16string_view name) {
  // The body is always selectable; other kinds give null when only the body is loaded, leaving the
  // working block unchanged.
  if (kind == IVoIODocument::voIsBody) {
    SelectBlock(FRTFData);
    return FRTFData;
  }
  if (FLoadBodyOnly) return nullptr;
  IVoParagraphBlock* block = FRTFDataCollection->GetClearedBlock(kind, range, name, 0);
  SelectBlock(block);
  return block;
}

namespace {
// The index of each word is its range constant, so the order must not change.
constexpr std::string_view kRangeNames[] = {
    "onallpages", "onoddpages", "onevenpages", "onfirstpage", "onlastpage", "notonfirstandlastpages",
    "notonlastpage", "named", "ignored", "notonfirstpage", "ongivenpagenr", "temporary",
};
}  // namespace

IVoParagraphBlock* TVoCustomTextReader::SelectBlockForTag(int kind, const TVoCustomHTMLTag& tag,
                                                          std::u16string_view name) {
  // An explicit name means a named range; otherwise the "range" word is matched regardless of case
  // ("OnOddPages" gives 1), an unknown word gives ignored, and no word gives all pages.
  int range = IVoIODocument::voraOnAllPages;
  std::u16string blockName(name);
  if (!blockName.empty()) {
    range = IVoIODocument::voraNamed;
  } else {
    if (tag.HasParam("range")) {
      const std::string word = tag.NormalizedParamString("range", "");
      range = IVoIODocument::voraIgnored;
      for (std::size_t i = 0; i < std::size(kRangeNames); ++i) {
        std::string lower = word;
        for (char& ch : lower)
          if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (lower == kRangeNames[i]) range = static_cast<int>(i);
      }
    }
    blockName = platform::utf8ToUtf16(tag.NormalizedParamString("name", ""));
  }
  if (kind == IVoIODocument::voIsBody) return SelectBlock(kind, range, blockName);
  if (FLoadBodyOnly) return nullptr;
  IVoParagraphBlock* block = FRTFDataCollection->GetClearedBlock(kind, range, blockName, 0);
  // A non-zero "readonly" attribute marks the block read-only.
  if (block && tag.ParamValue("readonly", 0) != 0) FRTFDataCollection->SetBlockReadOnly(*block, true);
  SelectBlock(block);
  return block;
}

// A paragraph marked as a start becomes a report group, and its following siblings up to the
// matching end become its children, with nested starts counted. For S A S' B E' C E, S takes A S'
// B E' C and E stays; S' is grouped later, when S's children are scanned. A start without an end
// takes all following siblings, and a start with children throws.
void TVoCustomTextReader::BuildReportGroups(IVoParagraphBlock& block) {
  // Chains still to scan; a list instead of recursion keeps deep nesting off the stack.
  std::vector<TParagraph*> chains{block.FirstPar()};
  while (!chains.empty()) {
    TParagraph* par = chains.back();
    chains.pop_back();
    while (par) {
      if (!par->prop.has(paprIsMergeCommandStart)) {
        par->prop.exclude(paprIsMergeCommandEnd);  // an end without a start: an ordinary paragraph
        par = par->NextPar();
        continue;
      }
      if (par->HasChildren()) throw EVoIOError("Group contains sub paragraph");
      par->prop.exclude(paprIsMergeCommandStart);
      par->SetParagraphType(TVoParagraphType::voIsReportGroup);
      // The following paragraphs up to the matching end become the group's children; the end
      // paragraph stays on this level as an ordinary paragraph.
      int depth = 1;
      TParagraph* next = par->NextPar();
      while (next) {
        if (next->prop.has(paprIsMergeCommandStart)) ++depth;
        if (next->prop.has(paprIsMergeCommandEnd) && --depth == 0) break;
        TParagraph* after = next->NextPar();
        par->AppendChild(next->UnlinkParagraph());
        next = after;
      }
      if (par->ChildPar()) chains.push_back(par->ChildPar());
      par = next;
    }
  }
}

}  // namespace folion::wp
