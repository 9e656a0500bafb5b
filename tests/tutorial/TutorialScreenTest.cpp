// The tutorial pages: the arrows at both ends, the slide on real time, two taps
// within one slide, and the page kept across closing and opening the screen.

#include <gtest/gtest.h>

#include "content/TutorialScreenPages.h"
#include "content/UiKit.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "tutorial/TutorialScreen.h"

namespace {

using game::TutorialScreen;

// One frame at 60 per second, so Frames(3) is 0.05 s and Frames(5) about 0.083 s.
constexpr double kStep = 1.0 / 60.0;

// Builds the tutorial pages in a small world of their own and opens them, so a test starts on a
// page that has already had one frame. The services are declared before the world, so they are set
// up before it and outlive it.
struct PagesBench {
    platform::ScopedServices services;
    engine::World world;
    content::TutorialScreenParts parts;

    PagesBench() {
        // The callback fills parts while LoadSceneNow runs, so Open, which uses parts, has to come
        // after the load. It captures this, which ties the registered scene to this bench object.
        world.RegisterScene(0, "Pages", [this](engine::World& scene) {
            parts = content::BuildTutorialPages(content::MakeCanvas(scene, "Canvas"));
        });
        world.LoadSceneNow(0);
        Open();
        Frames(1);
    }
    // The pages and their controls are separate objects and are switched together, here and in
    // Close.
    void Open() {
        parts.pages->SetActive(true);
        parts.controls->SetActive(true);
    }
    void Close() {
        parts.pages->SetActive(false);
        parts.controls->SetActive(false);
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) world.Step(kStep);
    }
    TutorialScreen& Pages() const { return *parts.pages->Get<TutorialScreen>(); }
    engine::Vec2 RackAt() const { return Pages().rack->Position(); }
    float Indicator() const { return Pages().sliderT->value; }
};

// Pages lie 4 units apart and the rack moves left to show later ones: page 3 puts it at x = -12,
// page 5 at x = -20.
engine::Vec2 PageTarget(int page) { return {-4.0f * static_cast<float>(page), -1.2f}; }

TEST(TutorialScreen, FirstSwitchOnPutsTheRackHomeOnTheFirstPage) {
    PagesBench bench;
    EXPECT_EQ(bench.Pages().rackPosition, 0);
    EXPECT_EQ(bench.RackAt(), PageTarget(0));
    EXPECT_EQ(bench.Indicator(), 0.0f);
    EXPECT_EQ(bench.Pages().rack->ChildCount(), 6u);
}

TEST(TutorialScreen, ArrowsStopAtTheFirstAndLastPage) {
    PagesBench bench;
    bench.Pages().GoLeftOnRack();
    bench.Frames(5);
    EXPECT_EQ(bench.Pages().rackPosition, 0);
    EXPECT_EQ(bench.RackAt(), PageTarget(0));

    // Eight taps are three more than the five that lead from page 0 to page 5, so the extra ones
    // must leave the rack where it is. Five frames after each tap let its slide finish first.
    for (int tap = 0; tap < 8; ++tap) {
        bench.Pages().GoRightOnRack();
        bench.Frames(5);
    }
    EXPECT_EQ(bench.Pages().rackPosition, 5);
    EXPECT_EQ(bench.RackAt(), PageTarget(5));
    EXPECT_EQ(bench.Indicator(), 5.0f);
}

TEST(TutorialScreen, AnArrowThatLeadsNowhereShowsAsUnavailable) {
    PagesBench bench;
    TutorialScreen& pages = bench.Pages();
    ASSERT_NE(pages.leftArrow, nullptr);
    ASSERT_NE(pages.rightArrow, nullptr);
    // On page 0 only the right arrow works, on the last page only the left one, and in between
    // both do. The tap at the end of the final round has nowhere to go, so the rack is still on
    // the last page after the loop.
    for (int page = 0; page < TutorialScreen::kPageCount; ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(pages.rackPosition, page);
        EXPECT_EQ(pages.leftArrow->interactable, page > 0);
        EXPECT_EQ(pages.rightArrow->interactable, page < TutorialScreen::kPageCount - 1);
        pages.GoRightOnRack();
        bench.Frames(5);
    }
    // Back one page from the last: both lead somewhere again, and stay so across a
    // close and an open.
    pages.GoLeftOnRack();
    bench.Close();
    bench.Open();
    bench.Frames(1);
    EXPECT_TRUE(pages.leftArrow->interactable);
    EXPECT_TRUE(pages.rightArrow->interactable);
}

