#pragma once

#include "ads/AdRequests.h"
#include "platform/core/component.h"

namespace game {

// A button helper with one operation per interstitial slot ("ShowFirstInterstitial" ...
// "ShowEleventhInterstitial", "ShowExitInterstitial", "ShowIAPCrossInterstitial"), each asking
// through the slot rule (nothing without an ad manager or with the slot's show switch off).
// Buttons name these operations in their click lists.
class ForIAPandAds : public platform::Component {
public:
    static void Describe(platform::TypeRegistry& registry);

    void Show(const InterstitialSlot& slot);
};

} // namespace game
