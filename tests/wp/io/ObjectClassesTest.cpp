/*
 * Tests how an environment maps file extensions and names to object classes and paragraph editor
 * classes. Extension lookup asks the create hook first and then prefers the last registered class
 * that takes the extension. A leading dot is removed and case is ignored; "TVoObject" names the
 * built-in class, and an empty extension gives the default image class. Registered classes also
 * enter the environment's own object class registry, so unregistering removes them from both
 * places. Two environments see none of each other's classes.
 */
#include "wp/io/BasicEnviroment.h"

#include "platform/text/CaseMapping.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <gtest/gtest.h>

#include <array>

namespace folion::wp::test {
namespace {

// Object classes whose class test is the extension list they were made with.
template <const char* Name>
class FakeObject : public TVoObject {
public:
  std::string ClassName() const override { return Name; }
  // Case-insensitive membership test of ext in this class's list.
  bool UseForExtension(std::string_view ext) const override {
    for (std::string_view e : exts)
      if (platform::asciiEqualsIgnoreCase(e, ext)) return true;
    return false;
  }
  // There is one list per template instance, shared by every object of that class and by every
  // test, so each fixture sets it again.
  static inline std::vector<std::string_view> exts;
};
// Each name array is a distinct template argument, so each one makes its own class with its own
// exts.
constexpr char kPng[] = "TFakeObjPng";
constexpr char kAny[] = "TFakeObjAnyImage";
using PngObject = FakeObject<kPng>;
using AnyObject = FakeObject<kAny>;
constexpr char kGif[] = "TFakeObjGif";
using GifObject = FakeObject<kGif>;

class ObjectClasses : public ::testing::Test {
protected:
  ObjectClasses() {
    PngObject::exts = {"PNG"};
    AnyObject::exts = {"PNG", "GIF"};
    // Registration order matters: kAny comes last, so it wins for PNG.
    env.RegisterVoObject(entries);
  }
  ~ObjectClasses() override { env.UnRegisterVoObject(names); }
  // No document is passed; an empty ClassName means that no class was found.
  std::string forExt(std::string_view ext) { return env.GetVoObjectForExtension(nullptr, ext).ClassName; }

