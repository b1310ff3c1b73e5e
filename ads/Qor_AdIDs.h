#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace game {

// The process-wide ad switches: which placements are used at all, which network serves each
// numbered interstitial slot, whether a slot shows, how many app-open ads follow an event, and
// the factor applied to reported ad revenue. Every field holds its built-in default from
// process start until the remote-config handler overwrites it once per launch, so ads
// requested in the first seconds follow these defaults. Nothing creates instances of it.
//
// Interstitial slots: the show flag says whether the slot requests an ad; the "Max" flag picks
// the network (set: AppLovin MAX first, clear: AdMob first). The two reward slots pick the
// kind instead (set: rewarded video, clear: MAX interstitial). The gameplay slot is gated by
// isGPIntersitialShow but routed by isSecondIntersitialMax; isGPIntersitialMax is kept for the
// remote config and read by no request.
class Qor_AdIDs {
public:
    Qor_AdIDs() = delete;

    // Every switch back to its built-in default, as at process start (tests use it).
    static void RestoreBuiltInDefaults();

    // Every switch by its name, in declaration order, for reading from the runner.
    struct Switch {
        const char* name;
        std::variant<bool*, std::int64_t*, std::string*> field;
    };
    static const std::vector<Switch>& Switches();

    // Inert switches: kept as configuration, read by nothing.
    static bool UseCrossPermotion;
    static bool IfUseInterbeforegameplay;
    static bool IfUseInterinsidegameplay;
    static bool IfUseMRecbeforegameplay;
    static bool IfUseMRecinsidegameplay;
    static bool IfMRecUseNewRequest;
    static bool CanUseCPonfailedtoloadInter;
    static bool CanUseCPonfailedtoloadMRec;
    static bool CanUseCPonfailedtoloadBanner;
    static bool ifUseStaticInterstitial;
    static bool UseCPIcon;
    static bool IfUseApplovinMax;
    static bool IfUseAdmobAds;

    // General switches.
    static std::int64_t restartCount;
    static std::int64_t AppOpenAfterRewardedOccurance;
    static std::string revenue_multiplier; // a decimal number, kept as text
    static std::int64_t idleAdTime;        // seconds
    static std::int64_t App_open_percent;  // 0..100
    static std::int64_t App_open_percent_For_Inter;
    static std::int64_t App_open_count;
    static std::int64_t App_open_count_For_InterCross;
    static bool Ifsend_admob_duplicate_revenue;
    static bool Ifsend_max_duplicate_revenue;
    static bool IfNeedAppOpen;
    static bool IfneedBanner;
    static bool IfUseSmallBanner;
    static bool IfUseMRec;
    static bool IfUseInetstitial;
    static bool IfUseAppOpen;
    static std::int64_t IntersitialCount;

    // Show flags of the slots.
    static bool isFirstIntersitialShow;
    static bool isSecondIntersitialShow;
    static bool isThirdIntersitialShow;
    static bool isFourthIntersitialShow;
    static bool isFifthIntersitialShow;
    static bool isSixthIntersitialShow;
    static bool isSeventhIntersitialShow;
    static bool isEighthIntersitialShow;
    static bool isNinthIntersitialShow;
    static bool isTenthIntersitialShow;
    static bool isEleventhIntersitialShow;
    static bool isIAPCrossIntersitialShow;
    static bool isExitIntersitialShow;
    static bool isGPIntersitialShow;
    static bool isSkipIntersitialShow;
    static bool isGunAdShow;
    static bool isMMRewardShow;

    // Network flags of the interstitial slots (set: MAX first).
    static bool isFirstIntersitialMax;
    static bool isSecondIntersitialMax;
    static bool isThirdIntersitialMax;
    static bool isFourthIntersitialMax;
    static bool isFifthIntersitialMax;
    static bool isSixthIntersitialMax;
    static bool isSeventhIntersitialMax;
    static bool isEighthIntersitialMax;
    static bool isNinthIntersitialMax;
    static bool isTenthIntersitialMax;
    static bool isEleventhIntersitialMax;
    static bool isIAPCrossIntersitialMax;
    static bool isExitIntersitialMax;
    static bool isGPIntersitialMax;
    static bool isSkipIntersitialMax;

    // Kind flags of the reward slots (set: rewarded video).
    static bool isGunAdReward;
    static bool isMMAdReward;
};

} // namespace game
