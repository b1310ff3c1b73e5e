#include "frontend/CatSelectionManager.h"

#include "ads/AdRequests.h"
#include "ads/Ads_Manager.h"
#include "ads/Qor_AdIDs.h"
#include "frontend/FrontendState.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

#include <string>

namespace game {

CatSelectionManager* CatSelectionManager::Instance(platform::World& world) {
    return FrontendState::Of(world).catSelection.Get();
}

namespace {
// Builds the store key from the position in catPrices: index 2 gives "Cat2". Reordering the prices
// would therefore attach saved unlocks to different cats.
std::string CatKey(std::size_t index) {
    return "Cat" + std::to_string(index);
}
template <class T> void SetShown(const platform::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) {
        // A GameObject is switched directly, a component through the object that owns it. The
        // compile-time branch lets one helper serve both, and an empty reference is skipped.
        if constexpr (std::is_same_v<T, platform::GameObject>)
            c->SetActive(shown);
        else
            c->gameObject().SetActive(shown);
    }
}
} // namespace

void CatSelectionManager::Awake() {
    FrontendState::Of(world()).catSelection = this;
    LoadData();
    ActivateSelectedCat();
    UpdateUI();
}

int CatSelectionManager::CatCount() const {
    return static_cast<int>(catPrices.size());
}

void CatSelectionManager::LoadData() {
    auto* store = world().Get<platform::SettingsStore>();
    catUnlocked.assign(catPrices.size(), false);
    // The first cat counts as owned when nothing is stored or no store exists; the others start
    // locked. Only a stored 1 means unlocked.
    for (std::size_t i = 0; i < catPrices.size(); ++i)
        catUnlocked[i] = (store ? store->GetInt(CatKey(i), i == 0 ? 1 : 0) : (i == 0 ? 1 : 0)) == 1;
    selectedCatIndex = store ? store->GetInt(SELECTED_CAT_KEY, 0) : 0;
    gems = store ? store->GetInt(GEMS_KEY, 0) : 0;
    // Checked against the price list, not the models. With an empty price list even the fallback
    // index 0 is out of range, which is why later lookups check the bounds again.
    if (selectedCatIndex < 0 || selectedCatIndex >= CatCount()) {
        world().log.Warning("Stored cat " + std::to_string(selectedCatIndex) + " is not one of the " +
                            std::to_string(CatCount()) + " cats; showing the first cat.");
        selectedCatIndex = 0;
    }
}

void CatSelectionManager::SaveData() {
    auto* store = world().Get<platform::SettingsStore>();
    if (!store) return;
    // Writes the cat on show as the selected one too, so buying or unlocking a cat also makes it
    // the one loaded next time.
    store->SetInt(SELECTED_CAT_KEY, selectedCatIndex);
    store->SetInt(GEMS_KEY, gems);
    for (std::size_t i = 0; i < catUnlocked.size(); ++i)
        store->SetInt(CatKey(i), catUnlocked[i] ? 1 : 0);
    (void)store->Save();
}

bool CatSelectionManager::OnShowUnlocked() const {
    // An index beyond the unlock list counts as locked, which can happen when there are more
    // models than prices.
    return selectedCatIndex >= 0 && selectedCatIndex < static_cast<int>(catUnlocked.size()) &&
           catUnlocked[static_cast<std::size_t>(selectedCatIndex)];
}

int CatSelectionManager::OnShowPrice() const {
    if (selectedCatIndex < 0 || selectedCatIndex >= CatCount()) return 0;
    return catPrices[static_cast<std::size_t>(selectedCatIndex)];
}

void CatSelectionManager::ActivateSelectedCat() {
    // Walks every model, so exactly the one at the selected index is left active and all others
    // are hidden.
    for (std::size_t i = 0; i < catModels.size(); ++i)
        SetShown(catModels[i], static_cast<int>(i) == selectedCatIndex);
}

