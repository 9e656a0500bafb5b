/*
 * Builds a small world with a menu and a game scene and checks how the audio manager turns its
 * sound table into channels, plays and stops them by name, and lives through scene loads. Tests
 * play sounds through the static instance, let frames pass, then read the channel behind a table
 * entry. The manager built last is kept beside the instance, so a duplicate made by a second menu
 * load can be told from the survivor. Clips made in a test are declared ahead of the world because
 * the table holds their addresses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Sounds.h"
#include "platform/Log.h"
#include "platform/engine/World.h"
#include "presentation/AudioManager.h"

namespace {

using game::AudioManager;
using game::Sound;

constexpr double kStep = 1.0 / 60.0;
constexpr int kMenu = 0;
constexpr int kGame = 1;

// The clip holds seconds times its sample rate samples, all at one constant level, so its length
// in time is what the caller asked for: 0.2 gives a fifth of a second.
engine::AudioClip Tone(const char* name, double seconds) {
    engine::AudioClip clip;
    clip.name = name;
    clip.samples.assign(static_cast<std::size_t>(seconds * clip.sampleRate), 0.25f);
    return clip;
}

// A main menu whose audio manager gets `table`, and a game scene without one.
struct AudioWorld {
    engine::World world;
    AudioManager* lastBuilt = nullptr;

    // The loader keeps its own copy of the table and the address of this object, so a later menu
    // load builds a fresh manager from the same entries. An AudioWorld must therefore stay where
    // it was built.
    explicit AudioWorld(std::vector<Sound> table) {
        world.RegisterScene(kMenu, "Menu", [this, table](engine::World& scene) {
            auto& manager = scene.CreateObject("AudioManager").Add<AudioManager>();
            // The table arrives after the component is added, so the channels have to be made
            // later than Add; made inside it, they would be lost with this assignment.
            manager.sounds = table;
            lastBuilt = &manager;
        });
        world.RegisterScene(kGame, "Game", [](engine::World& scene) { scene.CreateObject("Field"); });
        world.LoadSceneNow(kMenu);
    }
    // Goes through the static instance and not lastBuilt, so after a second menu load it still
    // reaches the surviving manager.
    AudioManager& audio() { return *AudioManager::instance; }
    Sound& Entry(std::size_t index) { return audio().sounds[index]; }
    void Seconds(double seconds) {
        // Rounds to the nearest whole frame: 0.15 gives 9.5 before the cut and so 9 frames, and
        // 1.0 / 60.0 gives one.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int frame = 0; frame < frames; ++frame) world.Step(kStep);
    }
};

TEST(AudioManager, GivesEveryEntryItsOwnConfiguredChannel) {
    const engine::AudioClip hit = Tone("hit", 0.2);
    const engine::AudioClip music = Tone("music", 2.0);
    AudioWorld scene(
        {{"AttackHit", &hit, 0.8f, 1.1f, false, nullptr}, {"GameMusic", &music, 0.4f, 1.0f, true, nullptr}});
    ASSERT_EQ(AudioManager::instance, scene.lastBuilt);
    const Sound& first = scene.Entry(0);
    const Sound& second = scene.Entry(1);
    ASSERT_NE(first.source, nullptr);
    ASSERT_NE(second.source, nullptr);
    EXPECT_NE(first.source, second.source);
    EXPECT_EQ(first.source->clip, &hit);
    EXPECT_FLOAT_EQ(first.source->volume, 0.8f);
    EXPECT_FLOAT_EQ(first.source->pitch, 1.1f);
    EXPECT_FALSE(first.source->loop);
    EXPECT_TRUE(second.source->loop);
    EXPECT_FALSE(first.source->IsPlaying()) << "nothing plays at creation";
    EXPECT_FALSE(second.source->IsPlaying());
}

TEST(AudioManager, PlayAndStopReachTheNamedChannelOnly) {
    const engine::AudioClip hit = Tone("hit", 0.2);
    const engine::AudioClip parry = Tone("parry", 0.3);
    AudioWorld scene(
        {{"AttackHit", &hit, 1.0f, 1.0f, false, nullptr}, {"ParryHit", &parry, 1.0f, 1.0f, false, nullptr}});
    engine::AudioSource& attack = *scene.Entry(0).source;
    engine::AudioSource& block = *scene.Entry(1).source;

    scene.audio().Play("AttackHit");
    EXPECT_TRUE(attack.IsPlaying());
    EXPECT_FALSE(block.IsPlaying());

    // Played again within its length it restarts on its one channel.
    scene.Seconds(0.1);
    scene.audio().Play("AttackHit");
    EXPECT_EQ(attack.playCount(), 2u);
    // 0.25 s have passed since the first Play once this returns, more than the clip's 0.2 s, so a
    // sound that had not restarted would be over.
    scene.Seconds(0.15);
    EXPECT_TRUE(attack.IsPlaying()) << "the restart began a fresh 0.2 s";

    scene.audio().Stop("AttackHit");
    EXPECT_FALSE(attack.IsPlaying());
    scene.audio().Stop("ParryHit");  // not playing: nothing changes
    EXPECT_FALSE(block.IsPlaying());
    EXPECT_EQ(block.playCount(), 0u);
}

TEST(AudioManager, NamesAreExactAndTheFirstOfTwoAlikeWins) {
    const engine::AudioClip first = Tone("first", 0.5);
    const engine::AudioClip second = Tone("second", 0.5);
    struct Case {
        const char* name;
        const char* played;
        bool firstPlays;
        bool logged;
    };
    const Case cases[] = {
        {"the first entry of the name", "Coin", true, false},
        {"another case is another name", "coin", false, true},
        {"an unknown name", "Cannon", false, true},
        {"an empty name", "", false, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Made before the world, so messages from building the scene are captured too, and anew
        // for each row, so no row sees another's.
        platform::Log::Capture log;
        AudioWorld scene({{"Coin", &first, 1.0f, 1.0f, false, nullptr}, {"Coin", &second, 1.0f, 1.0f, false, nullptr}});
        scene.audio().Play(row.played);
        EXPECT_EQ(scene.Entry(0).source->IsPlaying(), row.firstPlays);
        EXPECT_FALSE(scene.Entry(1).source->IsPlaying());
        EXPECT_EQ(scene.Entry(1).source->playCount(), 0u);
        EXPECT_EQ(log.Contains(std::string("\"") + row.played + "\""), row.logged);

        scene.Entry(1).source->Play();  // sound on the second channel too, then stop by name
        scene.audio().Stop(row.played);
        EXPECT_FALSE(scene.Entry(0).source->IsPlaying());
        EXPECT_TRUE(scene.Entry(1).source->IsPlaying()) << "the second entry is never stopped by name";
    }
}

TEST(AudioManager, MusicLoopsAndOneShotsEnd) {
    AudioWorld scene(content::MainMenuSoundTable());
    AudioManager& audio = scene.audio();
    ASSERT_EQ(audio.sounds.size(), 8u);
    audio.Play("MenuMusic");
    audio.Play("Coin");
    const double longest = content::SoundClip("MenuMusic")->Seconds();
    // One second past the music's own length: a track that did not loop would have ended, and the
    // coin sound must have.
    scene.Seconds(longest + 1.0);
    for (const Sound& sound : audio.sounds) {
        SCOPED_TRACE(sound.name);
        EXPECT_EQ(sound.source->IsPlaying(), sound.name == "MenuMusic");
    }
}

TEST(AudioManager, SurvivesSceneLoadsAndItsDuplicateGoesAfterOneFrame) {
    const engine::AudioClip music = Tone("music", 3.0);
    AudioWorld scene({{"MenuMusic", &music, 1.0f, 1.0f, true, nullptr}});
    AudioManager* survivor = AudioManager::instance;
    survivor->Play("MenuMusic");

    scene.world.LoadScene(kGame);
    scene.Seconds(0.5);
    EXPECT_EQ(AudioManager::instance, survivor);
    EXPECT_TRUE(scene.Entry(0).source->IsPlaying()) << "the menu's music plays on into the game scene";

    scene.world.LoadScene(kMenu);
    scene.Seconds(1.0 / 60.0);
    // Read after exactly one frame: the duplicate exists by now with its channels, and the next
    // frame removes it. The pointer must not be used past that.
    AudioManager* duplicate = scene.lastBuilt;
    ASSERT_NE(duplicate, survivor);
    ASSERT_NE(duplicate->sounds[0].source, nullptr) << "the duplicate still added its channels";
    scene.Seconds(1.0 / 60.0);
    int managers = 0;
    scene.world.VisitActive([&managers](engine::GameObject& object) {
        if (object.Get<AudioManager>() != nullptr) ++managers;
        return true;
    });
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(AudioManager::instance, survivor);
    survivor->Play("MenuMusic");
    EXPECT_TRUE(scene.Entry(0).source->IsPlaying());
}

TEST(AudioManager, MenuReloadsGiveTheDuplicatesChannelsBack) {
    AudioWorld scene(content::MainMenuSoundTable());
    auto* device = dynamic_cast<engine::SilentAudioDevice*>(&scene.world.audio());
    ASSERT_NE(device, nullptr);
    scene.Seconds(0.1);
    const int settled = device->openChannels();
    ASSERT_GE(settled, 8);
    // Each round trip builds one duplicate with eight channels. Were they kept, twenty reloads
    // would leave 160 extra. The 0.1 s after a load is six frames, longer than the duplicate
    // lives.
    for (int reload = 0; reload < 20; ++reload) {
        scene.world.LoadScene(kGame);
        scene.Seconds(0.1);
        scene.world.LoadScene(kMenu);
        scene.Seconds(0.1);
    }
    EXPECT_EQ(device->openChannels(), settled) << "each reload kept its duplicate's channels";
}

}  // namespace
