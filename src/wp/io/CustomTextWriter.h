#pragma once
// The base of every writer: the traversal that walks blocks, tables, rows, cells, paragraphs,
// characters and objects and calls one hook per element (each format overrides the hooks it
// needs), and the output primitives behind one growable buffer.

#include "wp/io/IOOptions.h"
#include "wp/io/ReaderWriter.h"
#include "wp/model/paragraphs/ParagraphTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folion::platform {
class ByteStream;
}

namespace folion::wp {

class IVoParagraphBlock;
class TParagraph;
class TVoTextStyle;
class TVoTextObjEx;

class TVoCustomTextWriter : public TQuilletReaderWriter {
public:
  explicit TVoCustomTextWriter(IVoIODocument* RTFDataCollection);
  ~TVoCustomTextWriter() override;

  // Writes a whole block (par_s none) or the range (par_s, start_pos) … (par_e, end_pos);
  // end_pos −1 is the end of par_e. False when any step reported an error.
  bool WriteText(platform::ByteStream& fpOut, IVoParagraphBlock* RTFData, TParagraph* par_s = nullptr,
                 TParagraph* par_e = nullptr, std::int32_t start_pos = 0, std::int32_t end_pos = -1);

  // ---- hooks (the base does nothing and answers true) ----
  virtual void InitWriting() {}
  virtual bool WriteHeader() { return true; }
  virtual bool WriteElements(int SectionID);
  virtual bool WriteMainText();
  virtual bool WriteFooter() { return true; }
  virtual bool WriteTable(TParagraph& par, TVoTextStyle* Style, bool Start);
  virtual bool WriteRow(TParagraph& par, TVoTextStyle* Style, bool Start, bool IsFirst);
  virtual bool WriteCell(TParagraph& par, TVoTextStyle* Style, bool Start);
  virtual bool WriteParagraphStart(TParagraph& par, TVoParagraphType ParagraphType, TVoTextStyle* Style);
  virtual bool WriteParagraphEnd(TParagraph& par, TVoParagraphType ParagraphType, bool NeedNL);
  virtual bool WriteLevelEnd(TParagraph& par);
  virtual bool UpdateCharAttr(std::uint32_t index);
  virtual bool UpdateCharAttrEx(std::uint32_t index, TParagraph& par, std::int32_t posinpar);
  virtual bool CloseCharAttrTags() { return true; }
  virtual bool WriteChar(char16_t aChar);
  virtual bool WriteHyphen() { return true; }
  virtual bool WriteObject(TVoTextObjEx& TextObject, TParagraph& par, std::int32_t posinpar);
  virtual bool WriteParText(TParagraph& par, std::int32_t start, std::uint32_t charattr, std::int32_t end);
  // Per block: false from the before hook skips the block; false from the after hook sets FError.
  virtual bool BeforeWriteElement(const TVoIOBlockInfo& block);
  virtual bool AfterWriteElement(const TVoIOBlockInfo& block);
  virtual void AfterLastElementOfKind(int kind);

  // ---- output primitives (each answers whether the bytes were taken) ----
  bool WriteString(std::string_view s);  // widened to 16-bit units in 16-bit mode
  // High byte first when LittleEndian is set (stored files and peers depend on this order);
  // 128–159 are taken as code page 1252 (129, 141, 143, 144, 157 stay).
  bool WriteWideChar(char16_t c);
  bool WriteTranslatedString(std::u16string_view s);  // in FOptCodePage (UTF-8 with FOptUTF8)
  bool WriteStringAndValue(std::string_view s, std::int64_t Value);
  bool WriteInteger(std::int64_t v);
  bool WriteFloat(double v);
  bool WriteBase64Encoded(std::string_view bytes);
  bool WriteHexEncoded(std::string_view bytes, std::size_t Offset = 0);
  bool WriteHTMLString(std::string_view s);
  bool WriteHTMLStringW(std::u16string_view s);
  bool WriteHTMLChar(char16_t c);        // 16-bit
  bool WriteHTMLChar8(std::uint8_t c);   // 8-bit
  bool WriteXMLTag(std::string_view name, std::string_view Params);
  bool CloseXMLTags();
  bool WriteStream(platform::ByteStream& stream, bool AsHex, std::size_t Offset = 0);
  bool WriteBuffer(std::string_view buffer, bool AsHex);
  bool WriteBufferFlush();
  // Flushes, then the stream position.
  std::uint64_t GetWritePosition();
  // Discards the buffer and moves the stream.
  void SetWritePosition(std::uint64_t pos);

  // ---- images ----
  // The reference to write for an image; DontSave set when the hook vetoed or nothing was
  // written. Names taken from document content lose their directories and "..".
  std::u16string ExportImage(TVoTextObjEx& TextObject, bool& DontSave);

  // ---- state ----
  platform::ByteStream* fpOut = nullptr;  // observed while writing
  std::string FWriteBuffer;
  static constexpr std::size_t voWriteBufferSize = 8192;
  int LockWriting = 0;
  std::vector<std::string> FWrittenXMLTags;
  std::vector<TVoTextObjEx*> FOpenCodes;                 // observed
  std::vector<IVoParagraphBlock*> FWrittenElements;      // observed
  IVoParagraphBlock* FRTFData = nullptr;
  TParagraph* par_s = nullptr;
  TParagraph* par_e = nullptr;
  std::int32_t posinpar_s = 0, posinpar_e = -1;
  bool WriteOnlySelection = false, WriteCellSelection = false, WriteImagePlaceholder = false;
  TParagraph* WritingPar = nullptr;
  std::int32_t WritingPosInPar = 0;
  TVoTextStyle* WritingParStyle = nullptr;
  bool ParStart = false;
  int FATableLevel = 0;
  int _runlevel = 0;
  bool SkipToClosingObj = false;
  std::uint32_t last_charattr_index = 0xFFFFFFFFu;
  bool FWrittenBody = false;
  bool FError = false;
  bool FNeedEndPar = false, LittleEndian = false, FNeedSpace = false, fIsTextWriter = false;
  bool FNeedWriteCell = false, FDontSeparateTables = false, bWriteParTree = false;
  bool FNeedEndParInSelections = false, bWriteSubTexts = false, FSPANnoATTR = false, FHyperlinkNoATTR = false;
  TVoTextWriterModes WriterModes;
  std::uint32_t DontSaveElements = 1u << 5;  // bit per block kind; voIsDeleted
  int FGlobalSectionID = -1;
  TStoreOptionSet FStoreOptions;
  THTMLStoreOptionSet FHTMLStoreOptions;
  std::u16string FSavePath, FSaveName, FCurrentImageName;
  int FImageCounter = 0;

private:
  bool put(std::string_view bytes);
  bool traverse();
  bool writeCellSelection();
  bool writePar(TParagraph& par);
  bool writeParChars(TParagraph& par, std::int32_t from, std::int32_t to);
  void fail() noexcept { FError = true; }

  bool FReachedEnd = false;        // the last paragraph of the range was written
  bool FWritingBeforeBody = false;  // the element pass before the main text
};

// A file name from document content made safe for a target folder: directory parts, drive
// letters and ".." removed; empty when nothing usable remains.
std::u16string safeExportFileName(std::u16string_view name);

}  // namespace folion::wp
