#pragma once

#include "ads/Qor_AdIDs.h"

namespace platform {
class World;
}

namespace game {

// The places the game asks for a full-screen ad, as data: each slot names the switches of the
// world's Qor_AdIDs that rule it.

// An interstitial slot: `show` says whether it asks at all, `maxFirst` set asks AppLovin MAX
// first, clear asks AdMob first.
struct InterstitialSlot {
    bool Qor_AdIDs::*show;
    bool Qor_AdIDs::*maxFirst;
};

// A reward slot: `rewarded` set asks for a rewarded video, clear for a MAX interstitial.
struct RewardSlot {
    bool Qor_AdIDs::*show;
    bool Qor_AdIDs::*rewarded;
};

struct AdSlots {
    using Q = Qor_AdIDs;
    static constexpr InterstitialSlot First{&Q::isFirstIntersitialShow, &Q::isFirstIntersitialMax};
    static constexpr InterstitialSlot Second{&Q::isSecondIntersitialShow, &Q::isSecondIntersitialMax};
    static constexpr InterstitialSlot Third{&Q::isThirdIntersitialShow, &Q::isThirdIntersitialMax};
    static constexpr InterstitialSlot Fourth{&Q::isFourthIntersitialShow, &Q::isFourthIntersitialMax};
    static constexpr InterstitialSlot Fifth{&Q::isFifthIntersitialShow, &Q::isFifthIntersitialMax};
    static constexpr InterstitialSlot Sixth{&Q::isSixthIntersitialShow, &Q::isSixthIntersitialMax};
    static constexpr InterstitialSlot Seventh{&Q::isSeventhIntersitialShow, &Q::isSeventhIntersitialMax};
    static constexpr InterstitialSlot Eighth{&Q::isEighthIntersitialShow, &Q::isEighthIntersitialMax};
    static constexpr InterstitialSlot Ninth{&Q::isNinthIntersitialShow, &Q::isNinthIntersitialMax};
    static constexpr InterstitialSlot Tenth{&Q::isTenthIntersitialShow, &Q::isTenthIntersitialMax};
    static constexpr InterstitialSlot Eleventh{&Q::isEleventhIntersitialShow, &Q::isEleventhIntersitialMax};
    static constexpr InterstitialSlot Exit{&Q::isExitIntersitialShow, &Q::isExitIntersitialMax};
    static constexpr InterstitialSlot IAPCross{&Q::isIAPCrossIntersitialShow, &Q::isIAPCrossIntersitialMax};
    static constexpr InterstitialSlot Skip{&Q::isSkipIntersitialShow, &Q::isSkipIntersitialMax};
    // Gated by its own switch, routed by the second slot's (isGPIntersitialMax is read by no request).
    static constexpr InterstitialSlot Gameplay{&Q::isGPIntersitialShow, &Q::isSecondIntersitialMax};

    static constexpr RewardSlot Gun{&Q::isGunAdShow, &Q::isGunAdReward};
};

// Both do nothing when the world has no ad manager (a scene started on its own) or when the
// slot's show switch is off, and neither reports back: the caller carries on at once and grants
// any reward itself.
void RequestSlotInterstitial(platform::World& world, const InterstitialSlot& slot);
void RequestRewardSlot(platform::World& world, const RewardSlot& slot);

} // namespace game
