/*
 * Lays out a fixed card of title, reason and way out in a world of its own, then runs it one frame
 * at a time until the player leaves. Frame reads the backend's events first, decides whether to
 * stop, and draws last. A closed window is remembered in closed_, while going back shows only in
 * the false result, so a caller asks closed() to tell the two apart.
 */
#include "app/RefusalScreen.h"

#include "app/GameApp.h"
#include "content/UiKit.h"
#include "platform/backend/Backend.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Text.h"

namespace app {

RefusalScreen::RefusalScreen(engine::ScreenSize screen, const std::string& reason, const std::string& wayOut,
                             bool tapsGoBack)
    : world_(screen), tapsGoBack_(tapsGoBack) {
    constexpr engine::Vec2 kCardSize{940.0f, 900.0f};
    engine::GameObject& canvas = content::MakeCanvas(world_, "RefusalCanvas");
    engine::GameObject& card = content::MakePanel(canvas, "RefusalCard", {}, kCardSize);
    content::layout::CardRows rows(kCardSize);
    const float width = rows.ContentWidth();
    content::MakeText(card, "RefusalTitle", kTitle, rows.Next(90.0f), {width, 90.0f}, 60.0f,
                      content::palette::kRedButton);
    content::MakeText(card, "RefusalReason", reason, rows.Next(560.0f), {width, 560.0f}, 44.0f, content::palette::kInk)
        .outline = false;
    content::MakeText(card, "RefusalWayOut", wayOut, rows.Next(60.0f), {width, 60.0f}, 38.0f, content::palette::kInk)
        .outline = false;
    taps_.reserve(4);
}

bool RefusalScreen::Frame(backend::Backend& backend) {
    if (closed_) return false;
    if (!backend.PumpEvents(world_.input())) {
        closed_ = true;
        return false;
    }
    world_.input().BeginFrame(taps_);
    const bool tapped = tapsGoBack_ && !taps_.empty();
    taps_.clear();
    if (GameApp::StopsWatching(world_.input()) || tapped) return false;
    world_.SetWindow(backend.Window());
    if (engine::Renderer* renderer = backend.renderer()) {
        // Draw tells whether anything was drawn; an unchanged card is not presented again, but
        // FinishFrame is called either way.
        const bool drew = drawing_.Draw(world_, *renderer, backend.TakeLostFrame());
        if (drew) backend.Present();
        backend.FinishFrame(drew);
    }
    return true;
}

}  // namespace app
