#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/ReapingHttpClient.h"
#include "platform/GameSettings.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/http/CurlHttpClient.h"
#include "services/URLStringDownloader.h"
#include "support/LocalHttpServer.h"

// The frame in which the player leaves the credits while their remote text is on its
// way from a server that took the connection and says nothing: the download's sequence
// ends, and its request is dropped. With the libcurl client alone (reaped:0) dropping
// it waits for the transfer's thread to notice; the game's client (reaped:1) lets it
// go on a thread of its own. Target: the leaving frame well under a millisecond.

namespace {

void BM_LeavingTheCreditsWhileTheAnswerHangs(benchmark::State& state) {
    const bool reaped = state.range(0) != 0;
    testsupport::LocalHttpServer server({{"/silent", {200, "", true}}});
    for (auto _ : state) {
        platform::ScopedServices services(1);
        platform::GameSettings settings;
        settings.remoteTextAddress = server.Address("/silent");
        std::unique_ptr<platform::HttpClient> http = platform::CreateCurlHttpClient();
        if (reaped) http = std::make_unique<app::ReapingHttpClient>(std::move(http));
        platform::ServiceSet set = platform::Services::Installed();
        set.settings = &settings;
        set.http = http.get();
        platform::Services::Install(set);
        engine::World world;
        engine::GameObject& object = world.CreateObject("CreditsNews");
        object.SetActive(false);
        object.Add<engine::Text>("", 38.0f);
        object.Add<game::URLStringDownloader>();
        object.SetActive(true);
        // Half a second of frames, with real time passing for the request's thread.
        for (int frame = 0; frame < 30; ++frame) {
            world.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        const auto start = std::chrono::steady_clock::now();
        object.SetActive(false);
        world.Step(1.0 / 60.0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_LeavingTheCreditsWhileTheAnswerHangs)
    ->ArgName("reaped")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
