#pragma once
// The streaming side of the XML element tree: a tolerant scanner that turns 8-bit input into
// start-tag, end-tag, text, comment and CDATA events, and the writer primitives that put tags and
// escaped text into an output buffer. Malformed input never raises; it reaches the error hook
// with a code (see TVoXMLErrorCode) and the byte position.

#include "wp/xml/XMLEntities.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folion::wp {

class TVoXMLOneLevel;

// One attribute: name and value as read (value without its quotes, entities decoded).
struct TVoXMLParam {
  std::string Name;
  std::string Value;
  bool operator==(const TVoXMLParam&) const = default;
};
using TVoXMLParams = std::vector<TVoXMLParam>;

// Codes passed to FOnError.
enum TVoXMLErrorCode : int {
  voxmlTagClosedImplicitly = 0,  // an outer end tag closed this one
  voxmlEndTagWithoutStart = 1,   // an end tag that matches no open tag (ignored)
  voxmlTagsOpenAtEnd = 2,        // the input ended with tags open (they are closed)
  voxmlStyleSheetWithoutHref = 3,  // writing: a style sheet link without an address (skipped)
};

using TVoXMLErrorEvent = std::function<void(int code, std::size_t position)>;
using TVoXMLTextEvent = std::function<void(std::string_view text)>;

// An open tag while reading or writing. While reading, Data is the element the tree made for it.
struct TVoXMLStackEntry {
  std::string Name;
  std::uint32_t Id = 0;
  TVoXMLOneLevel* Data = nullptr;
};

inline constexpr std::string_view kVoXMLLineBreak = "\r\n";

class TVoCustomXMLInterface {
public:
  TVoCustomXMLInterface() = default;
  TVoCustomXMLInterface(const TVoCustomXMLInterface&) = delete;
  TVoCustomXMLInterface& operator=(const TVoCustomXMLInterface&) = delete;
  virtual ~TVoCustomXMLInterface() = default;

  // Encoding named in the declaration that the writer puts first; reading a declaration replaces
  // it (lower-cased). Content bytes are never transcoded: FUTF8 only tells how to read them.
  std::string FEncoding = "windows-1252";
  bool FUTF8 = false;
  // The last decoded text produced UTF-8 bytes.
  bool FHasUTF8 = false;
  bool FHTMLMode = false;
  // Lower-case tag names whose start tags are dropped; keep sorted (AddIgnoredTag does).
  std::vector<std::string> FIgnoredTags;
  bool SkipComments = false;
  // Keep attributes with an empty value (and names without "=") as name= instead of dropping them.
  bool FKeepEmptyParams = false;
  bool FAllowTextOutsideOfTags = false;
  // Style sheet links from "<?xml-stylesheet … href=…?>", written back after the declaration.
  std::vector<std::string> FXMLStyleSheet;
  // Read "<?xml …?>" as a whole and write it back as it was.
  bool FManageXML = false;
  std::string FXMLDeclaration;

  bool FUseOnlyXMLEntities = true;
  bool FWriteIndentedLayout = false;
  bool SeparateClosedTags = false;
  bool FNoXMLHeader = false;
  bool FDontWriteNoXMLHeader = false;

  TVoXMLErrorEvent FOnError;
  TVoXMLTextEvent FOnText;
  TVoXMLTextEvent FOnComment;

  void AddIgnoredTag(std::string_view name);
  // Sets FEncoding and switches FUTF8 to match it.
  void SetEncoding(std::string_view encoding);

  // Writer primitives: all append to FData.
  void WriteXMLHeader();
  void WriteStartTag(std::string_view name, const TVoXMLParams& params, bool lineBreakForParams = false);
  void WriteClosedTag(std::string_view name, const TVoXMLParams& params, bool lineBreakForParams = false);
  // Closes the innermost open tag of that name (and any opened inside it); raises EVoXMLError
  // when no such tag is open.
  void WriteEndTag(std::string_view name);
  void WriteText(std::string_view bytes, bool contentIsUTF8 = false);
  void WriteCData(std::string_view bytes);
  void WriteComment(std::string_view text);
  void WriteLineBreak() { FData += kVoXMLLineBreak; }
  // A line break and one blank per open tag.
  void WriteIndentation();

  std::string& Output() noexcept { return FData; }
  std::size_t OpenTagCount() const noexcept { return FStack.size(); }

protected:
  // Scans the whole input and raises the events below. Lengths are explicit: zero bytes inside
  // the input are data, not its end.
  void ReadXML(std::string_view input);

  // Events. DoStartTag returns what the stack keeps as Data for a tag that stays open.
  virtual TVoXMLOneLevel* DoStartTag(std::string_view name, TVoXMLParams&& params, bool isClosed,
                                     std::size_t position) = 0;
  // After the tag was taken off the stack; implicit when an outer end tag or the end closed it.
  virtual void DoEndTag(const TVoXMLStackEntry& entry, bool implicit) = 0;
  // Raw (undecoded) text between two pieces of mark-up; followedByEndTag is also true at the end.
  virtual void DoText(std::string_view raw, bool followedByEndTag) = 0;
  virtual void DoComment(std::string text) = 0;
  virtual void DoCData(std::string_view bytes) = 0;

  void RaiseError(int code, std::size_t position) {
    if (FOnError) FOnError(code, position);
  }
  // Decodes text with the current UTF-8 setting and records FHasUTF8.
  std::string DecodeText(std::string_view raw);

  std::string FData;
  std::vector<TVoXMLStackEntry> FStack;
  std::uint32_t FNextStackId = 0;

private:
  std::size_t FindTagEnd(std::string_view text, std::size_t pos);
  void PushOpenTag(std::string_view name, TVoXMLOneLevel* data);
  void HandleTag(std::string_view tagText, std::size_t position);
  void HandleProcessingInstruction(std::string_view tagText);
  void HandleStartTag(std::string_view name, std::string_view attributeText, bool isClosed, std::size_t position);
  void HandleEndTag(std::string_view name, std::size_t position);
  void PopTop(bool implicit);
  void ParseAttributes(std::string_view text, TVoXMLParams& out);
  void WriteAttributes(const TVoXMLParams& params, bool lineBreakForParams);

  // Open tags per lower-case name, kept only while the stack is deep: an end tag that matches
  // nothing is then found out without walking the whole stack.
  std::unordered_map<std::string, std::uint32_t> FOpenNameCounts;
  bool FOpenNameCountsValid = false;
  // Positions from which the input holds no further double or single quote.
  std::size_t FNoQuoteFrom[2] = {0, 0};
};

}  // namespace folion::wp
