#pragma once
// The base of every reader: input primitives over the whole input held in memory, code-page
// decoding, the one funnel through which characters reach the paragraphs, inline objects and
// emoji sequences, and creating paragraphs in the receiving block.
//
// Input that does not come as memory is read completely first, so every reader parses one
// contiguous buffer: unreading and looking ahead never need to seek, pipes work, and the byte
// access below stays inlinable.

#include "wp/io/IOOptions.h"
#include "wp/io/ReaderWriter.h"
#include "wp/model/paragraphs/TextObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::platform {
class ByteStream;
}

namespace folion::wp {

class IVoParagraphBlock;
class TParagraph;
class TVoCustomHTMLTag;
class TVoTextObjEx;

// The font whose characters become SYMBOL objects drawn by the accelerated text path.
// Process-wide, guarded by a lock; "Segoe UI Emoji" until set.
std::u16string emojiFontName();
void setEmojiFontName(std::u16string_view name);

class TVoCustomTextReader : public TQuilletReaderWriter {
public:
  explicit TVoCustomTextReader(IVoIODocument* RTFDataCollection);
  ~TVoCustomTextReader() override;

  // Adds "-waitforfragment," and "-ignoreunkownfonts," to the base words.
  void SetOptions(std::string_view optstr) override;

  // Resets the per-parse state, creates the receiving block (kind loaded body, range ignored)
  // and binds the input. Each format calls this first, parses, and returns the block (none on
  // failure).
  virtual IVoParagraphBlock* Parse(platform::ByteStream& datastream);

  // ---- input ----
  // Binds bytes that the caller keeps alive while parsing.
  void BindInput(std::string_view bytes);
  // Binds the rest of a stream: a memory stream is read in place, any other is read fully into
  // a buffer the reader owns (bounded by InputLimits::maxPartBytes).
  void BindInput(platform::ByteStream& stream);

  // The next byte, −1 at the end.
  int ReadByte() noexcept {
    if (FMemoryStreamPos >= FMemoryStreamLen) return -1;
    const int b = FMemoryStreamP[FMemoryStreamPos++];
    if (!FDontUseHistory) pushHistory(static_cast<char16_t>(b));
    return b;
  }
  // A byte, or a 16-bit unit (first byte low) when FOptUnicode; −1 at the end.
  int ReadChar() noexcept {
    if (!FOptUnicode) return ReadByte();
    if (FMemoryStreamLen - FMemoryStreamPos < 2) {
      FMemoryStreamPos = FMemoryStreamLen;
      return -1;
    }
    const int c = FMemoryStreamP[FMemoryStreamPos] | (FMemoryStreamP[FMemoryStreamPos + 1] << 8);
    FMemoryStreamPos += 2;
    if (!FDontUseHistory) pushHistory(static_cast<char16_t>(c));
    return c;
  }
  // A big-endian 16-bit unit, −1 at the end.
  int ReadCharBE() noexcept;
  // Steps back n characters (2n bytes in 16-bit mode), never before the start of the input.
  void UnreadChars(std::size_t n) noexcept;
  // Consumes EF BB BF and reports true; otherwise puts back what it read.
  bool SkipUTF8BOM() noexcept;
  // Optional "-", then decimal digits of which the first nine count; the first other character
  // is put back. No digits give 0.
  int ReadInteger() noexcept;
  // Collects characters up to `ch` (consumed, not included). At the end of a line (CR or LF) or
  // of the data it puts everything back and returns false.
  bool ReadUntil(int ch, std::u16string& text);
  // Reads up to n+1 characters upper-casing a–z, puts them back, and tells whether `text`
  // (upper-cased) occurs in them.
  bool LooksAhead(std::string_view text, std::size_t n);
  // Two hexadecimal digits; otherwise both are put back and false is returned.
  bool ReadHexByte(std::uint8_t& value) noexcept;
  // Copies up to count bytes in one block; returns the amount copied.
  std::size_t CopyBytesTo(platform::ByteStream& stream, std::size_t count);
  // A Base64 block framed by blanks, "<", "!", "-" and ">"; decoded into the stream. Returns the
  // decoded length.
  std::size_t ReadBase64Block(platform::ByteStream& stream);

  std::size_t Position() const noexcept { return FMemoryStreamPos; }
  void SetPosition(std::size_t pos) noexcept { FMemoryStreamPos = pos < FMemoryStreamLen ? pos : FMemoryStreamLen; }
  bool AtEnd() const noexcept { return FMemoryStreamPos >= FMemoryStreamLen; }
  std::string_view Input() const noexcept {
    return {reinterpret_cast<const char*>(FMemoryStreamP), FMemoryStreamLen};
  }

  // ---- code pages ----
  // 0 is the system code page; unknown code pages fall back to 1252.
  void SetCodePage(int codePage);
  int CodePage() const noexcept { return FCodePage; }
  // Turns one byte into a character: true with `c` set when a character is complete, false
  // while a lead byte waits for its trail (held in FLastChar).
  bool DecodeByte(std::uint8_t b, char16_t& c);
  // Drops a pending lead byte (end of data, of a group or of a paragraph).
  void ResetLeadByte() noexcept {
    LastWasLead = false;
    FLastChar = 0;
  }
  // Decodes a byte and hands the character to the funnel.
  void PrintAnsiChar(std::uint8_t b);

