#pragma once
// The RTF format in the reader/writer framework: a reader class that runs TVoRTFReader over the
// bound input and hands the loaded body and the other blocks to the document, and the explicit
// registration of that class under the format names "RTF" and "DOC".

#include "wp/io/CustomTextReader.h"
#include "wp/rtf/RtfReader.h"

#include <string_view>

namespace folion::wp {

class TQuilletBasicEnviroment;

class TVoRTFFormatReader : public TVoCustomTextReader {
public:
  explicit TVoRTFFormatReader(IVoIODocument* RTFDataCollection);
  ~TVoRTFFormatReader() override;

  void SetOptions(std::string_view optstr) override;
  // The receiving block of kind loaded body; headers, footers, footnotes and text boxes go to
  // blocks of their own kinds. Raises only for limits and internal faults.
  IVoParagraphBlock* Parse(platform::ByteStream& datastream) override;

  // What the last parse found besides paragraphs: sections, variables, pictures, styles.
  const TVoRTFLoadResult& LastResult() const noexcept { return FLast; }

private:
  // The load options of the framework that the RTF reader acts on.
  void applyLoadOptions(TVoRTFReaderOptions& options) const;

  TVoRTFReaderOptions FRtfOptions;
  TVoRTFLoadResult FLast;
};

// Adds the RTF reader class to the registry. Called once from the start-up registration of the
// built-in formats (static self-registration does not survive static linking).
void registerRtfFormat(TQuilletBasicEnviroment& environment);

}  // namespace folion::wp
