#include "ads/Qor_AdIDs.h"

namespace game {

// Built-in defaults: every placement on, every slot shown, every interstitial slot routed to
// MAX first, until the remote values arrive.
bool Qor_AdIDs::UseCrossPermotion = true;
bool Qor_AdIDs::IfUseInterbeforegameplay = true;
bool Qor_AdIDs::IfUseInterinsidegameplay = true;
bool Qor_AdIDs::IfUseMRecbeforegameplay = true;
bool Qor_AdIDs::IfUseMRecinsidegameplay = true;
bool Qor_AdIDs::IfMRecUseNewRequest = true;
bool Qor_AdIDs::CanUseCPonfailedtoloadInter = true;
bool Qor_AdIDs::CanUseCPonfailedtoloadMRec = true;
bool Qor_AdIDs::CanUseCPonfailedtoloadBanner = true;
bool Qor_AdIDs::ifUseStaticInterstitial = true;
bool Qor_AdIDs::UseCPIcon = true;
bool Qor_AdIDs::IfUseApplovinMax = true;
bool Qor_AdIDs::IfUseAdmobAds = true;
std::int64_t Qor_AdIDs::restartCount = 1;
std::int64_t Qor_AdIDs::AppOpenAfterRewardedOccurance = 1;
std::string Qor_AdIDs::revenue_multiplier = "1";
std::int64_t Qor_AdIDs::idleAdTime = 60;
std::int64_t Qor_AdIDs::App_open_percent = 100;
std::int64_t Qor_AdIDs::App_open_percent_For_Inter = 100;
std::int64_t Qor_AdIDs::App_open_count = 2;
std::int64_t Qor_AdIDs::App_open_count_For_InterCross = 2;
bool Qor_AdIDs::Ifsend_admob_duplicate_revenue = false;
bool Qor_AdIDs::Ifsend_max_duplicate_revenue = false;
bool Qor_AdIDs::IfNeedAppOpen = true;
bool Qor_AdIDs::IfneedBanner = true;
bool Qor_AdIDs::IfUseSmallBanner = true;
bool Qor_AdIDs::IfUseMRec = true;
bool Qor_AdIDs::IfUseInetstitial = true;
bool Qor_AdIDs::IfUseAppOpen = true;
std::int64_t Qor_AdIDs::IntersitialCount = 5;
bool Qor_AdIDs::isFirstIntersitialShow = true;
bool Qor_AdIDs::isSecondIntersitialShow = true;
bool Qor_AdIDs::isThirdIntersitialShow = true;
bool Qor_AdIDs::isFourthIntersitialShow = true;
bool Qor_AdIDs::isFifthIntersitialShow = true;
bool Qor_AdIDs::isSixthIntersitialShow = true;
bool Qor_AdIDs::isSeventhIntersitialShow = true;
bool Qor_AdIDs::isEighthIntersitialShow = true;
bool Qor_AdIDs::isNinthIntersitialShow = true;
bool Qor_AdIDs::isTenthIntersitialShow = true;
bool Qor_AdIDs::isEleventhIntersitialShow = true;
bool Qor_AdIDs::isIAPCrossIntersitialShow = true;
bool Qor_AdIDs::isExitIntersitialShow = true;
bool Qor_AdIDs::isGPIntersitialShow = true;
bool Qor_AdIDs::isSkipIntersitialShow = true;
bool Qor_AdIDs::isGunAdShow = true;
bool Qor_AdIDs::isMMRewardShow = true;
bool Qor_AdIDs::isFirstIntersitialMax = true;
bool Qor_AdIDs::isSecondIntersitialMax = true;
bool Qor_AdIDs::isThirdIntersitialMax = true;
bool Qor_AdIDs::isFourthIntersitialMax = true;
bool Qor_AdIDs::isFifthIntersitialMax = true;
bool Qor_AdIDs::isSixthIntersitialMax = true;
bool Qor_AdIDs::isSeventhIntersitialMax = true;
bool Qor_AdIDs::isEighthIntersitialMax = true;
bool Qor_AdIDs::isNinthIntersitialMax = true;
bool Qor_AdIDs::isTenthIntersitialMax = true;
bool Qor_AdIDs::isEleventhIntersitialMax = true;
bool Qor_AdIDs::isIAPCrossIntersitialMax = true;
bool Qor_AdIDs::isExitIntersitialMax = true;
bool Qor_AdIDs::isGPIntersitialMax = true;
bool Qor_AdIDs::isSkipIntersitialMax = true;
bool Qor_AdIDs::isGunAdReward = true;
bool Qor_AdIDs::isMMAdReward = true;

} // namespace game
