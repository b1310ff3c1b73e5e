#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {
class World;
}

namespace game {

// The ad switches of one world: which placements are used at all, which network serves each
// numbered interstitial slot, whether a slot shows, how many app-open ads follow an event, and
// the factor applied to reported ad revenue. A world's switches (Of) hold their built-in
// defaults until its remote-config handler overwrites them, once per launch, so ads requested
// in the first seconds follow these defaults; another world in the same process keeps its own.
// Built in: every placement on, every slot shown, every interstitial slot routed to MAX first.
//
// Interstitial slots: the show flag says whether the slot requests an ad; the "Max" flag picks
// the network (set: AppLovin MAX first, clear: AdMob first). The two reward slots pick the
// kind instead (set: rewarded video, clear: MAX interstitial). The gameplay slot is gated by
// isGPIntersitialShow but routed by isSecondIntersitialMax; isGPIntersitialMax is kept for the
// remote config and read by no request.
class Qor_AdIDs {
public:
    // The world's switches (made with the built-in defaults on first use).
    static Qor_AdIDs& Of(platform::World& world);

    // Every switch by its name, in declaration order, for reading from the runner.
    struct Switch {
        const char* name;
        std::variant<bool Qor_AdIDs::*, std::int64_t Qor_AdIDs::*, std::string Qor_AdIDs::*> field;
    };
    static const std::vector<Switch>& Switches();

    // Switches a remote document may carry and the runner may read; no ad of this game is ruled
    // by them (a document that sets them still loads).
    bool UseCrossPermotion = true;
    bool IfUseInterbeforegameplay = true;
    bool IfUseInterinsidegameplay = true;
    bool IfUseMRecbeforegameplay = true;
    bool IfUseMRecinsidegameplay = true;
    bool IfMRecUseNewRequest = true;
    bool CanUseCPonfailedtoloadInter = true;
    bool CanUseCPonfailedtoloadMRec = true;
    bool CanUseCPonfailedtoloadBanner = true;
    bool ifUseStaticInterstitial = true;
    bool UseCPIcon = true;
    bool IfUseApplovinMax = true;
    bool IfUseAdmobAds = true;

    // General switches.
    std::int64_t restartCount = 1;
    std::int64_t AppOpenAfterRewardedOccurance = 1;
    std::string revenue_multiplier = "1"; // a decimal number, kept as text
    std::int64_t idleAdTime = 60;         // seconds
    std::int64_t App_open_percent = 100;  // 0..100
    std::int64_t App_open_percent_For_Inter = 100;
    std::int64_t App_open_count = 2;
    std::int64_t App_open_count_For_InterCross = 2;
    bool Ifsend_admob_duplicate_revenue = false;
    bool Ifsend_max_duplicate_revenue = false;
    bool IfNeedAppOpen = true;
    bool IfneedBanner = true;
    bool IfUseSmallBanner = true;
    bool IfUseMRec = true;
    bool IfUseInetstitial = true;
    bool IfUseAppOpen = true;
    std::int64_t IntersitialCount = 5;

    // Show flags of the slots.
    bool isFirstIntersitialShow = true;
    bool isSecondIntersitialShow = true;
    bool isThirdIntersitialShow = true;
    bool isFourthIntersitialShow = true;
    bool isFifthIntersitialShow = true;
    bool isSixthIntersitialShow = true;
    bool isSeventhIntersitialShow = true;
    bool isEighthIntersitialShow = true;
    bool isNinthIntersitialShow = true;
    bool isTenthIntersitialShow = true;
    bool isEleventhIntersitialShow = true;
    bool isIAPCrossIntersitialShow = true;
    bool isExitIntersitialShow = true;
    bool isGPIntersitialShow = true;
    bool isSkipIntersitialShow = true;
    bool isGunAdShow = true;
    bool isMMRewardShow = true;

    // Network flags of the interstitial slots (set: MAX first).
    bool isFirstIntersitialMax = true;
    bool isSecondIntersitialMax = true;
    bool isThirdIntersitialMax = true;
    bool isFourthIntersitialMax = true;
    bool isFifthIntersitialMax = true;
    bool isSixthIntersitialMax = true;
    bool isSeventhIntersitialMax = true;
    bool isEighthIntersitialMax = true;
    bool isNinthIntersitialMax = true;
    bool isTenthIntersitialMax = true;
    bool isEleventhIntersitialMax = true;
    bool isIAPCrossIntersitialMax = true;
    bool isExitIntersitialMax = true;
    bool isGPIntersitialMax = true;
    bool isSkipIntersitialMax = true;

    // Kind flags of the reward slots (set: rewarded video).
    bool isGunAdReward = true;
    bool isMMAdReward = true;
};

} // namespace game
