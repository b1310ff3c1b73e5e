#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Text;
} // namespace platform

namespace game {

// The cat shop of the menu: one cat model on show at a time, previous and next with wrapping,
// the price of a locked cat, buying with the shop's own gem balance ("PlayerGems", apart from
// the gameplay wallet), selecting an unlocked cat (which moves on to the mode panel), and two
// video offers (100 gems, or the cat on show) that grant their reward as soon as an ad was
// requested through the reward-slot rule. Unlocks ("Cat" + index), the selected cat
// ("SelectedCat") and the balance are saved at once.
class CatSelectionManager : public platform::Component {
public:
    static constexpr const char* SELECTED_CAT_KEY = "SelectedCat";
    static constexpr const char* GEMS_KEY = "PlayerGems";
    static constexpr int VIDEO_GEMS = 100;
    static constexpr float MESSAGE_SECONDS = 2.0f;

    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's CatSelectionManager (the last one woken), or null.
    static CatSelectionManager* Instance(platform::World& world);

    std::vector<platform::Ref<platform::GameObject>> catModels;
    platform::Ref<platform::Button> previousButton;
    platform::Ref<platform::Button> nextButton;
    platform::Ref<platform::Button> buyButton;
    platform::Ref<platform::Button> selectButton;
    platform::Ref<platform::Text> priceText;
    platform::Ref<platform::Text> gemsText;
    platform::Ref<platform::Text> notEnoughGemsText;
    platform::Ref<platform::GameObject> ModeSelection;
    platform::Ref<platform::GameObject> CatSelection;
    std::vector<int> catPrices{0, 100, 200, 300, 400};
    std::vector<bool> catUnlocked;
    int selectedCatIndex = 0;
    int gems = 0;
    bool InterShowCheck = false;
    platform::Ref<platform::GameObject> NoAdAvailableText;
    platform::Ref<platform::GameObject> WatchVideocat;
    // The name of the cat on show, by index (none: the label is left alone).
    std::vector<std::string> catNames;
    platform::Ref<platform::Text> catNameText;

    void Awake() override;

    void PreviousCat();
    void NextCat();
    void BuyCat();
    void SelectCat();
    void RewardVideoForGems();
    void RewardVideoToUnlockCat();

private:
    void LoadData();
    void SaveData();
    void ActivateSelectedCat();
    void UpdateUI();
    int CatCount() const;
    bool OnShowUnlocked() const;
    int OnShowPrice() const;
    // The first step of both video offers: asks for the ad that pays `reward` when watched;
    // false (with the no-ad message) when none could be put up.
    bool RequestVideo(void (CatSelectionManager::*reward)(int), int cat);
    void PayVideoGems(int);
    void PayVideoUnlock(int cat);
    platform::Routine ShowNotEnoughGemsMessage();
    platform::Routine NoAdTextShow();

    int pendingOffer = 0; // which request the next reported reward belongs to
};

} // namespace game
