// Feeds arbitrary text to the automation console of a headless game, line by line,
// and checks that every reply is one line of valid UTF-8 JSON. Each input gets a
// small budget of frames, so a long wait ends the session instead of the run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/GameApp.h"
#include "platform/Services.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/console/Console.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/Time.h"

namespace {

constexpr int kFramesPerInput = 120;

// The game, with a frame budget that the console cannot exceed.
class BudgetedHost final : public console::ConsoleHost {
public:
    explicit BudgetedHost(app::GameApp& game) : game_(game) {}
    void Refill() { framesLeft_ = kFramesPerInput; }

    engine::World& world() override { return game_.world(); }
    bool RunFrame() override { return framesLeft_-- > 0 && game_.RunFrame(); }
    bool SaveScreenshot(const std::string& path, std::string& error) override {
        return game_.SaveScreenshot(path, error);  // headless: always refused
    }
    void WriteState(console::JsonWriter& json) override { game_.WriteState(json); }
    platform::KeyValueStore& store() override { return game_.store(); }
    // Fuzzed paths must not land files anywhere.
    bool StartRecording(const std::string&, std::string& error) override {
        error = "no recordings while fuzzing";
        return false;
    }
    bool StopRecording(std::string&, std::string& error) override {
        error = "no recordings while fuzzing";
        return false;
    }
    void AdvertAnswered(const std::string& answer) override { game_.AdvertAnswered(answer); }
    bool SetDay(const std::string& day, std::string& shown, std::string& error) override {
        return game_.SetDay(day, shown, error);
    }

private:
    app::GameApp& game_;
    int framesLeft_ = 0;
};

struct Game {
    static constexpr engine::ScreenSize kScreen{540, 960};
    platform::ScopedServices services{5};
    backend::HeadlessBackend backend{kScreen};
    engine::FixedClock clock;
    app::GameApp app{backend, clock, services.store(), kScreen};
    BudgetedHost host{app};

    Game() { app.Start(0); }
};

void CheckReplies(const std::string& output) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!console::IsValidUtf8(line) || line.empty() || line.front() != '{' || line.back() != '}') std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game* game = new Game();
    game->host.Refill();
    std::ostringstream out;
    console::Console console(game->host, out);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (!console.Execute(text.substr(at, end - at))) break;
        at = end + 1;
    }
    CheckReplies(out.str());
    return 0;
}
