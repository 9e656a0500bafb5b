// WATCH LAST RUN inside a session, in one process on one backend: while the replay's
// world runs, the session's is set aside (its one-of-a-kind managers, its music) and
// when the replay is over it gets all of it back, with the device's volume as it was
// however the recorded run set it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/GameApp.h"
#include "app/Recording.h"
#include "app/Session.h"
#include "platform/GameSettings.h"
#include "platform/backend/Backend.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpClient.h"
#include "platform/links/LinkOpener.h"
#include "platform/store/MemoryStore.h"
#include "presentation/AudioManager.h"
#include "services/AdvertScreen.h"
#include "services/RatingDialog.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"
#include "support/MutingRun.h"

namespace {

// One sound device for every world on the backend, as a window has.
class SharedSpeaker final : public backend::Backend {
public:
    engine::ScreenSize ScreenSize() const override { return {540, 960}; }
    engine::Renderer* renderer() override { return nullptr; }
    // Every caller gets the same device, so a volume set by the replay's world is still there when
    // the session's world takes over again.
    engine::AudioDevice* audio() override { return &device_; }
    bool PumpEvents(engine::Input&) override { return true; }
    bool FollowsWallClock() const override { return false; }
    bool SaveScreenshot(const std::string&, std::string& error) override {
        error = "nothing drawn";
        return false;
    }
    engine::SilentAudioDevice& device() { return device_; }

private:
    engine::SilentAudioDevice device_;
};

bool Playing(const game::AudioManager& audio, std::string_view name) {
    for (const game::Sound& sound : audio.sounds) {
        // The first sound of that name decides. Whether it plays is asked of its own source, so
        // the answer belongs to the given manager's world and not to the speaker.
        if (sound.name == name) return sound.source->IsPlaying();
    }
    // A misspelt name has to fail by itself, since the false returned below would satisfy a check
    // that the music is silent.
    ADD_FAILURE() << "no sound named " << name;
    return false;
}

using testsupport::kMutingRun;

TEST(WatchInSession, TheSessionsWorldGetsItsManagersMusicAndVolumeBackAfterTheReplay) {
    SharedSpeaker speaker;
    engine::FixedClock clock;
    platform::MemoryStore store;
    // Stored before the session is built, so that it starts with the consent question already
    // asked.
    store.Write(game::StoredKeys::kConsentAsked, 1);
    platform::GameSettings settings;
    platform::LoggingLinkOpener links;
    platform::OfflineHttpClient http;
    app::SessionServices services(store, 3, {&settings, &links, &http, {}});
    app::GameApp session(speaker, clock, store, speaker.ScreenSize());
    services.OfferReplays(&session);
    app::Recording recording;
    std::string error;
    ASSERT_TRUE(app::ParseRecording(kMutingRun, "1.2.3", recording, error)) << error;
    bool heard = false;
    // The first callback hands over the recording and reports success; the second runs with the
    // replay's outcome, and the flag it sets is checked at the end.
    session.OfferLastRun(
        [&](app::Recording& shown) {
            shown = recording;
            return true;
        },
        [&](const app::ReplayOutcome&) { heard = true; });
    session.Start(0);
    ASSERT_TRUE(session.RunFrame());

    // The addresses are kept to show later that these very objects come back, and not new ones
    // made in their place.
    game::GameManager* const manager = game::GameManager::Instance;
    game::AudioManager* const audio = game::AudioManager::instance;
    game::AdvertScreen* const advertScreen = game::AdvertScreen::instance;
    game::RatingDialog* const ratingDialog = game::RatingDialog::instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(Playing(*audio, "MenuMusic"));
    // A quarter is neither mute nor full volume, so the last check cannot pass on a value left by
    // the recorded run or on a reset to full.
    speaker.device().SetMasterVolume(0.25f);

    session.WatchLastRun();
    // The request is followed by one frame before anything is checked, and the replay must be
    // showing by the end of it.
    ASSERT_TRUE(session.RunFrame());
    ASSERT_TRUE(session.ReplayShowing());
    EXPECT_NE(game::GameManager::Instance, manager) << "the replay plays on its own game manager";
    EXPECT_NE(game::AudioManager::instance, audio);
    // The session's manager can still be asked here because its world is set aside and not
    // destroyed.
    EXPECT_FALSE(Playing(*audio, "MenuMusic")) << "the session's music plays on under the replay";

    bool muted = false;
    // The limit lies far above the recording's 150 frames, so a replay that never ends fails the
    // test instead of hanging it.
    for (int frame = 0; session.ReplayShowing() && frame < 1000; ++frame) {
        ASSERT_TRUE(session.RunFrame());
        // Remembers a mute seen in any frame, as the volume may be raised again before the end. If
        // the run never muted, the volume check at the end would prove nothing.
        muted = muted || speaker.device().MasterVolume() == 0.0f;
    }
    ASSERT_FALSE(session.ReplayShowing()) << "the replay of 150 frames was still showing after 1000";
    ASSERT_TRUE(muted) << "the recorded run never muted the sound";

    EXPECT_TRUE(heard);
    // The session must be back in scene 0, where it was started, and not in a scene of the replay.
    EXPECT_EQ(session.world().activeSceneIndex(), 0);
    EXPECT_EQ(game::GameManager::Instance, manager);
    EXPECT_EQ(game::AudioManager::instance, audio);
    EXPECT_EQ(game::AdvertScreen::instance, advertScreen);
    EXPECT_EQ(game::RatingDialog::instance, ratingDialog);
    EXPECT_TRUE(Playing(*audio, "MenuMusic")) << "the session's music starts again";
    EXPECT_FLOAT_EQ(speaker.device().MasterVolume(), 0.25f);
}

}  // namespace
