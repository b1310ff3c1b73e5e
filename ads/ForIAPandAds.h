#pragma once

#include "platform/core/component.h"

namespace game {

// A button helper with one operation per interstitial slot, each asking through the slot rule
// (nothing without an ad manager or with the slot's show switch off). Buttons name these
// operations in their click lists.
class ForIAPandAds : public platform::Component {
public:
    static void Describe(platform::TypeRegistry& registry);

    void ShowFirstInterstitial();
    void ShowSecondInterstitial();
    void ShowThirdInterstitial();
    void ShowFourthInterstitial();
    void ShowFifthInterstitial();
    void ShowSixthInterstitial();
    void ShowSeventhInterstitial();
    void ShowEighthInterstitial();
    void ShowNinthInterstitial();
    void ShowTenthInterstitial();
    void ShowEleventhInterstitial();
    void ShowExitInterstitial();
    void ShowIAPCrossInterstitial();
};

} // namespace game