TEST(TutorialScreen, FromPageTwoTheRightArrowSlidesToMinusTwelveWithinAFifteenthOfASecond) {
    struct Case {
        const char* name;
        double timeScale;
    };
    for (const Case& row : {Case{"game running", 1.0}, Case{"game time stopped", 0.0}}) {
        SCOPED_TRACE(row.name);
        PagesBench bench;
        bench.Pages().GoRightOnRack();
        // Two taps in a row with no frame between them count as two pages, so the rack settles at
        // x = -8.
        bench.Pages().GoRightOnRack();
        bench.Frames(5);
        ASSERT_EQ(bench.RackAt(), PageTarget(2));
        // The time scale changes only after the rack has settled on page 2, so the slide measured
        // below is the only one that runs under it. With the scale at 0 the slide must still
        // finish, which shows that it follows real time.
        bench.world.SetTimeScale(row.timeScale);

        // The indicator jumps to the new page at once, while the rack has only left -8 and not yet
        // reached -12. With the step taken inside the call, the three frames below make four
        // steps, or 4/60 = 1/15 s.
        bench.Pages().GoRightOnRack();
        EXPECT_EQ(bench.Indicator(), 3.0f);
        EXPECT_LT(bench.RackAt().x, -8.0f) << "the first step runs at once";
        EXPECT_GT(bench.RackAt().x, -12.0f);
        bench.Frames(3);  // 0.05 s of real time
        EXPECT_EQ(bench.RackAt(), PageTarget(3));
    }
}

TEST(TutorialScreen, TwoTapsWithinOneSlideMoveTwoPages) {
    PagesBench bench;
    bench.Pages().GoRightOnRack();
    bench.Frames(1);
    // This tap comes one frame into the first slide, with the rack still between pages. The target
    // must follow from the page number, 2, and not from where the rack happens to be, or it would
    // not end at x = -8.
    bench.Pages().GoRightOnRack();
    EXPECT_EQ(bench.Pages().rackPosition, 2);
    bench.Frames(4);
    EXPECT_EQ(bench.RackAt(), PageTarget(2));
    EXPECT_EQ(bench.Indicator(), 2.0f);
}

TEST(TutorialScreen, ClosingAndOpeningAgainKeepsThePage) {
    PagesBench bench;
    bench.Pages().GoRightOnRack();
    bench.Frames(5);
    bench.Close();
    // A frame passes while the screen is closed, so the page has to survive being inactive and
    // then being switched on again.
    bench.Frames(1);
    bench.Open();
    bench.Frames(1);
    EXPECT_EQ(bench.Pages().rackPosition, 1);
    EXPECT_EQ(bench.RackAt(), PageTarget(1));
    EXPECT_EQ(bench.Indicator(), 1.0f);
}

// The first page names the keys the player attacks and parries with, on its keycaps
// and in its text, and X and Z again once the keys are back as they came.
TEST(TutorialScreen, TheFirstPageNamesThePlayersOwnKeys) {
    PagesBench bench;
    // Reads the text of a named object below Page1 afresh at each call, so the same lambda serves
    // before and after the keys change.
    const auto shown = [&bench](const char* name) {
        return bench.parts.pages->FindDescendant("Page1")->FindDescendant(name)->Get<engine::Text>()->text;
    };
    const std::string asItComes = shown("PageText");
    // A find result of 0 means that the text begins with this phrase; the parry line may stand
    // anywhere after it.
    EXPECT_EQ(asItComes.find("Press X or tap ATTACK"), 0u) << asItComes;
    EXPECT_NE(asItComes.find("Press Z or tap PARRY"), std::string::npos) << asItComes;

    engine::KeyNames chosen;
    chosen.attack = "Q";
    chosen.parry = "Left Shift";
    // No frame runs between this call and the checks, so the texts have to change within the call
    // itself.
    content::ShowTutorialKeys(*bench.parts.pages, chosen);
    EXPECT_EQ(shown("KeyXLetter"), "Q");
    EXPECT_EQ(shown("KeyZLetter"), "Left Shift");
    const std::string remapped = shown("PageText");
    EXPECT_EQ(remapped.find("Press Q or tap ATTACK"), 0u) << remapped;
    EXPECT_NE(remapped.find("Press Left Shift or tap PARRY"), std::string::npos) << remapped;
    // Looks for a capital X anywhere in the text, so a default key left behind in some other
    // sentence would fail too.
    EXPECT_EQ(remapped.find('X'), std::string::npos) << remapped;

    // KeyNames as constructed stands for the default keys, and the whole text must come back
    // exactly as it was first read.
    content::ShowTutorialKeys(*bench.parts.pages, engine::KeyNames{});
    EXPECT_EQ(shown("PageText"), asItComes);
    EXPECT_EQ(shown("KeyXLetter"), "X");
}

}  // namespace
