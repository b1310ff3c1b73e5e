#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/analytics.h"
#include "platform/services/remote_config.h"

#include <string>

namespace game {

// The analytics and remote-config handler: one persistent component, created in the first
// scene (a duplicate a later scene brings destroys itself). It moves one way through its
// start-up: dependencies checked and available (analytics switched on), remote defaults
// applied, the "Morva_" keys fetched and activated, the values stored into the world's Qor_AdIDs. Any
// failure leaves it where it got to, on the built-in switches, for the rest of the launch.
// The event helpers log to analytics only once it is switched on.
class Qor_FirebaseHandler : public platform::Component {
public:
    static void Describe(platform::TypeRegistry& registry);

    // The world's live handler, or null.
    static Qor_FirebaseHandler* Of(platform::World& world);

    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;
    bool isFirebaseRemoteConfigInit = false;

    // The remote keys, each the switch's name with "Morva_" in front.
    std::string AppOpenAfterRewardedOccurance = "Morva_AppOpenAfterRewardedOccurance";
    std::string revenue_multiplier = "Morva_revenue_multiplier";
    std::string idle_ad_time = "Morva_idle_ad_time";
    std::string App_open_percent = "Morva_App_open_percent";
    std::string App_open_count = "Morva_App_open_count";
    std::string App_open_percent_For_Inter = "Morva_App_open_percent_For_Inter";
    std::string App_open_count_For_InterCross = "Morva_App_open_count_For_InterCross";
    std::string restart_Count = "Morva_restart_Count";
    std::string IntersitialCount = "Morva_IntersitialCount";
    std::string Ifsend_admob_duplicate_revenue = "Morva_Ifsend_admob_duplicate_revenue";
    std::string Ifsend_max_duplicate_revenue = "Morva_Ifsend_max_duplicate_revenue";
    std::string IfNeedAppOpen = "Morva_IfNeedAppOpen";
    std::string IfneedBanner = "Morva_IfneedBanner";
    std::string IfUseSmallBanner = "Morva_IfUseSmallBanner";
    std::string IfUseMRec = "Morva_IfUseMRec";
    std::string IfUseInetstitial = "Morva_IfUseInetstitial";
    std::string IfUseAppOpen = "Morva_IfUseAppOpen";
    std::string isFirstIntersitialShow = "Morva_isFirstIntersitialShow";
    std::string isSecondIntersitialShow = "Morva_isSecondIntersitialShow";
    std::string isThirdIntersitialShow = "Morva_isThirdIntersitialShow";
    std::string isFourthIntersitialShow = "Morva_isFourthIntersitialShow";
    std::string isFifthIntersitialShow = "Morva_isFifthIntersitialShow";
    std::string isSixthIntersitialShow = "Morva_isSixthIntersitialShow";
    std::string isSeventhIntersitialShow = "Morva_isSeventhIntersitialShow";
    std::string isEighthIntersitialShow = "Morva_isEighthIntersitialShow";
    std::string isNinthIntersitialShow = "Morva_isNinthIntersitialShow";
    std::string isTenthIntersitialShow = "Morva_isTenthIntersitialShow";
    std::string isEleventhIntersitialShow = "Morva_isEleventhIntersitialShow";
    std::string isIAPCrossIntersitialShow = "Morva_isIAPCrossIntersitialShow";
    std::string isExitIntersitialShow = "Morva_isExitIntersitialShow";
    std::string isGPIntersitialShow = "Morva_isGPIntersitialShow";
    std::string isSkipIntersitialShow = "Morva_isSkipIntersitialShow";
    std::string isGunAdShow = "Morva_isGunAdShow";
    std::string isMMRewardShow = "Morva_isMMRewardShow";
    std::string isFirstIntersitialMax = "Morva_isFirstIntersitialMax";
    std::string isSecondIntersitialMax = "Morva_isSecondIntersitialMax";
    std::string isThirdIntersitialMax = "Morva_isThirdIntersitialMax";
    std::string isFourthIntersitialMax = "Morva_isFourthIntersitialMax";
    std::string isFifthIntersitialMax = "Morva_isFifthIntersitialMax";
    std::string isSixthIntersitialMax = "Morva_isSixthIntersitialMax";
    std::string isSeventhIntersitialMax = "Morva_isSeventhIntersitialMax";
    std::string isEighthIntersitialMax = "Morva_isEighthIntersitialMax";
    std::string isNinthIntersitialMax = "Morva_isNinthIntersitialMax";
    std::string isTenthIntersitialMax = "Morva_isTenthIntersitialMax";
    std::string isEleventhIntersitialMax = "Morva_isEleventhIntersitialMax";
    std::string isIAPCrossIntersitialMax = "Morva_isIAPCrossIntersitialMax";
    std::string isExitIntersitialMax = "Morva_isExitIntersitialMax";
    std::string isGPIntersitialMax = "Morva_isGPIntersitialMax";
    std::string isSkipIntersitialMax = "Morva_isSkipIntersitialMax";
    std::string isGunAdReward = "Morva_isGunAdReward";
    std::string isMMAdReward = "Morva_isMMAdReward";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void initializeFB();
    // Starts the fetch (cache age zero: always asks).
    void FetchDataAsync();
    // Reads every key into the world's Qor_AdIDs, once the defaults and the fetch are both confirmed.
    void StoreRemoteValues();

    // Event helpers: each logs one event with no parameters, only once analytics is on.
    void DesignEvent(std::string world);
    void LogEventPlay(std::string world);
    void Analytics_DesignEvent(std::string _event);
    void Analytics_ProgressionEvent_Mode(std::string world, int mode);
    void Analytics_ProgressionEvent_Level(int mode, int level);
    void Analytics_ProgressionEvent_GamePlay(std::string word, int mode, int level);
    void Analytics_ProgressionEvent_StartWorking(std::string word, int mode, int level);
    void Analytics_ProgressionEvent_CheckPoint(std::string word, int mode, int level, int wayPoint, int checkPoint);
    void RewardedVideoComppleteEvent() {}
    void OnRewardedVideoDisplayEvent() {}

private:
    void InitRemoteConfig();
    void FetchRemoteData();
    void FetchComplete(platform::RemoteConfig::TaskOutcome outcome);
    void LogEvent(const std::string& name, const std::string& line);
};

} // namespace game
