/*
 * Maps the engine's message numbers to fixed names and formats one log line per message, falling
 * back to the number in brackets when no name is known.
 */
#include "pdfengine/EngineMessages.h"

#include "pdfengine/LumoContract.h"

namespace folion::pdf {

std::string_view engineMessageName(std::int32_t number) noexcept {
  switch (number) {
    case LUMO_MSG_BEFOREBEGINDOC: return "BeforeBeginDoc";
    case LUMO_MSG_AFTERENDDOC: return "AfterEndDoc";
    case LUMO_MSG_EMBEDFONT: return "EmbedFont";
    case LUMO_MSG_INPUTPDFFILE: return "InputPDFFile";
    case LUMO_MSG_AFTERBEGINDOC: return "AfterBeginDoc";
    case LUMO_MSG_BEFOREENDDOC: return "BeforeEndDoc";
    case LUMO_MSG_AFTERSTARTPAGE: return "AfterStartPage";
    case LUMO_MSG_BEFOREENDPAGE: return "BeforeEndPage";
    case LUMO_MSG_RTFLOAD: return "RTF LOAD";
    case LUMO_MSG_RTFPAGECOUNT: return "RTF PageCount";
    case LUMO_MSG_RTFPRINTPAGE: return "RTF PrintPage";
    // The empty view is what engineMessageLine takes as having no name, so every named case must
    // return non-empty text.
    default: return {};
  }
}

std::string engineMessageLine(std::int32_t number, std::string_view text) {
  const std::string_view name = engineMessageName(number);
  std::string line = name.empty() ? "Message[" + std::to_string(number) + "]" : std::string(name);
  line += " : ";
  line += text;
  return line;
}

}  // namespace folion::pdf
