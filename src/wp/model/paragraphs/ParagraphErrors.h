/*
 * Declares `EVoParagraphError`, which takes `EVoError`'s constructors unchanged and adds nothing,
 * together with the fixed message texts that paragraph and table code raises it with.
 */
#pragma once
// Errors raised by paragraph and table operations; the message is the user-facing text.

#include "platform/core/Errors.h"

namespace folion::wp {

// Being a distinct type, it lets a handler catch paragraph failures apart from other `EVoError`
// kinds.
class EVoParagraphError : public EVoError {
public:
  using EVoError::EVoError;
};

namespace parerr {
inline constexpr const char* kCannotAssignNil = "Cannot assign <nil>!";
inline constexpr const char* kCircularReference = "Circular reference!";
inline constexpr const char* kDifferentProps = "The paragraphs must not use different RTFDataProps!";
inline constexpr const char* kWrongPrevPar = "wrong operation for prevpar";
inline constexpr const char* kCreateTableNil = "CreateTable - AfterPar may not be nil";
inline constexpr const char* kBeginRowNotTable = "Execute BeginRow only for paragraphs created by CreateTable";
inline constexpr const char* kAppendNewRow = "AppendNewRow requires a table or row paragraph!";
inline constexpr const char* kAppendNewCell = "AppendNewCell requires a cell or row paragraph!";
inline constexpr const char* kWrongIndex = "Wrong Index";
}  // namespace parerr

}  // namespace folion::wp
