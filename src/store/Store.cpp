/*
 * Runs a shop screen with three racks: it keeps copies of the stored owned and task flags, shows
 * the item at `rackPosition` on the rack `screenActive`, and sells or equips it. Opening the
 * screen puts the racks home, loads the flags and enters the character tab; tabs, arrows and the
 * action button then change that shared state and finish with `SetCharacterTexts`, which redraws
 * from it. Characters and weapons go through the same code, told apart by the `ItemRack` that
 * `RackOf` builds. A purchase changes the game manager, the local flag and the stored keys
 * together, so the three must stay in step when this is edited.
 */
#include "store/Store.h"

#include <string>

#include "platform/Services.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Ui.h"
#include "platform/store/KeyValueStore.h"
#include "presentation/AudioManager.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"
#include "store/RackSlide.h"

namespace game {

namespace {
// Dereferenced without a check, so the game manager has to exist before the store is first
// switched on.
GameManager& State() { return *GameManager::Instance; }
platform::KeyValueStore& Saved() { return platform::Services::Store(); }

// Sound is optional here: with no audio manager the tap goes on silently.
void Click() {
    if (AudioManager::instance != nullptr) AudioManager::instance->Play("Click");
}

void SetGateOpen(engine::GameObject& jailGate, bool open) {
    jailGate.Get<engine::Animator>()->SetBool("GateOpen", open);
}

// An object without a sprite is left alone, so callers may pass plain grouping objects.
void Tint(engine::GameObject& object, engine::Color tint) {
    if (auto* sprite = object.Get<engine::Sprite>()) sprite->tint = tint;
}

const char* EquipLabel(bool equipped) { return equipped ? Catalogue::kEquippedLabel : Catalogue::kEquipLabel; }

// The stored task flag of character `number`, as the catalogue names it.
const char* TaskKey(int number) { return Catalogue::characters[static_cast<std::size_t>(number)].taskKey; }
}  // namespace

int Store::LastPosition(int screen) {
    switch (screen) {
        case kCharacterScreen: return Catalogue::kCharacterCount - 1;
        case kWeaponScreen: return Catalogue::kWeaponCount - 1;
        default: return Catalogue::watchForGold.position;
    }
}

// The starting item is answered before the array is looked at, because its entry stays 0. For the
// others the range test comes before the index, so a number outside the catalogue reads as not
// owned.
bool Store::CharacterOwned(int number) const {
    if (number == Catalogue::kStartingItem) return true;
    return Catalogue::IsCharacter(number) && character_Owned[static_cast<std::size_t>(number)] == 1;
}

bool Store::WeaponOwned(int number) const {
    if (number == Catalogue::kStartingItem) return true;
    return Catalogue::IsWeapon(number) && weapon_Owned[static_cast<std::size_t>(number)] == 1;
}

// Character 0 has no task and answers false; the range test guards the index as above.
bool Store::TaskComplete(int character) const {
    return character > Catalogue::kStartingItem && Catalogue::IsCharacter(character) &&
           taskComplete[static_cast<std::size_t>(character)] == 1;
}

// The result is a small view and not a copy of the data: `ownedFlags` points into this store's own
// arrays, so a write through it changes the member. A value other than `kWeaponScreen` gives the
// character rack, so callers rule out the third screen first.
Store::ItemRack Store::RackOf(int screen) {
    if (screen == kWeaponScreen) {
        return {.count = Catalogue::kWeaponCount,
                .ownedFlags = weapon_Owned.data(),
                .owned = &Store::WeaponOwned,
                .name = [](int number) { return Catalogue::weapons[static_cast<std::size_t>(number)].name; },
                .equipped = &GameManager::active_Weap_Num,
                .equippedKey = StoredKeys::kActiveWeaponNumber,
                .ownedKey = StoredKeys::WeaponOwnedKey,
                .rack = weaponRack,
                .tinted = TintedParts::FirstChildOnly,
                .tasks = false};
    }
    return {.count = Catalogue::kCharacterCount,
            .ownedFlags = character_Owned.data(),
            .owned = &Store::CharacterOwned,
            .name = [](int number) { return Catalogue::characters[static_cast<std::size_t>(number)].name; },
            .equipped = &GameManager::active_Char_Num,
            .equippedKey = StoredKeys::kActiveCharacterNumber,
            .ownedKey = StoredKeys::CharacterOwnedKey,
            .rack = characterRack,
            .tinted = TintedParts::ItemAndFirstChild,
            .tasks = true};
}

// Both the price on the button and the price charged come from here, so they agree as long as the
// flags do not change in between. Only characters take their task into account; a weapon costs its
// catalogue price.
int Store::PriceOf(const ItemRack& items, int number) const {
    if (items.tasks) {
        return Catalogue::PriceOf(Catalogue::characters[static_cast<std::size_t>(number)], TaskComplete(number));
    }
    return Catalogue::weapons[static_cast<std::size_t>(number)].price;
}

// Collects names instead of stopping at the first gap, so one call reports everything; an empty
// result means that all the checked references are set.
std::vector<const char*> Store::MissingReferences() const {
    std::vector<const char*> missing;
    auto need = [&missing](const void* reference, const char* name) {
        if (reference == nullptr) missing.push_back(name);
    };
    need(characterRack, "characterRack");
    need(sliderC, "sliderC");
    need(weaponRack, "weaponRack");
    need(purchaseableRack, "purchaseableRack");
    need(Dog, "Dog");
    need(characterBackground, "characterBackground");
    need(WeaponBackground, "WeaponBackground");
    need(jailGate, "jailGate");
    // A component is looked up only when its object is there. A missing gate is therefore reported
    // once, as "jailGate", and its Animator is not mentioned.
    if (jailGate != nullptr) need(jailGate->Get<engine::Animator>(), "jailGate's Animator");
    need(BuyButton_Goldtext, "BuyButton_Goldtext");
    need(StoreGoldText, "StoreGoldText");
    need(CharacterNameText, "CharacterNameText");
    need(descText, "descText");
    need(taskText, "taskText");
    need(characterTab, "characterTab");
    need(weaponTab, "weaponTab");
    need(purchaseablesTab, "purchaseablesTab");
    need(goldButton, "goldButton");
    need(goldButtonBase, "goldButtonBase");
    need(purpleButton, "purpleButton");
    need(purpleButtonBase, "purpleButtonBase");
    need(theButton, "theButton");
    if (theButton != nullptr) need(theButton->Get<engine::Button>(), "theButton's Button");
    need(theButtonBase, "theButtonBase");
    if (theButtonBase != nullptr) need(theButtonBase->Get<engine::Image>(), "theButtonBase's Image");
    need(goldbuttonicon, "goldbuttonicon");
    need(videoNotice, "videoNotice");
    return missing;
}

// --- engine steps ---------------------------------------------------------------------------

void Store::OnEnable() {
    // A press movement cut short by closing the screen left the face down; it starts
    // every opening where the scene put it.
    if (!firstSwitchOnDone_) buttonHome_ = theButton->localPosition;
    theButton->localPosition = buttonHome_;
    // State and positions are set outright here, without a slide. `ViewCharacters` below then
    // starts its slide home on a rack that is already there, so nothing is seen to move.
    screenActive = kCharacterScreen;
    activeRack = characterRack;
    characterRack->SetPosition(kRackHome);
    sliderC->value = 0.0f;
    weaponRack->SetPosition(kRackHome);
    purchaseableRack->SetPosition(kRackHome);
    rackPosition = 0;
    jailGate->SetActive(true);
    SetCharacterTexts();
    // Has to come before the player can reach another item. The refresh just above can do without
    // it, since it shows item 0, which counts as owned with no flag.
    LoadOwnedFlags();
    ViewCharacters();

    if (!firstSwitchOnDone_) {
        firstSwitchOnDone_ = true;
        ShowButtonLook(purpleButton, purpleButtonBase, CoinIcon::Hidden);
        LoadTaskFlags();
    }
}

void Store::LoadOwnedFlags() {
    const auto& saved = Saved();
    for (const int screen : {kCharacterScreen, kWeaponScreen}) {
        const ItemRack items = RackOf(screen);
        // Counting starts at 1 because item 0 has no key; its child in the rack keeps the colour
        // the scene gave it.
        for (int number = 1; number < items.count; ++number)
            items.ownedFlags[number] = saved.Read(items.ownedKey(number));
        // A wide window shows the neighbours of the item in the middle too: each is
        // tinted as its flag says, not only the one the refresh tints.
        for (int number = 1; number < items.count; ++number) {
            TintRackItem(items.rack, number, items.tinted, (this->*items.owned)(number));
        }
    }
}

// Called on the first switch-on only. From then on `Buy` and the reset change the array and the
// key side by side.
void Store::LoadTaskFlags() {
    const auto& saved = Saved();
    for (int number = 1; number < Catalogue::kCharacterCount; ++number) {
        taskComplete[static_cast<std::size_t>(number)] = saved.Read(TaskKey(number));
    }
}

// --- tabs -------------------------------------------------------------------------------------

Store::Tab Store::TabFor(int screen) const {
    switch (screen) {
        case kCharacterScreen: return {screen, characterRack, characterTab};
        case kWeaponScreen: return {screen, weaponRack, weaponTab};
        default: return {kPurchaseableScreen, purchaseableRack, purchaseablesTab};
    }
}

void Store::ViewCharacters() { ShowTab(kCharacterScreen); }
void Store::ViewWeapons() { ShowTab(kWeaponScreen); }

// The description is cleared here because the refresh of the third rack writes the name, the task
// line and the button but never `descText`; without this the text of a locked character would
// stay.
void Store::ViewPurchaseables() {
    descText->text = "";
    ShowTab(kPurchaseableScreen);
}

void Store::ShowTab(int screen) {
    Click();
    // Must run before `activeRack` changes, since the rack to send home is the one being left. The
    // slide belongs to the store and not to the rack, so it is started even though the rack is
    // switched off just below.
    StartSequence("ResetRack", ResetRack(activeRack));

    const Tab chosen = TabFor(screen);
    // Position, rack and screen all have to be set before the refresh below. With position 18 left
    // over from the weapons, the character rack would be out of range and the old texts would
    // stay.
    rackPosition = 0;
    activeRack = chosen.rack;
    for (const int other : {kCharacterScreen, kWeaponScreen, kPurchaseableScreen}) {
        TabFor(other).rack->SetActive(other == screen);
    }
    sliderC->value = 0.0f;

    screenActive = screen;
    const bool characters = screen == kCharacterScreen;
    characterBackground->SetActive(characters);
    // The purchaseables share the weapons' background; only the characters have their own, along
    // with the dog and the gate.
    WeaponBackground->SetActive(!characters);
    Dog->SetActive(characters);
    jailGate->SetActive(characters);
    ShowNoVideo(false);

    SetCharacterTexts();

    for (const int other : {kCharacterScreen, kWeaponScreen, kPurchaseableScreen}) {
        TabFor(other).controller->SetBool("IsSelected", other == screen);
    }
}

// --- arrows and slides --------------------------------------------------------------------------

void Store::GoRightOnRack() { MoveAlongRack(+1); }
void Store::GoLeftOnRack() { MoveAlongRack(-1); }

// At either end of the rack the tap still clicks and refreshes, but nothing moves: from position 0
// a step of -1 gives -1, which fails the range test.
void Store::MoveAlongRack(int step) {
    Click();
    const int next = rackPosition + step;
    if (next >= 0 && next <= LastPosition(screenActive)) {
        // The rack moves the opposite way to the step: for item 3 it goes to x = -15, which brings
        // that item to the middle.
        destinationPosition = {-kItemSpacing * static_cast<float>(next), kRackHome.y};
        StartSequence(step > 0 ? "LerpRight" : "LerpLeft", step > 0 ? LerpRight() : LerpLeft());
        rackPosition = next;
        // The indicator wraps: position 5 shows page 5, position 6 shows page 0 and position 7
        // shows page 1.
        sliderC->value = static_cast<float>(next % kIndicatorPages);
        ShowNoVideo(false);
    }
    SetCharacterTexts();
}

// Both directions run the same slide; the direction lies in `destinationPosition`, which must be
// set before the start. It is a member because the slide keeps its address and reads it at every
// step.
engine::Sequence Store::LerpRight() { return SlideRack(activeRack, &destinationPosition, overTime); }
engine::Sequence Store::LerpLeft() { return SlideRack(activeRack, &destinationPosition, overTime); }

engine::Sequence Store::ResetRack(engine::GameObject* rack) {
    // Static because the slide reads its target through a pointer long after this function has
    // returned; a plain local would be gone by then. Having its own target also keeps later arrow
    // taps from redirecting a rack on its way home.
    static constexpr engine::Vec2 kHome = kRackHome;
    return SlideRack(rack, &kHome, overTime);
}

// --- the action button ------------------------------------------------------------------------------

void Store::BuyCharacter_WithAchievement() {
    // The press movement starts before the outcome is known, so a tap that buys nothing still
    // answers.
    StartSequence("ButtonDrop", State().ButtonDrop(theButton, kButtonDrop));
    const int n = rackPosition;
    if (screenActive == kCharacterScreen || screenActive == kWeaponScreen) {
        BuyOrEquip(RackOf(screenActive), n);
    } else if (n == Catalogue::watchForGold.position) {
        // The notice appears when no video function is bound or when the function reports that
        // none was shown. The refresh below does not touch the notice; a change of tab or a
        // completed arrow step hides it.
        ShowNoVideo(showRewardVideo == nullptr || !showRewardVideo(adScript));
        StoreGoldText->text = std::to_string(State().gold);
    }
    SetCharacterTexts();
}

// An owned item is equipped and costs nothing, even when it is the equipped one already. A locked
// item needs gold of at least its price, so 50 gold buys an item at 50 and leaves 0; with 49
// nothing changes.
void Store::BuyOrEquip(const ItemRack& items, int number) {
    if (number < 0 || number >= items.count) return;
    GameManager& state = State();
    if ((this->*items.owned)(number)) {
        state.*items.equipped = number;
        Saved().Write(items.equippedKey, number);
        return;
    }
    const int price = PriceOf(items, number);
    if (state.gold >= price) Buy(items, number, price);
}

// Relies on `BuyOrEquip` having checked the range, the ownership and the gold; called without that
// check it could take the gold below zero. A bought item is equipped at once.
void Store::Buy(const ItemRack& items, int number, int price) {
    GameManager& state = State();
    state.gold -= price;
    items.ownedFlags[number] = 1;
    state.*items.equipped = number;
    auto& saved = Saved();
    saved.Write(items.equippedKey, number);
    saved.Write(StoredKeys::kGold, state.gold);
    saved.Write(items.ownedKey(number), 1);
    // The test for the weapon rack is needed because catalogue numbers repeat between the racks: a
    // character with the banana's number must not complete this task.
    if (!items.tasks && number == Catalogue::kBananaWeapon) {  // the weapon rack's banana
        taskComplete[Catalogue::kMonkeyCharacter] = 1;
        saved.Write(StoredKeys::kMonkeyTaskComplete, 1);
    }
}

// --- the refresh ---------------------------------------------------------------------------------------

void Store::SetCharacterTexts() {
    StoreGoldText->text = std::to_string(State().gold);
    switch (screenActive) {
        case kCharacterScreen:
        case kWeaponScreen: RefreshItem(RackOf(screenActive), rackPosition); break;
        case kPurchaseableScreen: RefreshPurchaseable(); break;
        default: break;
    }
}

// An owned item returns early, so everything after that block deals with a locked one. Each path
// writes all the texts, including the empty ones, so nothing remains from the item shown before.
void Store::RefreshItem(const ItemRack& items, int n) {
    theButton->SetActive(true);
    theButtonBase->SetActive(true);
    if (n < 0 || n >= items.count) return;
    if ((this->*items.owned)(n)) {
        CharacterNameText->text = items.name(n);
        descText->text = "";
        taskText->text = "";
        if (items.tasks) SetGateOpen(*jailGate, true);
        // The starting item can never be locked, so it is never tinted and keeps its scene colour.
        if (n != Catalogue::kStartingItem) TintRackItem(items.rack, n, items.tinted, true);
        ShowButtonLook(purpleButton, purpleButtonBase, CoinIcon::Hidden);
        BuyButton_Goldtext->text = EquipLabel(State().*items.equipped == n);
        return;
    }
    const int price = PriceOf(items, n);
    CharacterNameText->text = Catalogue::kLockedName;
    // Done on each refresh and not only at loading, so that the middle item's tint follows its
    // flag after a purchase too.
    TintRackItem(items.rack, n, items.tinted, false);
    ShowPriceLook(price);
    BuyButton_Goldtext->text = std::to_string(price);
    if (items.tasks) {
        const auto& character = Catalogue::characters[static_cast<std::size_t>(n)];
        descText->text = Catalogue::kLockedDescription;
        taskText->text = Catalogue::TaskLine(character, State(), TaskComplete(n));
        SetGateOpen(*jailGate, false);
    } else {
        descText->text = "";
        taskText->text = "";
    }
}

void Store::RefreshPurchaseable() {
    if (rackPosition != Catalogue::watchForGold.position) return;
    CharacterNameText->text = Catalogue::watchForGold.name;
    taskText->text = Catalogue::watchForGold.line;
    BuyButton_Goldtext->text = Catalogue::watchForGold.buttonLabel;
    theButton->SetActive(true);
    theButtonBase->SetActive(true);
    // The coin stays as the last item left it, and the label is placed to match.
    ShowButtonLook(purpleButton, purpleButtonBase, CoinIcon::AsItWas);
}

void Store::ShowButtonLook(const engine::ShapeRecipe* face, const engine::ShapeRecipe* base, CoinIcon icon) {
    theButton->Get<engine::Button>()->recipe = face;
    theButtonBase->Get<engine::Image>()->recipe = base;
    // The label's place below is read from the coin's actual state, so this switch has to come
    // first.
    if (icon != CoinIcon::AsItWas) goldbuttonicon->SetActive(icon == CoinIcon::Shown);
    // The label makes room for the coin when there is one, and stands in the middle of
    // the button when there is not.
    BuyButton_Goldtext->gameObject().localPosition.x = goldbuttonicon->activeSelf() ? labelBesideCoin : 0.0f;
}

// A price within the player's gold shows in gold; one beyond it shows faded, so it
// reads as out of reach before it is tapped. The tap itself is still taken (the
// button drops, nothing is bought).
void Store::ShowPriceLook(int price) {
    // The faded look is optional: when the scene gives none, an unaffordable price shows in plain
    // gold.
    if (State().gold >= price || unaffordableButton == nullptr) {
        ShowButtonLook(goldButton, goldButtonBase, CoinIcon::Shown);
    } else {
        ShowButtonLook(unaffordableButton, unaffordableButtonBase, CoinIcon::Shown);
    }
}

void Store::ShowNoVideo(bool shown) { videoNotice->gameObject().SetActive(shown); }

// Relies on the rack's children standing in catalogue order, child N being item N. A rack with
// fewer children than the catalogue has entries skips the rest. White leaves a sprite's own
// colours, while black turns it into a silhouette.
void Store::TintRackItem(engine::GameObject* rack, int number, TintedParts parts, bool owned) {
    if (number < 0 || static_cast<std::size_t>(number) >= rack->ChildCount()) return;
    const engine::Color tint = owned ? engine::Color::White() : engine::Color::Black();
    engine::GameObject& item = rack->Child(static_cast<std::size_t>(number));
    if (parts == TintedParts::ItemAndFirstChild) Tint(item, tint);
    if (item.ChildCount() > 0) Tint(item.Child(0), tint);
}

// --- the reset -------------------------------------------------------------------------------------------

void Store::ResetCharacterPurchases() {
    GameManager& state = State();
    auto& saved = Saved();
    state.consentAsked = 0;
    saved.Write(StoredKeys::kConsentAsked, 0);

    character_Owned.fill(0);
    weapon_Owned.fill(0);

    state.active_Char_Num = Catalogue::kStartingItem;
    state.active_Weap_Num = Catalogue::kStartingItem;
    saved.Write(StoredKeys::kActiveCharacterNumber, Catalogue::kStartingItem);
    saved.Write(StoredKeys::kActiveWeaponNumber, Catalogue::kStartingItem);

    // Writes 25 keys, characters 1 to 7 and weapons 1 to 18, as zeros instead of removing them; a
    // key that was never written reads as 0 as well.
    for (const int screen : {kCharacterScreen, kWeaponScreen}) {
        const ItemRack items = RackOf(screen);
        for (int number = 1; number < items.count; ++number) saved.Write(items.ownedKey(number), 0);
    }

    // Each task with the counter behind it; the last two have no stored counter.
    const auto clearTask = [&](int character, int* counter, const char* counterKey) {
        taskComplete[static_cast<std::size_t>(character)] = 0;
        saved.Write(TaskKey(character), 0);
        // A task without a counter ends here, so its null key is never written.
        if (counter == nullptr) return;
        *counter = 0;
        saved.Write(counterKey, 0);
    };
    clearTask(1, &state.gamesPlayed, StoredKeys::kGamesPlayed);
    clearTask(3, &state.totalsquidkilled, StoredKeys::kTotalSquidKilled);
    clearTask(4, &state.totalskeletonkilled, StoredKeys::kTotalSkeletonKilled);
    clearTask(5, &state.totalshieldkilled, StoredKeys::kTotalShieldKilled);
    clearTask(6, &state.totalghoulkilled, StoredKeys::kTotalGhoulKilled);
    clearTask(7, nullptr, nullptr);
    clearTask(Catalogue::kMonkeyCharacter, nullptr, nullptr);

    // These kill counts are cleared in the game state only; no key is written for them here.
    state.basic_Killed = 0;
    state.shield_Killed = 0;
    state.projectile_1_Killed = 0;
    state.projectile_2_Killed = 0;
    state.meat_Killed = 0;
}

}  // namespace game
