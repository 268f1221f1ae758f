// Every public metafile loads and plays; every damaged one loads and plays or is rejected with a
// metafile or limit error, never a crash (the test tree runs under the sanitizers).

#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/emf/Metafile.h"

#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace folion::platform::gfx;

namespace {

// A missing folder yields an empty list, and sorting keeps the order of files and failures stable
// from run to run.
std::vector<fs::path> corpus(const char* folder) {
  std::vector<fs::path> files;
  const fs::path dir = folion::test::corpusPath(folder);
  if (!fs::is_directory(dir)) return files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

void playRecorded(const Metafile& m) {
  RecordingDevice device({DeviceKind::screen, 96, 96, {800, 600}});
  const Size natural = m.naturalSize();
  // Each extent is raised to at least 1 so that a metafile reporting zero size still plays into a
  // non-empty rectangle.
  m.play(device, {0, 0, std::max(natural.cx, 1), std::max(natural.cy, 1)}, nullptr);
  // A zero level shows that playback closed every save it opened.
  EXPECT_EQ(device.saveLevel(), 0);
}

TEST(EmfCorpus, EveryPublicMetafileLoadsAndPlays) {
  FOLION_REQUIRE_CORPUS("emf");
  const auto files = corpus("emf");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    try {
      const Metafile m = Metafile::fromFile(file);
      EXPECT_GT(m.records().size(), 1u);
      playRecorded(m);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(EmfCorpus, DamagedMetafilesAreRejectedCleanlyOrPlay) {
  FOLION_REQUIRE_CORPUS("emf-corrupted");
  const auto files = corpus("emf-corrupted");
  ASSERT_FALSE(files.empty());
  int rejected = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    try {
      playRecorded(Metafile::fromFile(file));
    } catch (const EMetafileError& e) {
      ++rejected;
      // A metafile error must carry the file name so the damaged file can be found.
      EXPECT_NE(std::string(e.what()).find(file.filename().string()), std::string::npos) << e.what();
    } catch (const folion::ELimitExceeded&) {
      ++rejected;
    }
  }
  // At least one rejection shows the damaged set really reaches the error paths.
  EXPECT_GT(rejected, 0);
}

}  // namespace
