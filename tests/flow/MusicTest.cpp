// Which music plays at each step of the loop: the menu, a run, its pause and mute,
// a death, the continues, and back to the menu.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/Scene.h"
#include "platform/engine/Ui.h"
#include "support/FlowFixture.h"

namespace {

using flow::Game;
using game::SceneManagement;

// One row of the scenario: act drives the shared game, then the two music flags and the volume say
// what must hold once it returns. The volume defaults to 1, so only the muted rows spell it out.
struct Step {
    const char* name;
    std::function<void(Game&)> act;
    bool menuMusic;
    bool gameMusic;
    float volume = 1.0f;
};

// The same three expectations serve every row, so the trace with the step's name is what tells a
// failing row from the others.
void Check(Game& game, const Step& step) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(game.Playing("MenuMusic"), step.menuMusic);
    EXPECT_EQ(game.Playing("GameMusic"), step.gameMusic);
    EXPECT_FLOAT_EQ(game.Volume(), step.volume);
}

// The steps share one game, and each starts from the state the one before it left. Moving or
// dropping a row therefore changes what the later rows test.
void RunSteps(Game& game, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        // An ASSERT that fails inside act returns from that lambda only. The row's check and the
        // remaining steps still run.
        step.act(game);
        Check(game, step);
    }
}

// How many times a sound has been started since the game began.
unsigned Starts(Game& game, const char* sound) { return game.Channel(sound).playCount(); }

// The start counter lives outside the list because two rows share it by reference: one takes the
// count, the next compares against it.
TEST(Music, FollowsTheLoopFromTheMenuThroughARunAndBack) {
    Game game({{"tutorialComplete", 1}});
    unsigned gameMusicStarts = 0;
    RunSteps(game,
             {
                 {"the menu starts", [](Game&) {}, true, false},
                 {"play: the menu music plays on while the game scene loads",
                  [](Game& g) {
                      // One frame after the call the load is still under way, so this row sees the
                      // menu scene's music before the switch.
                      g.Screens().SelectScreen();
                      g.Frames(1);
                  },
                  true, false},
                 {"the game scene starts",
                  [](Game& g) { g.RunUntil([&g] { return g.world.activeSceneIndex() == 1; }); }, false, true},
                 {"pause keeps the music", [](Game& g) { g.Screens().PauseMenu(); }, false, true},
                 {"muting in the pause overlay stops the game music",
                  [](Game& g) { g.Screens().soundToggle->SetIsOn(true); }, false, false, 0.0f},
                 {"unmuting plays it again", [](Game& g) { g.Screens().soundToggle->SetIsOn(false); }, false, true},
                 {"resume: nothing changes during the countdown",
                  [&gameMusicStarts](Game& g) {
                      // The game music plays through pause and countdown alike, so Playing cannot
                      // show a restart. The number of starts can, and it is taken before the
                      // resume to catch an early one.
                      gameMusicStarts = Starts(g, "GameMusic");
                      g.Screens().closePauseMenu();
                      // The countdown lasts 120 frames, two seconds at 60 a second. 119 stops one
                      // frame short, and the next row runs the last one.
                      g.Frames(119);
                  },
                  false, true},
                 {"the countdown ends by starting the game music",
                  [&gameMusicStarts](Game& g) {
                      EXPECT_EQ(Starts(g, "GameMusic"), gameMusicStarts) << "started before the countdown ended";
                      g.Frames(1);
                      EXPECT_EQ(Starts(g, "GameMusic"), gameMusicStarts + 1);
                  },
                  false, true},
                 {"the fatal blow plays the menu music and the death watch stops the game music",
                  [](Game& g) { ASSERT_TRUE(g.DieInTheRun()); }, true, false},
                 {"the free continue's countdown keeps the menu music up to its end",
                  [](Game& g) {
                      g.WaitForDeathPanelButtons();
                      g.Screens().PayGoldToContinue();
                      // Again one frame short of 120, so that the swap in the next row is pinned
                      // to a single frame.
                      g.Frames(119);
                  },
                  true, false},
                 {"the continue countdown's end swaps the music", [](Game& g) { g.Frames(1); }, false, true},
                 {"an advert continue opens the pause overlay to the menu music",
                  [](Game& g) {
                      ASSERT_TRUE(g.DieInTheRun());
                      g.WaitForDeathPanelButtons();
                      g.Screens().PauseMenu2();
                  },
                  true, false},
                 {"resuming stops the menu music at once", [](Game& g) { g.Screens().closePauseMenu(); }, false, false},
                 {"and plays the game music when the countdown ends", [](Game& g) { g.RealSeconds(2.0); }, false, true},
                 {"leaving a paused run for the menu",
                  [](Game& g) {
                      g.Screens().PauseMenu();
                      g.Screens().BackToMainMenu();
                      g.Frames(1);
                      EXPECT_EQ(g.world.activeSceneIndex(), 0);
                      // The pause set the time scale to 0. Leaving has to put it back to 1, or the
                      // menu would start with game time standing still.
                      EXPECT_EQ(g.world.timeScale(), 1.0);
                  },
                  true, false},
                 {"muting in the menu", [](Game& g) { g.Screens().soundToggle->SetIsOn(true); }, false, false, 0.0f},
                 {"the run starts silent after muting in the menu",
                  [](Game& g) {
                      // Muting by the toggle stops the channel, but a scene loaded while muted
                      // starts its music at volume 0. That is why this row expects the game music
                      // to play and the volume to be 0.
                      g.Load(game::BuildIndex(game::Scene::Game));
                      EXPECT_TRUE(g.Screens().soundToggle->isOn()) << "the overlay's toggle shows the sound muted";
                  },
                  false, true, 0.0f},
                 {"back in the menu, unmuting plays the menu music",
                  [](Game& g) {
                      g.Load(game::BuildIndex(game::Scene::MainMenu));
                      EXPECT_TRUE(g.Screens().soundToggle->isOn()) << "the menu's toggle shows the sound muted";
                      g.Screens().soundToggle->SetIsOn(false);
                  },
                  true, false},
             });
}

TEST(Music, TheTutorialAndTrialsScenesLeaveTheMenuMusicPlaying) {
    for (const int scene : {game::BuildIndex(game::Scene::Tutorial), game::BuildIndex(game::Scene::Tutorial2),
                            game::BuildIndex(game::Scene::Trials)}) {
        SCOPED_TRACE(scene);
        // A new game for each scene starts from the menu with its music on, so no scene is judged
        // by what an earlier one left playing.
        Game game;
        game.Load(scene);
        EXPECT_EQ(game.world.activeSceneIndex(), scene);
        EXPECT_TRUE(game.Playing("MenuMusic"));
        EXPECT_FALSE(game.Playing("GameMusic"));
    }
}

}  // namespace