void CatSelectionManager::UpdateUI() {
    const bool unlocked = OnShowUnlocked();
    SetShown(buyButton, !unlocked);
    SetShown(priceText, !unlocked);
    SetShown(selectButton, unlocked);
    // A video cannot unlock a cat that is already the player's.
    SetShown(WatchVideocat, !unlocked);
    if (!unlocked)
        if (platform::Text* price = priceText.Get()) price->SetText(std::to_string(OnShowPrice()) + " gems");
    if (platform::Text* name = catNameText.Get();
        name && selectedCatIndex >= 0 && selectedCatIndex < static_cast<int>(catNames.size()))
        name->SetText(catNames[static_cast<std::size_t>(selectedCatIndex)]);
    if (platform::Text* balance = gemsText.Get()) {
        auto* store = world().Get<platform::SettingsStore>();
        balance->SetText(std::to_string(store ? store->GetInt(GEMS_KEY, 0) : 0));
    }
}

void CatSelectionManager::PreviousCat() {
    const int n = static_cast<int>(catModels.size());
    if (n == 0) return;
    // Adding n before the remainder keeps the result non-negative: with 5 models, index 0 gives (0
    // - 1 + 5) % 5 = 4, the last cat, whereas -1 % 5 would be -1 in C++.
    selectedCatIndex = (selectedCatIndex - 1 + n) % n;
    ActivateSelectedCat();
    UpdateUI();
}

void CatSelectionManager::NextCat() {
    const int n = static_cast<int>(catModels.size());
    if (n == 0) return;
    // Wraps forward: with 5 models, index 4 gives 5 % 5 = 0.
    selectedCatIndex = (selectedCatIndex + 1) % n;
    ActivateSelectedCat();
    UpdateUI();
}

void CatSelectionManager::BuyCat() {
    // Browsing past the price list leaves nothing to buy.
    if (selectedCatIndex < 0 || selectedCatIndex >= CatCount()) return;
    const int price = OnShowPrice();
    // A balance equal to the price is enough: 200 gems buy a 200-gem cat and leave 0. A refusal
    // changes neither balance nor unlocks.
    if (gems < price) {
        world().log.Info("Not enough Gems to buy this cat! You have: " + std::to_string(gems));
        StartRoutine(ShowNotEnoughGemsMessage());
        return;
    }
    gems -= price;
    if (auto* store = world().Get<platform::SettingsStore>()) store->SetInt(GEMS_KEY, gems);
    catUnlocked[static_cast<std::size_t>(selectedCatIndex)] = true;
    SaveData();
    UpdateUI();
    world().log.Info("Cat purchased successfully! Remaining Gems: " + std::to_string(gems));
    // Takes down a refusal message that may still be on screen from an earlier attempt.
    SetShown(notEnoughGemsText, false);
}

void CatSelectionManager::SelectCat() {
    // Browsing can stop on a locked cat; this keeps it from being stored as the choice or leading
    // on to the mode panel.
    if (!OnShowUnlocked()) return;
    if (auto* store = world().Get<platform::SettingsStore>()) {
        store->SetInt(SELECTED_CAT_KEY, selectedCatIndex);
        (void)store->Save();
    }
    world().log.Info("Selected Cat: " + std::to_string(selectedCatIndex));
    SetShown(CatSelection, false);
    SetShown(ModeSelection, true);
}

bool CatSelectionManager::RequestVideo(void (CatSelectionManager::*reward)(int), int cat) {
    Ads_Manager* ads = Ads_Manager::Of(world());
    const Qor_AdIDs& ids = Qor_AdIDs::Of(world());
    bool shown = false;
    if (ads && ids.isMMRewardShow) {
        // Each request replaces the last: a reward reported late for an older one pays nothing.
        const int offer = ++pendingOffer;
        platform::Ref<CatSelectionManager> self(this);
        auto pay = [self, offer, reward, cat] {
            CatSelectionManager* shop = self.Get();
            if (!shop || shop->pendingOffer != offer) return;
            shop->pendingOffer = 0;
            (shop->*reward)(cat);
        };
        shown = ids.isMMAdReward ? ads->ShowRewardedVideoForReward(pay) : ads->ShowInterstitialForReward(pay);
        InterShowCheck = shown;
    }
    if (!shown) StartRoutine(NoAdTextShow());
    return shown;
}

