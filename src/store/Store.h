#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "state/Catalogue.h"

namespace engine {
class Animator;
class GameObject;
class Slider;
class Text;
struct ShapeRecipe;
}  // namespace engine

namespace game {

// The store screen of the main menu: one of three racks on show (characters,
// weapons, and the rack with gold for a watched video), the item in the middle with
// its name, description and task line, the player's gold, and one action button
// that buys, equips or asks for the video. Tabs switch racks and two arrows slide
// the rack one item along, on real time. The flags it keeps are copies of the
// stored keys; every change it makes is written to its key at once.
//
// It sits on the store screen's object, which the menu switches on and off; every
// reference is set by the scene, which checks them (`MissingReferences`).
class Store final : public engine::Behaviour {
public:
    // Where every rack stands when it shows its first item; item N is shown with
    // the rack at x = -kItemSpacing * N.
    static constexpr engine::Vec2 kRackHome{0.0f, -0.9f};
    static constexpr float kItemSpacing = 5.0f;
    // The page indicator counts this many positions, then starts again at 0.
    static constexpr int kIndicatorPages = 6;
    static constexpr float kButtonDrop = 0.2f;

    // Racks by `screenActive`.
    static constexpr int kCharacterScreen = 0;
    static constexpr int kWeaponScreen = 1;
    static constexpr int kPurchaseableScreen = 2;

private:
    engine::Vec2 destinationPosition{};
    float overTime = 0.05f;  // seconds of real time a rack slide takes

public:
    engine::GameObject* characterRack = nullptr;
    engine::Slider* sliderC = nullptr;
    engine::GameObject* weaponRack = nullptr;
    engine::GameObject* purchaseableRack = nullptr;

private:
    engine::GameObject* activeRack = nullptr;

public:
    engine::GameObject* Dog = nullptr;
    engine::GameObject* characterBackground = nullptr;
    engine::GameObject* WeaponBackground = nullptr;
    // Carries an animation controller; its bool "GateOpen" is true while an owned
    // character is shown.
    engine::GameObject* jailGate = nullptr;
    engine::Text* BuyButton_Goldtext = nullptr;
    engine::Text* StoreGoldText = nullptr;
    engine::Text* CharacterNameText = nullptr;
    engine::Text* descText = nullptr;
    engine::Text* taskText = nullptr;
    int screenActive = kCharacterScreen;
    int rackPosition = 0;

private:
    // Owned flags by catalogue number (entry N is "characterN_Owned" and
    // "weaponN_Owned"; entry 0 stays 0, the starting items need no flag).
    std::array<int, Catalogue::kCharacterCount> character_Owned{};
    std::array<int, Catalogue::kWeaponCount> weapon_Owned{};
    // Task flags by character number: entry 1 is `rubyTaskComplete`, 2
    // `monkeyTaskComplete`, ..., 7 `poseidonTaskComplete`.
    std::array<int, Catalogue::kCharacterCount> taskComplete{};

public:
    // The three tabs; bool "IsSelected" marks the chosen one.
    engine::Animator* characterTab = nullptr;
    engine::Animator* weaponTab = nullptr;
    engine::Animator* purchaseablesTab = nullptr;
    // The action button's looks: gold for a locked item with a price, purple for an
    // owned item or an action, and faded gold for a price the player cannot pay yet.
    const engine::ShapeRecipe* goldButton = nullptr;
    const engine::ShapeRecipe* goldButtonBase = nullptr;
    const engine::ShapeRecipe* purpleButton = nullptr;
    const engine::ShapeRecipe* purpleButtonBase = nullptr;
    const engine::ShapeRecipe* unaffordableButton = nullptr;
    const engine::ShapeRecipe* unaffordableButtonBase = nullptr;
    // The action button's face (a button) and its base (an image) under it.
    engine::GameObject* theButton = nullptr;
    engine::GameObject* theButtonBase = nullptr;
    engine::GameObject* goldbuttonicon = nullptr;  // the coin beside a price
    float labelBesideCoin = 0.0f;                  // where the button's label stands beside the coin (x)
    engine::GameObject* adScript = nullptr;        // carries the advert glue
    // Shows the store's rewarded video through the glue on `adScript` (its 50 gold
    // arrive later, with the reward) and says whether a video was loaded and shown.
    // The glue sits above the store, so the scene's content points this at it.
    bool (*showRewardVideo)(engine::GameObject* adScript) = nullptr;
    // A line the store shows when the player asked for a video and none was there;
    // hidden again by the next refresh.
    engine::Text* videoNotice = nullptr;

