/*
 * Moves a block's paragraphs to and from byte streams. A format string is split into a format name
 * and options, and the name picks a reader or writer from the document's reader factory. A load
 * builds the text in a temporary block and swaps it into the target, then notifies the engines,
 * reformats and calls the document hooks. Blob contents keep a block's text as bytes and go
 * through the block's Text() stream to store or restore it.
 */
#include "wp/model/document/DataContents.h"

#include "wp/model/document/DataCollection.h"
#include "wp/model/document/ReaderFactory.h"
#include "wp/model/paragraphs/Paragraph.h"

namespace folion::wp {

// The split is at the first dash, and the dash stays with the options: "HTML-a-b" gives "HTML" and
// "-a-b".
void TVoRTFDataContents::SplitFormat(std::string_view text, std::string& format, std::string& options) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    format = std::string(text);
    options = std::string(text);
    return;
  }
  format = std::string(text.substr(0, dash));
  options = std::string(text.substr(dash));
}

namespace {
// Both loading and saving fail here with a document error when no factory is set on the block's
// document.
IVoReaderFactory& factoryOf(const TVoRTFDataBlock& block) {
  IVoReaderFactory* f = block.DataCollection().ReaderFactory();
  if (!f) throw EVoDocumentError("No reader or writer is registered with the document");
  return *f;
}
}  // namespace

void TVoRTFDataContents::LoadFromStream(platform::ByteStream& Stream, std::string_view LoadFormat) {
  std::string format, options;
  SplitFormat(LoadFormat, format, options);
  std::unique_ptr<IVoBlockReader> reader = factoryOf(FSource).CreateReader(format);
  if (!reader) throw EVoDocumentError("No reader for the format \"" + format + "\"");
  // The whole text is read into a block of its own first; the target changes only after a
  // complete read, so a failed load loses nothing.
  TVoRTFDataCollectionBase& owner = FSource.DataCollection();
  if (owner.BeforeLoadFromStream) owner.BeforeLoadFromStream(owner, FSource);
  TVoRTFDataBlock temp(owner);
  temp.SetKindRaw(TVoPagePropertyKind::voIsLoadedBody);
  reader->ReadBlock(Stream, temp, options);
  std::unique_ptr<TParagraph> chain = temp.TakeParagraphs();
  FSource.Clear(true);
  if (chain) FSource.AppendPar(std::move(chain));
  // This remembers the format name, without options, so that a later "AUTO" save writes the same
  // format.
  FFormat = format;
  TVoRTFDataCollectionBase& doc = FSource.DataCollection();
  doc.BroadcastToEngines(voMsgBlockLoaded, reinterpret_cast<std::intptr_t>(&FSource), nullptr);
  doc.ReformatAll(false);
  if (doc.AfterLoadFromStream) doc.AfterLoadFromStream(doc, FSource);
}

void TVoRTFDataContents::SaveToStream(platform::ByteStream& Stream, std::string_view SaveFormat) const {
  std::string format, options;
  SplitFormat(SaveFormat, format, options);
  // "AUTO" before any load falls back to "RTF".
  if (format == "AUTO") format = FFormat.empty() ? std::string("RTF") : FFormat;
  std::unique_ptr<IVoBlockWriter> writer = factoryOf(FSource).CreateWriter(format);
  if (!writer) throw EVoDocumentError("No writer for the format \"" + format + "\"");
  TVoRTFDataCollectionBase& doc = FSource.DataCollection();
  if (doc.BeforeSaveToStream) doc.BeforeSaveToStream(doc, FSource);
  writer->WriteBlock(Stream, FSource, options);
}

void TVoRTFBlobContents::Apply(TVoRTFDataBlock& target) {
  platform::ReadOnlyMemoryStream s(FData);
  // If the load throws, FOnApply is skipped and the target keeps its paragraphs.
  target.Text().LoadFromStream(s, FFormat);
  if (FOnApply) FOnApply(*this);
}

void TVoRTFBlobContents::Update(const TVoRTFDataBlock& source) {
  platform::MemoryStream s;
  source.Text().SaveToStream(s, FFormat);
  // FData changes only after the whole block has been written.
  FData = s.takeData();
}

// For example, "RTF, 2048 bytes".
std::string TVoRTFBlobContents::GetDescription() const {
  return FFormat + ", " + std::to_string(FData.size()) + " bytes";
}

}  // namespace folion::wp
