#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/GameSettings.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/http/CurlHttpClient.h"
#include "services/URLStringDownloader.h"
#include "support/LocalHttpServer.h"

namespace {

void BM_LeavingTheCreditsWhileTheAnswerHangs(benchmark::State& state) {
    testsupport::LocalHttpServer server({{"/silent", {200, "", true}}});
    for (auto _ : state) {
        platform::ScopedServices services(1);
        platform::GameSettings settings;
        settings.remoteTextAddress = server.Address("/silent");
        std::unique_ptr<platform::HttpClient> http = platform::CreateCurlHttpClient();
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
BENCHMARK(BM_LeavingTheCreditsWhileTheAnswerHangs)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