void CatSelectionManager::RewardVideoForGems() {
    (void)RequestVideo(&CatSelectionManager::PayVideoGems, selectedCatIndex);
}

void CatSelectionManager::PayVideoGems(int) {
    gems += VIDEO_GEMS;
    if (auto* store = world().Get<platform::SettingsStore>()) {
        store->SetInt(GEMS_KEY, gems);
        (void)store->Save();
    }
    UpdateUI();
    InterShowCheck = false;
    world().log.Info("Rewarded 100 Gems! New Gems: " + std::to_string(gems));
}

void CatSelectionManager::RewardVideoToUnlockCat() {
    // Only a locked cat is offered; an owned one asks for no video.
    if (selectedCatIndex < 0 || selectedCatIndex >= CatCount() || OnShowUnlocked()) return;
    (void)RequestVideo(&CatSelectionManager::PayVideoUnlock, selectedCatIndex);
}

void CatSelectionManager::PayVideoUnlock(int cat) {
    InterShowCheck = false;
    if (cat < 0 || cat >= CatCount() || catUnlocked[static_cast<std::size_t>(cat)]) return;
    catUnlocked[static_cast<std::size_t>(cat)] = true;
    // The cat paid for is the one stored as selected, whichever is on show now.
    const int onShow = selectedCatIndex;
    selectedCatIndex = cat;
    SaveData();
    selectedCatIndex = onShow;
    UpdateUI();
    world().log.Info("Cat Unlocked via Reward Video!");
}

platform::Routine CatSelectionManager::ShowNotEnoughGemsMessage() {
    SetShown(notEnoughGemsText, true);
    co_await platform::WaitSeconds(MESSAGE_SECONDS);
    SetShown(notEnoughGemsText, false);
}

platform::Routine CatSelectionManager::NoAdTextShow() {
    SetShown(NoAdAvailableText, true);
    co_await platform::WaitSeconds(MESSAGE_SECONDS);
    SetShown(NoAdAvailableText, false);
}

void CatSelectionManager::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    registry.Register<CatSelectionManager>("CatSelectionManager")
        .Property<Ref<CatSelectionManager>>(
            "instance", [](const CatSelectionManager& c) { return FrontendState::Of(c.world()).catSelection; }, nullptr)
        .Field("catModels", &CatSelectionManager::catModels)
        .Field("previousButton", &CatSelectionManager::previousButton)
        .Field("nextButton", &CatSelectionManager::nextButton)
        .Field("buyButton", &CatSelectionManager::buyButton)
        .Field("selectButton", &CatSelectionManager::selectButton)
        .Field("priceText", &CatSelectionManager::priceText)
        .Field("gemsText", &CatSelectionManager::gemsText)
        .Field("notEnoughGemsText", &CatSelectionManager::notEnoughGemsText)
        .Field("ModeSelection", &CatSelectionManager::ModeSelection)
        .Field("CatSelection", &CatSelectionManager::CatSelection)
        .Field("catPrices", &CatSelectionManager::catPrices)
        .Field("selectedCatIndex", &CatSelectionManager::selectedCatIndex)
        .Field("gems", &CatSelectionManager::gems)
        .Field("InterShowCheck", &CatSelectionManager::InterShowCheck)
        .Field("NoAdAvailableText", &CatSelectionManager::NoAdAvailableText)
        .Field("WatchVideocat", &CatSelectionManager::WatchVideocat)
        .Field("catNames", &CatSelectionManager::catNames)
        .Field("catNameText", &CatSelectionManager::catNameText)
        .Property<std::vector<bool>>(
            "catUnlocked", [](const CatSelectionManager& c) { return c.catUnlocked; }, nullptr)
        .Method("PreviousCat", &CatSelectionManager::PreviousCat)
        .Method("NextCat", &CatSelectionManager::NextCat)
        .Method("BuyCat", &CatSelectionManager::BuyCat)
        .Method("SelectCat", &CatSelectionManager::SelectCat)
        .Method("RewardVideoForGems", &CatSelectionManager::RewardVideoForGems)
        .Method("RewardVideoToUnlockCat", &CatSelectionManager::RewardVideoToUnlockCat);
}

} // namespace game
