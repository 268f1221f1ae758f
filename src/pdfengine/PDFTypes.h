#pragma once
// The PDF settings of a binding. Held in one byte each and sent to the engine as 32-bit ordinals,
// so the order of the values is part of the wire contract (and of the control's type library).

#include <cstdint>

namespace folion::pdf {

enum class TPDFEncoding : std::uint8_t { none, ASCII85, Hex };

enum class TPDFCompression : std::uint8_t { uncompressed, deflate, runlength, fast_deflate };

// `auto_` stands for the value "auto", which is a keyword here.
enum class TPDFBitCompression : std::uint8_t { auto_, deflate_compression, jpeg_compression };

enum class TPDFThumbNails : std::uint8_t { no_thumbnailes, color_thumbnailes, monochrome_thumbnailes };

enum class TPDFFontMode : std::uint8_t {
  UseTrueTypeFonts,
  EmbedTrueTypeFonts,
  EmbedSymbolTrueTypeFonts,
  UseBase14Type1Fonts,
  EmbedSubsetTrueType_Charsets,
  EmbedSubsetTrueType_UsedChar,
  EmbedType3,
  EmbedCIDFonts,
};

enum class TPDFPageMode : std::uint8_t { Standard, Outlines, Thumbnails, Asfullscreen };

enum class TPDFInputFileMode : std::uint8_t {
  Ignore,
  AppendToInputPDFfile,
  ConvertInputToWatermarks,
  UseInputAsWatermark,
};

enum class TPDFJPEGCompress : std::uint8_t { jpeg_off, jpeg_10, jpeg_25, jpeg_50, jpeg_75, jpeg_100 };

template <typename E>
constexpr std::int32_t ordinal(E value) noexcept {
  return static_cast<std::int32_t>(value);
}

// The builds of the binding. The automation control's copy sends only ids 13, 22 and 23 at
// BeginDoc and always unloads the library (it has no NoFreeLib). The older control passes 8-bit
// text only (it neither asks LUMO_IsUnicodeDLL nor uses a W entry point), and its StopEngine ends
// the engine but keeps the library until the binding is destroyed.
enum class TPDFBindingVariant : std::uint8_t { program, control, legacyControl };

}  // namespace folion::pdf
