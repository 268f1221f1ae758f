/*
 * Checks how TVoCustomTextWriter::ExportImage places image data. It can write numbered files
 * beside the target document, write into an image folder given by an option, take a name from the
 * object but cut it down to a bare file name, or collect the data as image elements. Each test
 * gets its own empty temporary folder, and the writer's target path is doc.htm inside it, so files
 * come out as doc_0001.png and so on. image() makes an image text object whose data object reports
 * the png extension and holds fixed bytes, so written files can be compared.
 */
#include "wp/io/CustomTextWriter.h"

#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/model/textobjects/VoObject.h"

#include "IOFakes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace folion::wp::test {
namespace {

namespace fs = std::filesystem;

class PngObject : public TVoObject {
public:
  // The exported file takes its extension from this value.
  std::string CurrentExt() const override { return "png"; }
};

class ImageExport : public ::testing::Test {
protected:
  ImageExport() {
    // The random seed and the test name keep the folders of separate runs and tests apart.
    // remove_all clears anything an earlier run left behind.
    dir = fs::temp_directory_path() / ("folion_io_export_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    w.FilenameAndPath = platform::utf8ToUtf16((dir / "doc.htm").string());
  }
  ~ImageExport() override { fs::remove_all(dir); }

  std::unique_ptr<TVoTextObjEx> image(std::u16string name = u"") {
    auto o = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjImage);
    o->SetObjectOwner(&owners);
    auto data = std::make_unique<PngObject>();
    data->SetData("PNGDATA");
    o->SetObjRef(std::move(data));
    o->SetName(std::move(name));
    return o;
  }

  fs::path dir;
  TVoObjectOwnerList owners;
  FakeIODocument doc;
  TVoCustomTextWriter w{&doc};
};

TEST_F(ImageExport, NumberedFilesNextToTheTarget) {
  // With the attachment list kept, files go next to the target. The counter rises with each
  // export, and each export clears dontSave and adds an attachment.
  doc.keepAttachments = true;
  bool dontSave = true;
  auto a = image(), b = image();
  EXPECT_EQ(w.ExportImage(*a, dontSave), u"./doc_0001.png");
  EXPECT_FALSE(dontSave);
  EXPECT_EQ(w.ExportImage(*b, dontSave), u"./doc_0002.png");
  EXPECT_EQ(platform::readFile(dir / "doc_0002.png"), "PNGDATA");
  EXPECT_EQ(doc.attachments.size(), 2u);
}

TEST_F(ImageExport, ImagePathRelativeToTheTargetFolder) {
  // The path option makes the writer create img under the target folder even without attachments.
  // The returned reference uses "/" whatever separator the option had.
  w.SetOptions("HTML-imgpath:\"\\img\",");
  bool dontSave = true;
  auto a = image();
  EXPECT_EQ(w.ExportImage(*a, dontSave), u"./img/doc_0001.png");
  EXPECT_TRUE(fs::exists(dir / "img" / "doc_0001.png"));
}

TEST_F(ImageExport, NamesFromTheDocumentStayInsideTheFolder) {
  doc.keepAttachments = true;
  const std::pair<std::u16string, std::string> cases[] = {
      {u"../../etc/passwd", "passwd.png"},
      {u"..\\..\\evil.png", "evil.png"},
      {u"C:evil.png", "evil.png"},
      {u"....png", "png.png"},  // ".." removed, leading dots dropped
      {u"a..b.png", "ab.png"},
      {u"sub/..", ""},  // nothing usable: the numbered name
  };
  // Cases with an empty expected name only check the shape of the reference: it must begin with
  // "./" and hold no "..", as the numbered name does.
  for (const auto& [name, file] : cases) {
    bool dontSave = true;
    auto o = image(name);
    const std::u16string ref = w.ExportImage(*o, dontSave);
    const std::string expected = file.empty() ? "" : "./" + file;
    if (!file.empty()) {
      EXPECT_EQ(platform::utf16ToUtf8(ref), expected) << platform::utf16ToUtf8(name);
    }
    EXPECT_TRUE(ref.starts_with(u"./")) << platform::utf16ToUtf8(ref);
    EXPECT_EQ(ref.find(u".."), std::u16string::npos);
  }
  // Every created entry must sit directly in dir, so no name was allowed to make a subfolder.
  for (const auto& entry : fs::recursive_directory_iterator(dir.parent_path() / dir.filename()))
    EXPECT_EQ(entry.path().parent_path(), dir);
}

TEST_F(ImageExport, CollectedImagesAndVetoes) {
  // With image elements on, the data is kept in FEmbeddedImageElements instead of files. An object
  // with a source answers that source, and the second collected image without one is referred to
  // as "image2".
  w._UseImageElements = true;
  bool dontSave = true;
  auto a = image();
  a->SetSource(u"http://example.invalid/a.png");
  auto b = image();
  EXPECT_EQ(w.ExportImage(*a, dontSave), u"http://example.invalid/a.png");
  EXPECT_EQ(w.ExportImage(*b, dontSave), u"image2");
  ASSERT_EQ(w.FEmbeddedImageElements.size(), 2u);
  EXPECT_EQ(w.FEmbeddedImageElements[1]->FData.data(), "PNGDATA");

  TVoCustomTextWriter plain(&doc);  // no attachment list, no image path: nothing is written
  auto c = image();
  EXPECT_EQ(plain.ExportImage(*c, dontSave), u"");
  EXPECT_TRUE(dontSave);
  // An image object without a data object also yields an empty reference and leaves dontSave set.
  TVoTextObjEx empty(TVoTextObjType::voobjImage);
  EXPECT_EQ(plain.ExportImage(empty, dontSave), u"");
  EXPECT_TRUE(dontSave);
}

TEST(SafeExportFileName, Table) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"pic.png", u"pic.png"}, {u"/abs/pic.png", u"pic.png"}, {u"..", u""},
      {u"a\x01" u"b", u"ab"},   {u"x?*|.png", u"x.png"},       {u" .hidden", u"hidden"},
  };
  // Each case runs the file name filter on its own. Directories, control characters, the
  // characters ?*| and leading spaces and dots are dropped, and ".." leaves nothing.
  for (const auto& [in, out] : cases) EXPECT_EQ(safeExportFileName(in), out) << platform::utf16ToUtf8(in);
}

}  // namespace
}  // namespace folion::wp::test
