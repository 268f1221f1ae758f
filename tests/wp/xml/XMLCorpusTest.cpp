#include "platform/io/ByteStream.h"
#include "wp/xml/CustomXMLTree.h"
#include "support/Corpus.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace folion::wp;

namespace {

// The bytes of one entry of a zip package, or nullopt when the package has none of that name.
std::optional<std::string> readZipEntry(const std::filesystem::path& package, const char* entryName) {
  int error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(package.c_str(), ZIP_RDONLY, &error), &zip_discard);
  if (!archive) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive.get(), entryName, ZIP_FL_NOCASE, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive.get(), entryName, ZIP_FL_NOCASE), &zip_fclose);
  if (!file) return std::nullopt;
  std::string bytes(stat.size, '\0');
  const zip_int64_t read = zip_fread(file.get(), bytes.data(), stat.size);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return std::nullopt;
  return bytes;
}

TEST(XMLCorpus, EveryDocumentPartRoundTripsToAnEqualTree) {
  FOLION_REQUIRE_CORPUS("docx");
  std::vector<std::filesystem::path> packages;
  for (const auto& entry : std::filesystem::directory_iterator(folion::test::corpusPath("docx")))
    if (entry.path().extension() == ".docx") packages.push_back(entry.path());
  std::sort(packages.begin(), packages.end());
  ASSERT_FALSE(packages.empty());

  int checked = 0;
  for (const auto& package : packages) {
    const std::optional<std::string> part = readZipEntry(package, "word/document.xml");
    if (!part) continue;  // a few corpus files are deliberately not valid packages
    TVoCustomXMLTree first;
    first.LoadFromString(*part);
    // One top-level element, "document" under whatever prefix the producer chose.
    ASSERT_EQ(first.Root().Count(), 1) << package;
    const std::string rootName = first.Root().Item(0)->GetLowercaseName();
    EXPECT_TRUE(rootName.size() >= 8 && rootName.ends_with("document")) << package << ": " << rootName;
    const std::string saved = first.AsANSIString();
    TVoCustomXMLTree second;
    second.LoadFromString(saved);
    EXPECT_TRUE(first.Root().SameAs(second.Root())) << package;
    EXPECT_EQ(second.AsANSIString(), saved) << package;
    ++checked;
  }
  EXPECT_GT(checked, static_cast<int>(packages.size()) / 2);
}

// Real HTML is the least regular input the tree meets; it must load, and what it writes must
// read back to the same tree.
TEST(XMLCorpus, HTMLPagesLoadInHTMLMode) {
  FOLION_REQUIRE_CORPUS("html");
  const std::filesystem::path dir = folion::test::corpusPath("html");
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string text = folion::platform::readFile(entry.path());
    TVoCustomXMLTree first;
    first.FHTMLMode = true;
    first.LoadFromString(text);
    EXPECT_GT(first.Root().Count(), 0) << entry.path();  // several are fragments without <body>
    const std::string saved = first.AsANSIString();
    TVoCustomXMLTree second;
    second.FHTMLMode = true;
    second.LoadFromString(saved);
    EXPECT_TRUE(first.Root().SameAs(second.Root())) << entry.path();
    EXPECT_EQ(second.AsANSIString(), saved) << entry.path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
