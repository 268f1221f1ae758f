#pragma once
// One document variable: a named text or binary value with the options that decide whether
// RTF files carry it and whether clearing the document keeps it.

#include "platform/core/InputLimits.h"
#include "platform/io/ByteStream.h"
#include "wp/model/attributes/VoSet.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace folion::wp {

enum TVoRTFExtraDataMode : std::uint8_t { voxText, voxData };

enum TVoRTFExtraSubType : std::uint8_t { voxDefault, voxString, voxNumber, voxBoolean, voxDate };

enum TVoRTFExtraDataOption : std::uint8_t {
  voxSaveToRTF,
  voxLoadFromRTF,
  voxDoNotClear,          // survives clearing the document
  voxDoNotRemoveOnClear,  // survives clearing the document, with its value emptied
  voxInvisible,
};
using TVoRTFExtraDataOptions = VoSet<TVoRTFExtraDataOption>;

class TVoRTFExtraDataItem {
public:
  TVoRTFExtraDataItem() = default;
  explicit TVoRTFExtraDataItem(std::u16string_view name) : FName(name) {}
  TVoRTFExtraDataItem(const TVoRTFExtraDataItem&) = delete;
  TVoRTFExtraDataItem& operator=(const TVoRTFExtraDataItem&) = delete;

  const std::u16string& Name() const noexcept { return FName; }
  void SetName(std::u16string_view name) { FName = name; }
  const std::u16string& text() const noexcept { return FText; }
  void Settext(std::u16string_view text) { FText = text; }
  platform::MemoryStream& data() noexcept { return FData; }
  const platform::MemoryStream& data() const noexcept { return FData; }
  TVoRTFExtraDataMode Mode() const noexcept { return FMode; }
  void SetMode(TVoRTFExtraDataMode mode) noexcept { FMode = mode; }
  TVoRTFExtraSubType SubType() const noexcept { return FSubType; }
  void SetSubType(TVoRTFExtraSubType t) noexcept { FSubType = t; }
  TVoRTFExtraDataOptions Options() const noexcept { return FOptions; }
  void SetOptions(TVoRTFExtraDataOptions o) noexcept { FOptions = o; }
  // The name as lists show it.
  std::u16string DisplayName() const;

  // The value alone: the text as UTF-8 for a text variable, the bytes for a data variable.
  void SaveToStream(platform::ByteStream& Stream) const;
  // Reads the rest of the stream as the value (kept in the variable's mode). Raises
  // ELimitExceeded beyond limits.maxPartBytes, EConvertError for text that is not UTF-8; the
  // value is unchanged then.
  void LoadFromStream(platform::ByteStream& Stream, const InputLimits& limits = InputLimits::defaults());
  void SaveToFile(const std::filesystem::path& file) const;
  void LoadFromFile(const std::filesystem::path& file, const InputLimits& limits = InputLimits::defaults());

  // Empties the value; name, mode, subtype and options stay.
  void Clear();
  void Assign(const TVoRTFExtraDataItem& Source);
  // One of the eleven names of the RTF information group ("Title", "Author", …).
  bool IsStandardRTFInfo() const;
  static bool IsStandardRTFInfoName(std::u16string_view name);

  std::u16string FName;
  std::u16string FText;
  platform::MemoryStream FData;
  TVoRTFExtraDataMode FMode = voxText;
  TVoRTFExtraSubType FSubType = voxDefault;
  TVoRTFExtraDataOptions FOptions;
};

}  // namespace folion::wp
