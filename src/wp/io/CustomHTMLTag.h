#pragma once
// One tag of the tag formats (HTML, the native format, DOCX parts) read by the shared tokenizer:
// its name, kind and attributes. The tokenizer reads through the reader's character functions
// and never consumes past the tag; unterminated constructs stop at the end of the data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoCustomTextReader;
class TVoTextObjEx;
class TParagraph;

enum class TVoCustomHTMLTagTyp : std::uint8_t {
  voXMLUndefined,
  voXMLClosedTag,   // "<a/>"
  voXMLOpeningTag,
  voXMLClosingTag,  // "</a>"
  voXMLStyleSheet,
  voXMLParams,      // "<?...?>"
  voXMLComment,
  voXMLDocType,
  voXMLStartFragment,
  voXMLEndFragment,
  voXMLCDATA,
};

class TVoCustomHTMLTag {
public:
  TVoCustomHTMLTag() = default;
  virtual ~TVoCustomHTMLTag() = default;

  // Reads a tag; the reader stands just after "<".
  static std::unique_ptr<TVoCustomHTMLTag> ReadCreate(TVoCustomTextReader& Source);
  // The same into this record (subclasses read values their own way).
  void Read(TVoCustomTextReader& Source);

  // Longest tag or attribute name; a longer tag name leaves the tag undefined.
  static constexpr std::size_t voMaxTagName = 50;
  // Longest piece of a comment.
  static constexpr std::size_t voMaxCommentPiece = 999;
  // Keeps trailing blanks of CDATA sections (process-wide, off by default).
  static void SetKeepWhiteSpace(bool on) noexcept;
  static bool KeepWhiteSpace() noexcept;

  std::u16string FName;
  std::string FNameLowercase;  // ASCII lower case of the name
  TVoCustomHTMLTagTyp FTyp = TVoCustomHTMLTagTyp::voXMLUndefined;
  std::vector<std::string> FParamNames;  // lower-cased, parallel to the values
  std::vector<std::u16string> FValues;   // as read (comments and CDATA: the text pieces)
  TParagraph* FSavePar = nullptr;        // for the reader to remember where the element began
  int FSavedLevel = 0;

  // ---- attribute access ----
  bool NameEqual(std::string_view lowercase) const { return FNameLowercase == lowercase; }
  bool HasParam(std::string_view name) const { return ParamIndex(name) >= 0; }
  int ParamIndex(std::string_view name) const;  // −1 if absent; the name without regard to case
  int ParamCount() const noexcept { return static_cast<int>(FParamNames.size()); }
  std::string ParamName(int i) const;
  std::u16string GetParam(int i) const;  // name, "=", value
  std::u16string ParamString(std::string_view name, std::u16string_view Default = {}) const;
  std::u16string ParamStringValue(int i) const;
  int ParamValue(std::string_view name, int Default) const;
  int ParamValue(int i, int Default) const;
  // Digits with at most one "." give the number; the first other character starts the unit.
  double ParamValueF(std::string_view name, std::u16string& AUnit, double Default) const;
  bool ParamEqual(std::string_view name, std::u16string_view value) const;  // without regard to case
  bool ParamEqualsTrue(std::string_view name) const;   // "1" or "true"
  bool ParamEqualsFalse(std::string_view name) const;  // "0" or "false"
  // Index of the value in Strings plus Offset. With ExceptionIfNotFound a missing attribute
  // raises "Param %s not found in <%s>!" and an unknown value "Param %s in <%s> has unexpected
  // value %s!"; otherwise both give -1.
  int ParamStringInArray(std::string_view name, const std::vector<std::u16string>& Strings,
                         bool ExceptionIfNotFound, int Offset) const;
  // One line per attribute: name, "=", value.
  void AssignParamsTo(std::vector<std::u16string>& list) const;
  void AddExtraParamToObject(std::string_view name, TVoTextObjEx& TxtObject) const;
  void AddParam(std::string_view name, std::u16string_view value);
  void SetName(std::u16string_view name);

  // The value with "&#0;" → byte 0, "&name;" through the HTML entity table ("&" kept literally
  // when unknown), "%%" → "%", "%" + two hex digits → that byte. 8-bit ANSI (code page 1252)
  // with NoUTF8, else UTF-8.
  std::string NormalizedParamString(std::string_view name, std::string_view Default, bool NoUTF8 = false) const;
  // The same in UTF-8, without "%" handling when IgnorePCSigns.
  std::string NormalizedParamUTF8String(std::string_view name, std::string_view Default, bool IgnorePCSigns) const;

  // Whether the tag reader accepts ":" in attribute names.
  bool fXMLExpectPrefix = false;

protected:
  // Reads one attribute value after "="; subclasses read values their own way.
  virtual std::u16string ReadValue(TVoCustomTextReader& Source);
};

// Decoding of an attribute value, shared by the tag formats.
std::string normalizeParamValue(std::u16string_view value, bool NoUTF8, bool HandlePercent);

}  // namespace folion::wp