  const std::array<TVoObjectClassEntry, 2> entries{{
      {kPng, {"PNG"}, [] { return std::make_unique<PngObject>(); }},
      {kAny, {"PNG", "GIF"}, [] { return std::make_unique<AnyObject>(); }},
  }};
  const std::array<std::string, 2> names{kPng, kAny};
  TQuilletBasicEnviroment env;
};

TEST_F(ObjectClasses, ChoosesTheLastClassThatTakesTheExtension) {
  struct Case {
    const char* ext;
    const char* expected;
  };
  // "..png" loses only one dot and so matches nothing; "emf" is in no list.
  const Case cases[] = {
      {"png", kAny},  {".PNG", kAny},     {"gif", kAny},  {"emf", ""},
      {"tvoobject", "TVoObject"}, {".TVoObject", "TVoObject"}, {"..png", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(forExt(c.ext), c.expected) << c.ext;
  // Registering again moves a class to the end.
  env.RegisterVoObject(std::span(entries).first(1));
  // kPng, registered again, is now last and takes png; gif still fits only kAny.
  EXPECT_EQ(forExt("png"), kPng);
  EXPECT_EQ(forExt("gif"), kAny);
}

TEST_F(ObjectClasses, ChosenClassesCreateTheirObjects) {
  // The classes live in the environment's object class registry, so object streams can name them.
  EXPECT_TRUE(env.ObjectClasses().IsRegistered(kAny));
  auto obj = env.CreateObject(env.GetVoObjectForExtension(nullptr, "gif"));
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->ClassName(), kAny);
  auto base = env.CreateObject(env.GetVoObjectForExtension(nullptr, "TVOOBJECT"));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->ClassName(), "TVoObject");
  // An empty class reference creates nothing.
  EXPECT_EQ(env.CreateObject(TVoObjectClassRef{}), nullptr);
}

TEST_F(ObjectClasses, NoExtensionGivesTheDefaultImageClass) {
  EXPECT_EQ(forExt(""), "");
  // An empty extension, or one that is just a dot, gives the default image class, and gives
  // nothing until a default is set.
  env.SetDefaultImageClass(kPng);
  EXPECT_EQ(forExt(""), kPng);
  EXPECT_EQ(forExt("."), kPng);
}

TEST_F(ObjectClasses, TheHookIsAskedFirst) {
  std::string asked;
  // The hook gets the extension without its dot but in the case it was given; a non-empty answer
  // decides the class.
  env.SetOnCreateObject([&](const IVoIODocument*, std::string_view ext) {
    asked = ext;
    return ext == "GIF" ? TVoObjectClassRef{kPng} : TVoObjectClassRef{};
  });
  EXPECT_EQ(forExt(".GIF"), kPng);
  EXPECT_EQ(asked, "GIF");
  // An empty answer leaves the choice to the lists.
  EXPECT_EQ(forExt("gif"), kAny);
  // Clearing the hook with nullptr leaves the choice to the lists alone.
  env.SetOnCreateObject(nullptr);
  EXPECT_EQ(forExt("GIF"), kAny);
}

TEST_F(ObjectClasses, UnregisteredClassesAreGoneEverywhere) {
  // Only kAny is removed. Unregistering a name that was never registered changes nothing.
  env.UnRegisterVoObject(std::span(names).last(1));
  EXPECT_EQ(forExt("gif"), "");
  EXPECT_EQ(forExt("png"), kPng);
  EXPECT_FALSE(env.ObjectClasses().IsRegistered(kAny));
  EXPECT_TRUE(env.ObjectClasses().IsRegistered(kPng));
  const std::string unknown[] = {"TFakeObjNeverRegistered"};
  env.UnRegisterVoObject(unknown);
  EXPECT_TRUE(env.ObjectClasses().IsRegistered(kPng));
}

TEST_F(ObjectClasses, TwoEnvironmentsDoNotSeeEachOthersClasses) {
  // Two engines (or two tests) in one process: each registry answers with its own classes only.
  TQuilletBasicEnviroment other;
  GifObject::exts = {"GIF"};
  const TVoObjectClassEntry gifOnly{kGif, {"GIF"}, [] { return std::make_unique<GifObject>(); }};
  other.RegisterVoObject(std::span(&gifOnly, 1));
  EXPECT_EQ(forExt("gif"), kAny);
  EXPECT_EQ(other.GetVoObjectForExtension(nullptr, "gif").ClassName, kGif);
  EXPECT_EQ(other.GetVoObjectForExtension(nullptr, "png").ClassName, "");
  EXPECT_FALSE(env.ObjectClasses().IsRegistered(kGif));
  EXPECT_FALSE(other.ObjectClasses().IsRegistered(kPng));
  // The other registry cannot create a class that was registered only in env.
  EXPECT_EQ(other.ObjectClasses().CreateByClassName(kAny), nullptr);
  EXPECT_EQ(env.ObjectClasses().CreateForExtension("GIF")->ClassName(), kAny);
  other.UnRegisterVoObject(std::span(names).first(1));  // not its class: env keeps it
  EXPECT_TRUE(env.ObjectClasses().IsRegistered(kPng));
}

TEST(ParEditors, FindsTheFirstClassByReportedName) {
  TQuilletBasicEnviroment env;
  // Two classes report "chart". Lookup takes the first one registered, and once that is
  // unregistered the next one answers.
  const TVoParEditorClass editors[] = {{"TChartEditor", "chart"}, {"TOtherChart", "chart"}, {"TCalc", "calc"}};
  env.RegisterParEditor(editors);
  ASSERT_TRUE(env.FindParEditor("chart"));
  EXPECT_EQ(env.FindParEditor("chart")->ClassName, "TChartEditor");
  EXPECT_EQ(env.FindParEditor("calc")->ClassName, "TCalc");
  EXPECT_FALSE(env.FindParEditor("none"));
  const std::string gone[] = {"TChartEditor"};
  env.UnRegisterParEditor(gone);
  EXPECT_EQ(env.FindParEditor("chart")->ClassName, "TOtherChart");
}

// An editor class as the editor control would register one.
class FakeCalcEditor : public TVoInplaceEditor {
public:
  // Data is held as given, so SaveData returns what LoadData stored.
  std::string InplaceName() const override { return "calc"; }
  std::string SaveData() const override { return data; }
  void LoadData(std::string_view d) override { data = d; }
  std::string data;
};

TEST(ParEditors, MakeEditorsThroughTheRegisteredFactory) {
  TQuilletBasicEnviroment env;
  const TVoParEditorClass editors[] = {
      {"TNoFactory", "chart"},
      {"TFakeCalc", "calc", [] { return std::make_unique<FakeCalcEditor>(); }},
  };
  env.RegisterParEditor(editors);
  const auto cls = env.FindParEditor("calc");
  // Create can be empty, as for TNoFactory, so callers check it before calling it.
  ASSERT_TRUE(cls && cls->Create);
  std::unique_ptr<TVoInplaceEditor> editor = cls->Create();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->InplaceName(), "calc");
  editor->LoadData("1+2");
  EXPECT_EQ(editor->SaveData(), "1+2");
  // A paragraph holds it like any paragraph object.
  TVoRTFProps props;
  TParagraph par(props);
  // The paragraph takes ownership of the editor and sets itself as the editor's parent.
  par.AddParagraphObject(std::move(editor));
  EXPECT_EQ(par.FirstParagraphObject()->FParentPar, &par);
  EXPECT_FALSE(env.FindParEditor("chart")->Create);
}

}  // namespace
}  // namespace folion::wp::test
