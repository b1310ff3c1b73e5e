#include "ads/ForIAPandAds.h"

#include "platform/core/reflection.h"

#include <utility>

namespace game {

namespace {
// The operations buttons name, and the slot each asks through.
const std::pair<const char*, InterstitialSlot> OPERATIONS[] = {
    {"ShowFirstInterstitial", AdSlots::First},       {"ShowSecondInterstitial", AdSlots::Second},
    {"ShowThirdInterstitial", AdSlots::Third},       {"ShowFourthInterstitial", AdSlots::Fourth},
    {"ShowFifthInterstitial", AdSlots::Fifth},       {"ShowSixthInterstitial", AdSlots::Sixth},
    {"ShowSeventhInterstitial", AdSlots::Seventh},   {"ShowEighthInterstitial", AdSlots::Eighth},
    {"ShowNinthInterstitial", AdSlots::Ninth},       {"ShowTenthInterstitial", AdSlots::Tenth},
    {"ShowEleventhInterstitial", AdSlots::Eleventh}, {"ShowExitInterstitial", AdSlots::Exit},
    {"ShowIAPCrossInterstitial", AdSlots::IAPCross},
};
} // namespace

void ForIAPandAds::Show(const InterstitialSlot& slot) {
    RequestSlotInterstitial(world(), slot);
}

void ForIAPandAds::Describe(platform::TypeRegistry& registry) {
    auto b = registry.Register<ForIAPandAds>("ForIAPandAds");
    for (const auto& [name, slot] : OPERATIONS)
        b.MethodJson(name, 0, [slot = slot](ForIAPandAds& c, const platform::Json&) -> platform::ValueResult {
            c.Show(slot);
            return {};
        });
}

} // namespace game
