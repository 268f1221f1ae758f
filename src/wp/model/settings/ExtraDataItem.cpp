/*
 * One document variable's value: its mode decides whether the value travels as text encoded to
 * UTF-8 or as raw bytes. The file methods only wrap the stream methods. Name lookup against the
 * RTF information names is exact here, unlike the case-blind lookup of the collection.
 */
#include "wp/model/settings/ExtraDataItem.h"

#include "platform/core/Errors.h"
#include "platform/text/Utf.h"

#include <array>

namespace folion::wp {

namespace {

constexpr std::array<std::u16string_view, 11> kStandardInfo{
    u"Title", u"Subject", u"Author", u"Keywords", u"Operator", u"DocComm",
    u"Generator", u"Manager", u"Company", u"Category", u"HLinkBase"};

}  // namespace

std::u16string TVoRTFExtraDataItem::DisplayName() const { return FName; }

void TVoRTFExtraDataItem::SaveToStream(platform::ByteStream& Stream) const {
  // Only the field that matches the mode is written; the other is ignored.
  if (FMode == voxText)
    Stream.write(platform::utf16ToUtf8(FText));
  else
    Stream.write(FData.data());
}

void TVoRTFExtraDataItem::LoadFromStream(platform::ByteStream& Stream, const InputLimits& limits) {
  // The limit is checked on the remaining size before any byte is read.
  limits.checkPartBytes(Stream.remaining(), "document variable");
  std::string bytes = Stream.readBytes();
  if (FMode == voxText) {
    // Validation comes before the assignment, so invalid bytes leave FText as it was.
    if (!platform::isValidUtf8(bytes)) throw EConvertError("The value of a text variable is not UTF-8");
    FText = platform::utf8ToUtf16(bytes);
  } else {
    FData = platform::MemoryStream(std::move(bytes));
  }
}

void TVoRTFExtraDataItem::SaveToFile(const std::filesystem::path& file) const {
  platform::MemoryStream m;
  // The whole value is built in memory first and then written in one call.
  SaveToStream(m);
  platform::writeFileAtomic(file, m.data());
}

void TVoRTFExtraDataItem::LoadFromFile(const std::filesystem::path& file, const InputLimits& limits) {
  platform::FileStream f(file, platform::FileMode::read);
  LoadFromStream(f, limits);
}

void TVoRTFExtraDataItem::Clear() {
  FText.clear();
  FData = platform::MemoryStream();
}

void TVoRTFExtraDataItem::Assign(const TVoRTFExtraDataItem& Source) {
  if (&Source == this) return;
  FName = Source.FName;
  FText = Source.FText;
  // The stream is rebuilt from Source's bytes instead of assigning the stream object.
  FData = platform::MemoryStream(Source.FData.data());
  FMode = Source.FMode;
  FSubType = Source.FSubType;
  FOptions = Source.FOptions;
}

bool TVoRTFExtraDataItem::IsStandardRTFInfo() const { return IsStandardRTFInfoName(FName); }

bool TVoRTFExtraDataItem::IsStandardRTFInfoName(std::u16string_view name) {
  // The comparison is case-sensitive: "title" is not a standard name.
  for (std::u16string_view s : kStandardInfo)
    if (s == name) return true;
  return false;
}

}  // namespace folion::wp
