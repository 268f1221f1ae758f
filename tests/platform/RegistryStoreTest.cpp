/*
 * Tests RegistryStore, whose objects read and write one .reg-style text file. Values written
 * through one object are read back by a fresh object on the same file, and key and value names
 * match regardless of case. A read of the wrong type or of a missing name reads as absent, and
 * unreadable lines in the file are dropped singly. open picks a separate file per root from an
 * environment variable, and writers on several threads through one object all land.
 */
#include "platform/system/RegistryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

using namespace folion::platform;

namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test gets a directory named after the test and the process id, so parallel test
    // processes don't share files. It is wiped before and after each test.
    FDir = std::filesystem::temp_directory_path() /
           ("folion-reg-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  std::filesystem::path FDir;
};

constexpr const char* kKey = "Software\\Halvane\\LumoControl";

TEST_F(RegistryStoreTest, ValuesPersistAcrossStoreObjects) {
  {
    RegistryStore store(FDir / "user.reg");
    store.writeString(kKey, "DLLPath", "/opt/engine/libconvello.so");
    store.writeDword(kKey, "Threads", 8);
    // An empty value name stands for the key's default value. The quote, backslash and newline
    // check that the file format escapes and restores them.
    store.writeString(kKey, "", "default \"quoted\" \\ value\nline two");
  }
  RegistryStore again(FDir / "user.reg");
  // Both the key path and the value name are looked up without regard to case.
  EXPECT_EQ(again.readString("software\\HALVANE\\lumocontrol", "dllpath"), "/opt/engine/libconvello.so");
  EXPECT_EQ(again.readDword(kKey, "Threads"), 8u);
  EXPECT_EQ(again.readString(kKey, ""), "default \"quoted\" \\ value\nline two");
  // Type mismatches and missing values read as absent.
  EXPECT_FALSE(again.readDword(kKey, "DLLPath"));
  EXPECT_FALSE(again.readString(kKey, "Threads"));
  EXPECT_FALSE(again.readString(kKey, "Missing"));
  EXPECT_FALSE(again.readString("Software\\Other", "DLLPath"));
}

TEST_F(RegistryStoreTest, KeysValuesAndDeletion) {
  RegistryStore store(FDir / "user.reg");
  store.writeString("Software\\A\\B", "x", "1");
  store.createKey("Software\\A\\C");
  EXPECT_TRUE(store.keyExists("Software\\A"));
  // subKeys lists only direct children. B exists only because a value was written beneath it, C
  // only through createKey.
  EXPECT_EQ(store.subKeys("Software\\A"), (std::vector<std::string>{"B", "C"}));
  store.writeString("Software\\A\\B", "X", "2");  // same value, other case: replaced
  EXPECT_EQ(store.valueNames("Software\\A\\B"), std::vector<std::string>{"x"});
  EXPECT_EQ(store.readString("Software\\A\\B", "x"), "2");
  EXPECT_TRUE(store.deleteValue("Software\\A\\B", "x"));
  EXPECT_FALSE(store.deleteValue("Software\\A\\B", "x"));
  // Deleting a key removes its whole subtree, so a second delete finds nothing and returns false.
  EXPECT_TRUE(store.deleteKey("Software\\A"));
  EXPECT_FALSE(store.keyExists("Software\\A\\C"));
  EXPECT_FALSE(store.deleteKey("Software\\A"));
}

TEST_F(RegistryStoreTest, RootsAreIsolatedAndLocatedByEnvironment) {
  ::setenv("FOLION_REGISTRY_DIR", FDir.c_str(), 1);
  RegistryStore user = RegistryStore::open(RegistryRoot::currentUser);
  RegistryStore machine = RegistryStore::open(RegistryRoot::localMachine);
  EXPECT_EQ(user.file(), FDir / "user.reg");
  user.writeString(kKey, "DLLPath", "user");
  EXPECT_FALSE(machine.readString(kKey, "DLLPath"));
  machine.writeString(kKey, "DLLPath", "machine");
  EXPECT_EQ(user.readString(kKey, "DLLPath"), "user");
  ::unsetenv("FOLION_REGISTRY_DIR");
}

TEST_F(RegistryStoreTest, DamagedLinesAreSkipped) {
  std::filesystem::create_directories(FDir);
  // The file mixes one good string with a bare word, a dword that isn't hex, a string with no
  // closing quote and a key header with no closing bracket. Only "good" remains under Software\K,
  // and the well-formed dword after the broken header is not counted there.
  std::ofstream(FDir / "user.reg") << "[Software\\K]\n\"good\"=sz:\"yes\"\ngarbage line\n\"bad\"=dword:zz\n"
                                   << "\"unterminated\"=sz:\"no\n[broken\n\"n\"=dword:0000002a\n";
  RegistryStore store(FDir / "user.reg");
  EXPECT_EQ(store.readString("Software\\K", "good"), "yes");
  EXPECT_FALSE(store.readDword("Software\\K", "bad"));
  EXPECT_FALSE(store.readString("Software\\K", "unterminated"));
  EXPECT_EQ(store.valueNames("Software\\K").size(), 1u);
}

TEST_F(RegistryStoreTest, ConcurrentWritersLoseNothing) {
  RegistryStore store(FDir / "user.reg");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) store.writeDword(kKey, "v" + std::to_string(t * 10 + i), i);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(store.valueNames(kKey).size(), 40u);
}

}  // namespace