  // ---- the funnel ----
  // Every character goes through here (see the rules in the .cpp).
  void PrintWideChar(char16_t c);
  void PrintWideString(std::u16string_view s);
  // A Unicode scalar: extends a SYMBOL object (emoji sequences), becomes one, or goes through
  // the funnel.
  void PrintUnicodeEntity(char32_t aChar);
  // Characters with their own attribute words, appended before the next character.
  void AddToWBuffer(char16_t c, std::uint32_t attr);
  void FlushWBuffer();

  // An inline object at the end of the current paragraph; none without a receiving block and
  // paragraph, or when attaching fails.
  TVoTextObjEx* PrintTextObj(TVoTextObjType CodeType, std::u16string_view Name, bool Unique, bool IsClosing,
                             bool HasClosing, std::u16string_view Source);
  // An XML tag kept as an object of type XMLTag with its attributes as extra properties.
  TVoTextObjEx* PrintTextObjTag(const TVoCustomHTMLTag& Tag);

  // ---- paragraphs and blocks ----
  // The current paragraph, created with capacity 100 when there is none.
  TParagraph* CurrentParagraph();
  TParagraph* NewParagraph(std::int32_t InitCount = 100);
  TParagraph* NewChildParagraph(std::int32_t InitCount = 100);
  // Back to the parent; false at top level.
  bool LeaveChildLevel();
  // Body: paragraphs go to FRTFData. Other kinds (unless FLoadBodyOnly) go to the document's
  // block of that kind, range and name, fetched or created and cleared. Returns the block now
  // receiving paragraphs, or none when the kind is not loaded.
  IVoParagraphBlock* SelectBlock(int kind, int range, std::u16string_view name);
  void SelectBlock(IVoParagraphBlock* block);
  // For tag formats: the range from the tag's "range" attribute (or voraNamed with a name), the
  // name from "name", read-only from "readonly".
  IVoParagraphBlock* SelectBlockForTag(int kind, const TVoCustomHTMLTag& tag, std::u16string_view name = {});
  // The post pass of report groups: a paragraph flagged as group start becomes the parent of
  // the paragraphs that follow up to the matching group end. Raises "Group contains sub
  // paragraph" for a group start that already has children.
  void BuildReportGroups(IVoParagraphBlock& block);

  // Announced once with the first paragraph created.
  virtual void FirstParagraphCreated(TParagraph& par) { (void)par; }

  // ---- state ----
  std::string FOwnedInput;
  const std::uint8_t* FMemoryStreamP = nullptr;
  std::size_t FMemoryStreamPos = 0;
  std::size_t FMemoryStreamLen = 0;
  std::uint64_t ReadBufferInitPos = 0;  // stream offset where parsing began
  std::size_t FDataSize = 0;

  char16_t CurrChar = 0, LastChar = 0, LastLastChar = 0;
  bool FDontUseHistory = false;

  int FCodePage = 1252;
  bool FAlwaysDBCS = false;
  bool LastWasLead = false;
  std::uint8_t FLastChar = 0;

  std::vector<char16_t> FWBuffer;
  std::vector<std::uint32_t> FWBufferAttr;
  char32_t cLastReadUnicode = 0;
  char16_t FScippedChar = 0;
  bool FSkipWhiteSpace = false;
  bool FLastWasHyphen = false;
  bool FLoadAsDeletedText = false;
  bool bPrintUnicodeEntityEndCode = false;
  bool bPrintUnicodeEntityContinueCode = false;
  bool bPrintUnicodeEntityAddExtra = false;

  IVoParagraphBlock* FRTFData = nullptr;
  IVoParagraphBlock* FWorkRTFData = nullptr;
  TParagraph* FCurrentParagraph = nullptr;
  int FParLevel = 0;
  TParagraph* FFirstLoadedFirstPar = nullptr;
  bool FAutoCreatedParagraph = false;
  int DestParagraphStyle = 0;
  bool FNextParIsNewColumn = false;
  bool FNextParNeedsPageBreak = false;
  bool FNeedAutoPar = false;
  bool FNeedTableRepair = false;

  bool FLoadBodyOnly = false;
  bool FLoadMergedText = false;
  TLoadOptionSet FLoadOptions;
  TLoadHTMLOptionSet FLoadHTMLOptions;
  int FCustomLoadOptions = 0;
  bool FLOptProtect = false;
  bool FLHTMLOptProtect = false;
  std::uint8_t FObjectRenderMode = 0;  // pending render mode of the next object
  std::u16string FLoadPath;
  std::u16string FLoadName;
  void* FParamObj = nullptr;
  bool FOptWaitForFragment = false;
  bool FOptIgnoreUnknownFonts = false;
  bool FNowUTF8 = false;
  bool FReadingError = false;

  // Called for each object PrintTextObj creates; Handled = true keeps the reader from
  // attaching it (the hook then owns nothing: the object is freed).
  std::function<void(TVoCustomTextReader&, TParagraph*, TVoTextObjEx&, const TVoCustomHTMLTag*, bool&)>
      FOnTextReaderPreprocessTextObject;

private:
  void pushHistory(char16_t c) noexcept {
    LastLastChar = LastChar;
    LastChar = CurrChar;
    CurrChar = c;
  }
  void appendToParagraph(char16_t c);
  TParagraph* linkNewParagraph(std::int32_t InitCount, bool asChild);
  bool extendSymbol(char32_t aChar);

  const char16_t* FCodePageTable = nullptr;    // 256 entries for single-byte code pages
  const char16_t* FDoubleByteTable = nullptr;  // 65536 lead/trail pairs, shared
  int FDoubleByteCodePage = 0;
  std::size_t FInputStart = 0;
};

}  // namespace folion::wp
