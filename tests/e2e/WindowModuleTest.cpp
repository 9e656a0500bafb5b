// The game's binary opens SDL (the window module) only for a window, an offscreen
// picture or its icon: a headless run needs nothing beside the binary, and a run that
// needs the module and cannot find it says what is missing and what still works.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "RunGame.h"

namespace {

struct NeedsTheModule {
    const char* name;
    std::vector<std::string> arguments;
};

void PrintTo(const NeedsTheModule& run, std::ostream* out) { *out << run.name; }

class WindowModuleMissing : public ::testing::TestWithParam<NeedsTheModule> {
protected:
    // The binary alone, in a folder of its own: no window module beside it, none in
    // an install's library folder.
    void SetUp() override {
        binary_ = folder_.path() / "bin" / "parry-pirate";
        std::filesystem::create_directories(binary_.parent_path());
        std::filesystem::copy_file(PARRY_PIRATE_BINARY, binary_);
    }
    e2e::TempDataDir folder_;
    e2e::TempDataDir data_;
    std::filesystem::path binary_;
};

TEST_P(WindowModuleMissing, SaysWhatIsMissingAndThatHeadlessStillPlays) {
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        if (argument == "DATA") argument = data_.path().string();
        if (argument == "ICON") argument = (data_.path() / "icon.png").string();
    }
    const e2e::GameRun run = e2e::RunBinary(binary_, arguments);
    EXPECT_EQ(run.exitCode, 1) << e2e::Transcript(run);
    EXPECT_NE(run.errors.find("window module"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("--headless"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowModuleMissing,
    ::testing::Values(NeedsTheModule{"Offscreen", {"--offscreen", "--data-dir", "DATA", "--frames", "1"}},
                      NeedsTheModule{"Window", {"--data-dir", "DATA", "--frames", "1"}},
                      NeedsTheModule{"Icon", {"--write-icon", "ICON"}}),
    [](const ::testing::TestParamInfo<NeedsTheModule>& info) { return std::string(info.param.name); });

TEST_F(WindowModuleMissing, AHeadlessRunNeedsNothingBesideTheBinary) {
    const e2e::GameRun run = e2e::RunBinary(
        binary_, {"--headless", "--autoplay", "--seed", "98", "--frames", "600", "--data-dir", data_.path().string()});
    EXPECT_EQ(run.exitCode, 0) << e2e::Transcript(run);
    EXPECT_NE(e2e::LineWith(run, R"("autoplay")"), "") << e2e::Transcript(run);
}

}  // namespace
