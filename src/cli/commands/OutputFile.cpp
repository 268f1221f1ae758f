/*
 * Gives commands one destination for output. For a file it is the path itself, whose parent
 * folders are created before writing. For "-" it is a mkstemp temporary file whose contents
 * deliver() copies to standard output and which the destructor removes. write() skips the
 * temporary file for "-" and sends bytes straight to the console.
 */
#include "cli/commands/OutputFile.h"

#include "cli/Command.h"
#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace folion::cli {

std::string createFolders(const std::string& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create the folder " + folder + ": " + ec.message();
  return {};
}

OutputFile::OutputFile(const Invocation& invocation, std::string file)
    : FInvocation(invocation), FFile(std::move(file)), FPath(FFile) {
  if (!toStandardOutput()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "folion-out-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw EVoError("cannot create a temporary file for standard output");
  ::close(fd);
  FPath = pattern;
}

OutputFile::~OutputFile() {
  std::error_code ec;
  if (toStandardOutput()) std::filesystem::remove(FPath, ec);
}

std::string OutputFile::prepare() {
  if (toStandardOutput()) return {};
  return createFolders(std::filesystem::path(FPath).parent_path().string());
}

void OutputFile::write(const std::string& bytes) {
  if (toStandardOutput()) {
    FInvocation.console().out << bytes << std::flush;
    return;
  }
  if (const std::string problem = prepare(); !problem.empty()) throw EVoError(problem);
  platform::writeFileAtomic(FPath, bytes);
}

void OutputFile::deliver() {
  if (toStandardOutput()) FInvocation.console().out << platform::readFile(FPath) << std::flush;
}

}  // namespace folion::cli
