/*
 * Checks how the environment decides the default data directory: an absolute XDG_DATA_HOME wins,
 * and any other value falls back to .local/share under HOME.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/DataDirectory.h"
#include "support/ScopedEnvironment.h"

namespace {

using testsupport::ScopedEnvironment;

TEST(DataDirectoryTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        // Null stands for an unset variable, a separate case from an empty one, though both lead
        // to the home folder.
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", "/srv/data", "/home/anne", "/srv/data/parry-pirate"},
        {"XDG_DATA_HOME with a trailing slash", "/srv/data/", "/home/anne", "/srv/data/parry-pirate"},
        {"relative XDG_DATA_HOME is ignored", "data", "/home/anne", "/home/anne/.local/share/parry-pirate"},
        {"empty XDG_DATA_HOME", "", "/home/anne", "/home/anne/.local/share/parry-pirate"},
        {"no XDG_DATA_HOME", nullptr, "/home/anne", "/home/anne/.local/share/parry-pirate"},
    };
    for (const Case& row : cases) {
        // Both variables are overridden for each row, so the values of the machine running the
        // test cannot decide the result.
        ScopedEnvironment xdg("XDG_DATA_HOME", row.xdgDataHome);
        ScopedEnvironment home("HOME", row.home);
        EXPECT_EQ(platform::DefaultDataDirectory().lexically_normal(), std::filesystem::path(row.expected)) << row.name;
    }
}

}  // namespace
