// The format list and the paragraph side of loading and saving: where loaded paragraphs go and
// which attributes the load options remove from them.

#include "wp/model/paragraphs/ParagraphStreams.h"

#include "platform/io/ByteStream.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <mutex>
#include <utility>
#include <vector>

namespace folion::wp {

namespace {

// Name and format pairs are kept in registration order, with the mutex guarding every access.
struct FormatList {
  std::mutex lock;
  std::vector<std::pair<std::string, std::shared_ptr<const IVoParagraphFormat>>> entries;
};

FormatList& formats() {
  // The list is a function-local static, built on first call, so registrations made from other
  // static initialisers find it ready.
  static FormatList list;
  return list;
}

// Case is ignored for ASCII letters only, so "RTF" matches "rtf"; other bytes must be equal.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void TVoParagraphFormats::Register(std::string_view name, std::shared_ptr<const IVoParagraphFormat> format) {
  FormatList& list = formats();
  std::lock_guard guard(list.lock);
  // A name already present, in any case, has its format replaced and keeps its stored spelling.
  for (auto& e : list.entries)
    if (sameName(e.first, name)) {
      e.second = std::move(format);
      return;
    }
  list.entries.emplace_back(std::string(name), std::move(format));
}

void TVoParagraphFormats::Unregister(std::string_view name) {
  FormatList& list = formats();
  std::lock_guard guard(list.lock);
  // Every entry matching the name is removed.
  std::erase_if(list.entries, [name](const auto& e) { return sameName(e.first, name); });
}

std::shared_ptr<const IVoParagraphFormat> TVoParagraphFormats::Find(std::string_view name) {
  FormatList& list = formats();
  std::lock_guard guard(list.lock);
  for (const auto& e : list.entries)
    if (sameName(e.first, name)) return e.second;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------

bool TParagraph::SaveToStream(platform::ByteStream& Stream, bool OnlyChildren, std::string_view Format) const {
  const std::shared_ptr<const IVoParagraphFormat> format = TVoParagraphFormats::Find(Format);
  // An unknown format returns false and writes nothing.
  if (!format) return false;
  // Passing FNextPar as the limit writes this paragraph alone, with its children. OnlyChildren
  // writes all the children and nothing when there are none, yet still returns true.
  if (!OnlyChildren) format->WriteParagraphs(*this, FNextPar, Stream);
  else if (FChildPar) format->WriteParagraphs(*FChildPar, nullptr, Stream);
  return true;
}

bool TParagraph::SaveToString(std::string& out, bool OnlyChildren, std::string_view Format) const {
  platform::MemoryStream stream;
  if (!SaveToStream(stream, OnlyChildren, Format)) return false;
  // `out` is replaced only on success.
  out = stream.data();
  return true;
}

void TParagraph::ApplyLoadOptions(TParagraph& first, TVoLoadParOptions Options) const {
  const auto has = [Options](TVoLoadParOption o) { return (Options & loadParOption(o)) != 0; };
  // Every paragraph reached from `first` through Next() is treated.
  for (TParagraph* p = &first; p; p = p->Next()) {
    if (has(voloadpar_ClearIndents)) p->ADelAllIn({voat::IndentLeft, voat::IndentRight, voat::IndentFirst});
    if (has(voloadpar_ClearShading)) p->ADelAllFromTo(voat::BGColor, voat::BGBitMapMode);
    if (has(voloadpar_ClearDefaultCharStyles)) p->AClearCharAttr();
    // The loaded text takes the attributes the document writes with.
    if (has(voloadpar_UseWritingAttr)) {
      // The writing attribute comes from this destination paragraph, not from the loaded one.
      const std::uint32_t writing = DefaultCharAttrIndex();
      p->SetCharAttrInText(writing);
      p->FLoadedCharAttr = writing;
    }
  }
}

bool TParagraph::LoadFromStream(platform::ByteStream& Stream, std::string_view Format,
                                std::u16string_view FilenameAndPath, TVoLoadParOptions Options) {
  const std::shared_ptr<const IVoParagraphFormat> format = TVoParagraphFormats::Find(Format);
  if (!format) return false;
  // Read completely before anything changes: a reader that fails leaves this paragraph as it was.
  std::unique_ptr<TParagraph> loaded = format->ReadParagraphs(Stream, RTFProps(), FBlock, FilenameAndPath);
  const auto has = [Options](TVoLoadParOption o) { return (Options & loadParOption(o)) != 0; };
  if (has(voloadpar_AsChildrenPar)) {
    // The empty paragraph is created only when nothing was read and this paragraph has no children
    // yet.
    if (!loaded && has(voloadpar_MinOneChild) && !FChildPar) loaded = std::make_unique<TParagraph>(RTFProps(), FBlock);
    // Reading nothing counts as success and changes nothing.
    if (!loaded) return true;
    ApplyLoadOptions(*loaded, Options);
    LinkAsLastChild(loaded.release());
    prop.include(paprMustReformat);
    return true;
  }
  if (!loaded) return true;
  ApplyLoadOptions(*loaded, Options);
  // The first loaded paragraph's text joins this one; the others follow it (inside a cell as
  // the cell's paragraphs).
  TParagraph* rest = std::exchange(loaded->FNextPar, nullptr);
  if (rest) rest->FPrevPar = nullptr;
  // This paragraph takes the attributes, tabs and style of the first loaded paragraph only under
  // voloadpar_OverwriteDestParProperty.
  if (has(voloadpar_OverwriteDestParProperty)) {
    ACopy(*loaded);
    TabstopAssign(*loaded);
    FStyle = loaded->FStyle;
  }
  JoinText(*loaded);
  // The first loaded paragraph's children move here before it is discarded.
  if (loaded->FChildPar) AppendChildren(*loaded);
  if (rest) {
    if (prop.has(paprIsTable)) LinkAsLastChild(rest);
    else SetNextPar(rest);
  }
  return true;
}

bool TParagraph::LoadFromString(std::string_view Data, std::string_view Format, TVoLoadParOptions Options) {
  platform::ReadOnlyMemoryStream stream(Data);
  return LoadFromStream(stream, Format, {}, Options);
}

bool TParagraph::LoadFromFile(const std::filesystem::path& FileName, std::string_view Format, TVoLoadParOptions Options) {
  // Without a format the file's extension names it.
  std::string name(Format);
  if (name.empty()) {
    // The extension is used without its dot, so ".rtf" names "rtf".
    name = FileName.extension().string();
    if (!name.empty() && name[0] == '.') name.erase(0, 1);
  }
  // The format is checked before the file is read.
  if (!TVoParagraphFormats::Find(name)) return false;
  const std::string data = platform::readFile(FileName);
  platform::ReadOnlyMemoryStream stream(data);
  return LoadFromStream(stream, name, platform::utf8ToUtf16(FileName.string()), Options);
}

}  // namespace folion::wp
