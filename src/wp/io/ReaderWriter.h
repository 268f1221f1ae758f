#pragma once
// The base of every format's reader and writer: the document it works on, the attribute
// interface, problems, the option flags of the option grammar, the numbering map of an import
// and the images processed. A reader or writer serves one load or save and is then destroyed.

#include "wp/io/EmbeddedData.h"
#include "wp/io/IODocument.h"
#include "wp/io/IOOptions.h"
#include "wp/io/ReadProblem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folion::wp {

class TQuilletBasicEnviroment;
class TVoRTFProps;
class TVoStoredCharAttrInterface;
class TVoTextStyle;
class TVoTextObjEx;
class TVoRTFNumberingStyle;

// One numbering style met by an import: the id in the file, the id it got, the style created.
struct TVoCustomIONumMap {
  std::int32_t OldNr = 0;
  std::int32_t NewNr = 0;
  TVoRTFNumberingStyle* ele = nullptr;  // observed
};

// The system ANSI code page, or 1252 when that is below 2.
int defaultOptCodePage() noexcept;

class TQuilletReaderWriter {
public:
  // Raises EVoIOClassError "We need a TVoRTFDataCollection and RTFProperties" without both.
  explicit TQuilletReaderWriter(IVoIODocument* RTFDataCollection);
  virtual ~TQuilletReaderWriter();
  TQuilletReaderWriter(const TQuilletReaderWriter&) = delete;
  TQuilletReaderWriter& operator=(const TQuilletReaderWriter&) = delete;

  // Option words ("-nostyles,-noimages"); formats add their own words and call the base.
  virtual void SetOptions(std::string_view optstr);

  IVoIODocument& Document() const noexcept { return *FRTFDataCollection; }
  TVoRTFProps& Props() const noexcept { return *FRTFProps; }

  // ---- processed images ----
  int ProcessedImageCount() const noexcept { return static_cast<int>(FProcessedImages.size()); }
  TVoTextObjEx* ProcessedImageObj(int i) const;
  // Only objects that carry an image are added.
  void AddProcessedImage(TVoTextObjEx* obj);
  void ProcessedImageObjRemove(int i);

  // ---- numbering map ----
  // The new id of an old one; unknown ids stay as they are.
  std::int32_t MapNumberId(std::int32_t OldNr) const;

  // The registry the load or save runs with (set by the load and save flows before Parse or
  // WriteText): object classes for embedded data come from it, never from process-wide state.
  // None for a reader or writer driven by hand; embedded objects then stay placeholders.
  const TQuilletBasicEnviroment* FEnvironment = nullptr;
  // The format the registry chose this class for ("RTF"); empty when the caller gave the reader.
  std::string FFormatName;
  // What the load and save flows set once the registry chose the class.
  void BindToRegistry(const TQuilletBasicEnviroment& env, std::string formatName) {
    FEnvironment = &env;
    FFormatName = std::move(formatName);
  }

  IVoIODocument* FRTFDataCollection;
  TVoRTFProps* FRTFProps;
  std::unique_ptr<TVoStoredCharAttrInterface> FAttrInterface;
  std::unique_ptr<TVoTextStyle> FCurrentStyle;
  // Faults met while reading, in input order: at most kMaxReadProblems, the rest counted in
  // FProblemsNotListed. Cleared at every parse.
  std::vector<TVoReadProblem> FProblems;
  std::size_t FProblemsNotListed = 0;
  // `offset` is the byte offset in the input as the load was given it (-1: no one place).
  void AddProblem(std::int64_t offset, std::string message) {
    addReadProblem(FProblems, FProblemsNotListed, offset, std::move(message));
  }
  // The problems as a load report lists them (with the closing count of those not listed).
  std::vector<TVoReadProblem> ProblemReport() const { return closedReadProblems(FProblems, FProblemsNotListed); }

  // Option flags (SetOptions).
  bool FOptNoBinary = false, FOptNoVariables = false, FOptNoPageInfo = false, FOptNoPageBreaks = false;
  bool FOptNoDefaultFont = false, FOptNoCompression = false, FOptNoParNames = false, FOptOnlyBody = false;
  bool Fwriteheaderfooter = false, FOptInheritParAttr = false, FOptIgnoreFonts = false;
  bool FOptIgnoreFontSize = false, FOptNoNumStyles = false, FOptNoStyles = false, FOptNoImages = false;
  bool FOptBaseText = false, FOptDontWriteOpenGroups = false, FOptNoMergeFields = false;
  bool FOptNoBookmarks = false, FOptNoHyperlinks = false, FOptIgnoreKeepN = false, FOptNoStartTags = false;
  bool FOptUTF8 = false, FOptNoafsProtected = false, FOptIgnoreCollapsedPar = false, FOptAlwaysEmbed = false;
  bool FOptDontAddRTFVariables = false, FOptDivTree = false, FOptSoftlinebreaks = false;
  bool FOptNoInplaceEditors = false, FOpt_dontnesttable = false, FOptAddOutlineLevels = false;
  bool FClipboardOperation = false, _ListImages = false;
  std::u16string FImgPath, FCssPath;
  bool _DefImgPath = true;
  int FOptCodePage;
  bool HasOptCodePage = false;
  bool FOptUnicode = false;

  std::vector<TVoCustomIONumMap> FNumberMap;
  std::vector<TVoTextObjEx*> FProcessedImages;  // observed
  std::vector<std::unique_ptr<TVoTextReaderWriterEmbeddedData>> FEmbeddedImageElements;
  bool _UseImageElements = false;

  bool fXMLExpectPrefix = false, _UseHTMLStruct = false, FSupportTableTemplate = false;
  bool FWriteSection = false;
  std::u16string FilenameAndPath;
};

}  // namespace folion::wp
