#pragma once
// Where a command writes: a file, whose missing folders are created, or standard output for "-".

#include <string>

namespace folion::cli {

class Invocation;

// Creates `folder` and the folders above it when missing; the problem, or empty.
std::string createFolders(const std::string& folder);

// A path that a library can write to. For "-" it is a temporary file that deliver() copies to
// standard output; it is removed when the object goes.
class OutputFile {
public:
  OutputFile(const Invocation& invocation, std::string file);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool toStandardOutput() const noexcept { return FFile == "-"; }
  // The path to write; for a file its folders exist (else prepare() said why).
  const std::string& path() const noexcept { return FPath; }
  // Creates the folders of the file; the problem, or empty.
  std::string prepare();
  // Writes `bytes` to the file or standard output. Raises EVoError when it cannot.
  void write(const std::string& bytes);
  // For "-": copies what was written to path() to standard output.
  void deliver();

private:
  const Invocation& FInvocation;
  std::string FFile;
  std::string FPath;
};

}  // namespace folion::cli
