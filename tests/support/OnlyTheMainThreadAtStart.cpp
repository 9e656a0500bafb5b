// The test process has one thread when its first test starts: a server, a store or
// anything else with a thread of its own belongs to the test that uses it, never to
// the building of the list of tests. A thread alive then would hold whatever lock it
// held at a fork, and a server shared by the list outlives every test that used it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class OnlyTheMainThreadAtStart final : public ::testing::Environment {
public:
    void SetUp() override {
        std::error_code error;
        std::string threads;
        int count = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            threads += " " + task.path().filename().string() + " (" + name + ")";
            ++count;
        }
        if (error) return;  // no /proc to look in
        EXPECT_EQ(count, 1) << "threads running before the first test:" << threads
                            << "; a test starts what it needs itself";
    }
};

[[maybe_unused]] ::testing::Environment* const kOnlyTheMainThreadAtStart =
    ::testing::AddGlobalTestEnvironment(new OnlyTheMainThreadAtStart);

}  // namespace
