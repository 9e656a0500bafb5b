/*
 * Checks that a window size survives being written to a file and read back, and that text which is
 * not a plausible size yields nothing instead of a wrong size. A second test covers the line that
 * tells the player which keys parry and attack.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/WindowMemory.h"
#include "platform/engine/Input.h"
#include "support/TemporaryDirectory.h"

namespace {

TEST(WindowMemory, AKeptSizeComesBackAndADamagedOneIsIgnored) {
    struct Row {
        const char* name;
        const char* text;
        std::optional<engine::ScreenSize> size;
    };
    const Row rows[] = {
        {"a size", "540x960", engine::ScreenSize{540, 960}},
        {"landscape", "1280x720", engine::ScreenSize{1280, 720}},
        {"too small", "99x960", std::nullopt},
        {"too large", "540x9000", std::nullopt},
        {"no cross", "540 960", std::nullopt},
        {"trailing junk", "540x960px", std::nullopt},
        {"empty", "", std::nullopt},
        {"negative", "-540x960", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto parsed = app::ParseWindowSize(row.text);
        // Asserted first, because the comparison below reads both optionals and needs both to hold
        // a size.
        ASSERT_EQ(parsed.has_value(), row.size.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->width, row.size->width);
            EXPECT_EQ(parsed->height, row.size->height);
        }
    }

    testsupport::TemporaryDirectory directory;
    const auto file = app::WindowSizeFile(directory.path());
    EXPECT_FALSE(app::ReadWindowSize(file)) << "nothing kept yet";
    ASSERT_TRUE(app::WriteWindowSize(file, {720, 1280}));
    const auto kept = app::ReadWindowSize(file);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 720);
    EXPECT_EQ(kept->height, 1280);
    // The writer keeps to limits as the parser does, so a size that could not be read back is not
    // stored.
    EXPECT_FALSE(app::WriteWindowSize(file, {0, 0})) << "a size the command line would refuse";
    // Opening the stream empties the file, so the good size kept before is gone and only the
    // damaged text is left to read.
    std::ofstream(file) << "garbage\n";
    EXPECT_FALSE(app::ReadWindowSize(file));
}

TEST(KeysHint, NamesTheKeysThisKeyboardHas) {
    EXPECT_EQ(engine::ActionKeysHint({}), "Z or Left parries   X or Right attacks");
    // An empty name drops out together with its "or". The names arrive with Right before Left,
    // while the hint puts the parry key first.
    EXPECT_EQ(engine::ActionKeysHint({"", "", "Right", "Left"}), "Left parries   Right attacks")
        << "a keyboard with no X or Z key";
}

}  // namespace
