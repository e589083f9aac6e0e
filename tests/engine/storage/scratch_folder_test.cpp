/*
 * Creates two scratch folders with the same prefix, fills one with nested files, and checks that
 * both vanish when their owners go out of scope.
 */
#include "engine/storage/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, EachIsAFreshEmptyFolderAndGoesWithEverythingInIt) {
    // The paths are copied out of the inner scope, since they are checked after the folders'
    // owners have been destroyed.
    fs::path first;
    fs::path second;
    {
        const ScratchFolder a("korvath-scratch-test");
        const ScratchFolder b("korvath-scratch-test");
        ASSERT_TRUE(a.made() && b.made());
        first = a.path();
        second = b.path();
        EXPECT_NE(first, second);
        EXPECT_EQ(first.parent_path(), fs::temp_directory_path());
        EXPECT_TRUE(first.filename().string().starts_with("korvath-scratch-test-"));
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_TRUE(fs::is_empty(first));
        fs::create_directories(first / "Screenshots");
        std::ofstream(first / "Screenshots" / "shot.png") << "picture";
        std::ofstream(first / "prefs.json") << "{}";
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

}  // namespace
}  // namespace engine
