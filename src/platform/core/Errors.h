#pragma once
// Exception hierarchy of Folion. Every error that the engine raises with a message text of its
// own vocabulary derives from EVoError; the message is UTF-8 and is shown to the user as is.

#include <stdexcept>
#include <string>

namespace folion {

class EVoError : public std::runtime_error {
public:
  explicit EVoError(const std::string& message) : std::runtime_error(message) {}
};

// Reading from or writing to a byte stream failed (short read, full disk, closed stream).
class EStreamError : public EVoError {
public:
  using EVoError::EVoError;
};

// A file or folder operation of the operating system failed; the message names the path.
class EFileError : public EVoError {
public:
  EFileError(const std::string& message, int osError) : EVoError(message), FOSError(osError) {}
  int osError() const noexcept { return FOSError; }

private:
  int FOSError;
};

// Text could not be converted (unknown code page, invalid data where no replacement is allowed).
class EConvertError : public EVoError {
public:
  using EVoError::EVoError;
};

// Input tripped one of the hostile-input limits (see InputLimits).
class ELimitExceeded : public EVoError {
public:
  ELimitExceeded(const std::string& limitName, const std::string& message)
      : EVoError(message), FLimitName(limitName) {}
  const std::string& limitName() const noexcept { return FLimitName; }

private:
  std::string FLimitName;
};

// An internal invariant does not hold. The message names the source module and line.
class EAssertionFailed : public EVoError {
public:
  using EVoError::EVoError;
};

}  // namespace folion
