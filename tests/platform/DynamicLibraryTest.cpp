/*
 * Exercises DynamicLibrary against the plugin at FOLION_TEST_PLUGIN. It covers typed lookup of
 * exports, lastError text that names whatever the loader could not find, and ownership that moves
 * between objects and leaves the moved-from one unloaded.
 */
#include "platform/system/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace folion::platform;

namespace {

TEST(DynamicLibrary, LoadsAndFindsExports) {
  DynamicLibrary lib;
  ASSERT_TRUE(lib.load(FOLION_TEST_PLUGIN)) << lib.lastError();
  auto add = lib.function<std::int32_t (*)(std::int32_t, std::int32_t)>("folion_test_add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(40, 2), 42);
  auto name = lib.function<const char* (*)()>("folion_test_name");
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name(), "test plugin");
}

TEST(DynamicLibrary, MissingExportsAndLibrariesReportTheLoaderMessage) {
  DynamicLibrary lib;
  ASSERT_TRUE(lib.load(FOLION_TEST_PLUGIN));
  EXPECT_EQ(lib.symbol("no_such_export"), nullptr);
  EXPECT_NE(lib.lastError().find("no_such_export"), std::string::npos);
  EXPECT_EQ(lib.symbol("folion_test_hidden"), nullptr);

  DynamicLibrary missing;
  EXPECT_FALSE(missing.load("/nonexistent/libnothing.so"));
  EXPECT_NE(missing.lastError().find("libnothing.so"), std::string::npos);
  EXPECT_FALSE(missing.isLoaded());
  EXPECT_EQ(missing.symbol("x"), nullptr);
  // An empty path is expected to fail rather than load anything.
  EXPECT_FALSE(missing.load(""));
}

TEST(DynamicLibrary, OwnershipMovesAndUnloads) {
  DynamicLibrary a;
  ASSERT_TRUE(a.load(FOLION_TEST_PLUGIN));
  // Moving hands over the handle, so only b can resolve symbols. After unload, lookups return null
  // again.
  DynamicLibrary b = std::move(a);
  EXPECT_FALSE(a.isLoaded());
  EXPECT_TRUE(b.isLoaded());
  EXPECT_NE(b.symbol("folion_test_add"), nullptr);
  b.unload();
  EXPECT_FALSE(b.isLoaded());
  EXPECT_EQ(b.symbol("folion_test_add"), nullptr);
}

}  // namespace