    // --- bound to the screen's controls -------------------------------------------------
    void ViewCharacters();
    void ViewWeapons();
    void ViewPurchaseables();
    void GoRightOnRack();
    void GoLeftOnRack();
    // The action button: equip an owned item, buy a locked one the gold covers, or
    // ask for the video on the third rack.
    void BuyCharacter_WithAchievement();
    // Wipes every purchase, the equipped items, the tasks and the counters behind
    // them, and the consent answer. Gold and high scores stay.
    void ResetCharacterPurchases();

    // The refresh: gold, then the texts and looks of the item on show. Also called by
    // the advert glue once the store's video has paid out.
    void SetCharacterTexts();

    // Timed sequences on real time, so they run while the game is stopped too.
    engine::Sequence LerpRight();
    engine::Sequence LerpLeft();
    engine::Sequence ResetRack(engine::GameObject* rack);

    // The owned flags and task flags as the store holds them, for the console and
    // for tests.
    bool CharacterOwned(int number) const;
    bool WeaponOwned(int number) const;
    bool TaskComplete(int character) const;

    // The last position of each rack: 7, 18 and 0.
    static int LastPosition(int screen);

    // The references above that the scene must set, by name, for those it did not:
    // the scene's content checks them when it builds the store. `adScript` and
    // `showRewardVideo` are left to the menu (without them there is no video), and
    // the faded look of an unaffordable price is optional.
    std::vector<const char*> MissingReferences() const;

protected:
    // Every switch-on of the screen: back to character 0 with every rack home, the
    // owned flags read again from their keys. The first time, also the purple button
    // face and the task flags.
    void OnEnable() override;

private:
    enum class TintedParts { ItemAndFirstChild, FirstChildOnly };
    // A rack of items for sale. The character rack and the weapon rack differ only
    // in these; buying, equipping and the refresh are one path for both.
    struct ItemRack {
        int count;
        int* ownedFlags;  // by catalogue number
        bool (Store::*owned)(int number) const;
        const char* (*name)(int number);
        int GameManager::*equipped;  // the equipped number in the game state
        const char* equippedKey;     // and where it is stored
        std::string (*ownedKey)(int number);
        engine::GameObject* rack;
        TintedParts tinted;  // what shows a locked item as a silhouette
        // Characters: a task halves the price, and a locked one shows its task line,
        // the offer of half price and the closed gate.
        bool tasks;
    };
    ItemRack RackOf(int screen);  // kCharacterScreen or kWeaponScreen
    int PriceOf(const ItemRack& items, int number) const;
    void BuyOrEquip(const ItemRack& items, int number);
    void Buy(const ItemRack& items, int number, int price);
    void RefreshItem(const ItemRack& items, int number);

    struct Tab {
        int screen;
        engine::GameObject* rack;
        engine::Animator* controller;
    };
    Tab TabFor(int screen) const;
    void ShowTab(int screen);
    void MoveAlongRack(int step);
    void LoadOwnedFlags();
    void LoadTaskFlags();
    void RefreshPurchaseable();
    enum class CoinIcon { Hidden, Shown, AsItWas };
    void ShowButtonLook(const engine::ShapeRecipe* face, const engine::ShapeRecipe* base, CoinIcon icon);
    void ShowPriceLook(int price);
    void ShowNoVideo(bool shown);
    void TintRackItem(engine::GameObject* rack, int number, TintedParts parts, bool owned);

    bool firstSwitchOnDone_ = false;
    engine::Vec2 buttonHome_{};  // where the scene put the action button's face
};

}  // namespace game
