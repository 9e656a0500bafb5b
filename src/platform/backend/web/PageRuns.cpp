#include "platform/backend/web/PageRuns.h"

#include <emscripten.h>

#include <utility>

#include "app/GameApp.h"
#include "app/Recording.h"
#include "app/SharedRun.h"
#include "flow/Scene.h"
#include "platform/Log.h"
#include "platform/backend/web/WebBackend.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/Ui.h"

// The page half, in PageRuns.js.
extern "C" {
void ParryRunsStart(double mostBytes);
void ParryRunsDownload(const char* name, const char* text, int length);
void ParryRunsShowOpener(int shown);
}

namespace backend {

namespace {
PageRuns* current = nullptr;
// What the refusal card says of the way back, in the page.
constexpr const char* kWayBack = "Tap or press Escape to go back";
}  // namespace

PageRuns::PageRuns(WebBackend& backend, app::GameApp& game, app::Recording start, std::string version)
    : backend_(backend),
      game_(game),
      version_(std::move(version)),
      runs_(game, std::move(start)),
      opened_(game, runs_, version_) {
    runs_.OfferSharing([this](const std::string& text, app::SharedRunDate today, int score) {
        const app::SharedDownload download = app::ShareAsDownload(today, score, version_);
        ParryRunsDownload(download.name.c_str(), text.data(), static_cast<int>(text.size()));
        downloaded_ = download.name;
        platform::Log::Line("the run was shared as the download " + download.name);
        return download.note;
    });
    current = this;
    ParryRunsStart(static_cast<double>(app::Recording::kMostBytes));
}

PageRuns::~PageRuns() { current = nullptr; }

// Where PLAY can be tapped: the main menu, with no panel over it.
bool PageRuns::OpenerWanted() const {
    if (refusal_ || game_.ReplayShowing()) return false;
    engine::World& world = game_.world();
    if (game::SceneAt(world.activeSceneIndex()) != game::Scene::MainMenu) return false;
    const engine::GameObject* play = world.Find("SelectScreen");
    const engine::Selectable* button = play != nullptr ? play->Get<engine::Selectable>() : nullptr;
    return button != nullptr && button->IsActiveAndEnabled() && engine::ReachableAtItsCentre(world, *button);
}

void PageRuns::RunFrame() {
    if (!refusal_ && opened_.refusal()) {
        refusal_.emplace(backend_.ScreenSize(), *opened_.refusal(), kWayBack, true);
        backend_.LoseFrame();
    }
    if (refusal_) {
        if (!refusal_->Frame(backend_)) {
            // Back to the game, which draws its next frame whole over the card.
            refusal_.reset();
            opened_.PutRefusalAway();
            backend_.LoseFrame();
        }
    } else {
        game_.RunFrame();
    }
    const int wanted = OpenerWanted() ? 1 : 0;
    if (wanted != openerShown_) {
        openerShown_ = wanted;
        ParryRunsShowOpener(wanted);
    }
}

std::string PageRuns::Report() const {
    console::JsonWriter json;
    json.BeginObject();
    json.Field("refusalShowing", refusal_.has_value());
    json.Field("refusal", opened_.refusal().value_or(""));
    json.Field("replayShowing", game_.ReplayShowing());
    json.Field("openerShown", openerShown_ == 1);
    json.Field("downloaded", downloaded_);
    // The replay's own result line, as text.
    json.Field("lastResult", opened_.lastResult());
    json.EndObject();
    return json.str();
}

}  // namespace backend

// The page's hooks for a file the player opened (PageRuns.js calls them).
extern "C" {

// Before the file is read: 1 when it is worth reading; 0 when it is refused.
EMSCRIPTEN_KEEPALIVE int parry_run_fits(const char* name, double bytes) {
    if (backend::current == nullptr) return 0;
    const std::uint64_t size = bytes < 0.0 ? 0 : static_cast<std::uint64_t>(bytes);
    return backend::current->opened().Fits(name, size) ? 1 : 0;
}

// The file's bytes, as read: played, or refused.
EMSCRIPTEN_KEEPALIVE void parry_run_open(const char* name, const char* bytes, int length) {
    if (backend::current == nullptr) return;
    backend::current->opened().Open(name, std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0));
}

EMSCRIPTEN_KEEPALIVE const char* parry_runs_report() {
    static std::string answer;
    answer = backend::current != nullptr ? backend::current->Report() : "{}";
    return answer.c_str();
}

}  // extern "C"
