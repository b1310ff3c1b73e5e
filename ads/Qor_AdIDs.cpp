#include "ads/Qor_AdIDs.h"

namespace game {

// Built-in defaults: every placement on, every slot shown, every interstitial slot routed to
// MAX first, until the remote values arrive.
#define QOR_AD_SWITCHES(X)                                                                                             \
    X(bool, UseCrossPermotion, true)                                                                                   \
    X(bool, IfUseInterbeforegameplay, true)                                                                            \
    X(bool, IfUseInterinsidegameplay, true)                                                                            \
    X(bool, IfUseMRecbeforegameplay, true)                                                                             \
    X(bool, IfUseMRecinsidegameplay, true)                                                                             \
    X(bool, IfMRecUseNewRequest, true)                                                                                 \
    X(bool, CanUseCPonfailedtoloadInter, true)                                                                         \
    X(bool, CanUseCPonfailedtoloadMRec, true)                                                                          \
    X(bool, CanUseCPonfailedtoloadBanner, true)                                                                        \
    X(bool, ifUseStaticInterstitial, true)                                                                             \
    X(bool, UseCPIcon, true)                                                                                           \
    X(bool, IfUseApplovinMax, true)                                                                                    \
    X(bool, IfUseAdmobAds, true)                                                                                       \
    X(std::int64_t, restartCount, 1)                                                                                   \
    X(std::int64_t, AppOpenAfterRewardedOccurance, 1)                                                                  \
    X(std::string, revenue_multiplier, "1")                                                                            \
    X(std::int64_t, idleAdTime, 60)                                                                                    \
    X(std::int64_t, App_open_percent, 100)                                                                             \
    X(std::int64_t, App_open_percent_For_Inter, 100)                                                                   \
    X(std::int64_t, App_open_count, 2)                                                                                 \
    X(std::int64_t, App_open_count_For_InterCross, 2)                                                                  \
    X(bool, Ifsend_admob_duplicate_revenue, false)                                                                     \
    X(bool, Ifsend_max_duplicate_revenue, false)                                                                       \
    X(bool, IfNeedAppOpen, true)                                                                                       \
    X(bool, IfneedBanner, true)                                                                                        \
    X(bool, IfUseSmallBanner, true)                                                                                    \
    X(bool, IfUseMRec, true)                                                                                           \
    X(bool, IfUseInetstitial, true)                                                                                    \
    X(bool, IfUseAppOpen, true)                                                                                        \
    X(std::int64_t, IntersitialCount, 5)                                                                               \
    X(bool, isFirstIntersitialShow, true)                                                                              \
    X(bool, isSecondIntersitialShow, true)                                                                             \
    X(bool, isThirdIntersitialShow, true)                                                                              \
    X(bool, isFourthIntersitialShow, true)                                                                             \
    X(bool, isFifthIntersitialShow, true)                                                                              \
    X(bool, isSixthIntersitialShow, true)                                                                              \
    X(bool, isSeventhIntersitialShow, true)                                                                            \
    X(bool, isEighthIntersitialShow, true)                                                                             \
    X(bool, isNinthIntersitialShow, true)                                                                              \
    X(bool, isTenthIntersitialShow, true)                                                                              \
    X(bool, isEleventhIntersitialShow, true)                                                                           \
    X(bool, isIAPCrossIntersitialShow, true)                                                                           \
    X(bool, isExitIntersitialShow, true)                                                                               \
    X(bool, isGPIntersitialShow, true)                                                                                 \
    X(bool, isSkipIntersitialShow, true)                                                                               \
    X(bool, isGunAdShow, true)                                                                                         \
    X(bool, isMMRewardShow, true)                                                                                      \
    X(bool, isFirstIntersitialMax, true)                                                                               \
    X(bool, isSecondIntersitialMax, true)                                                                              \
    X(bool, isThirdIntersitialMax, true)                                                                               \
    X(bool, isFourthIntersitialMax, true)                                                                              \
    X(bool, isFifthIntersitialMax, true)                                                                               \
    X(bool, isSixthIntersitialMax, true)                                                                               \
    X(bool, isSeventhIntersitialMax, true)                                                                             \
    X(bool, isEighthIntersitialMax, true)                                                                              \
    X(bool, isNinthIntersitialMax, true)                                                                               \
    X(bool, isTenthIntersitialMax, true)                                                                               \
    X(bool, isEleventhIntersitialMax, true)                                                                            \
    X(bool, isIAPCrossIntersitialMax, true)                                                                            \
    X(bool, isExitIntersitialMax, true)                                                                                \
    X(bool, isGPIntersitialMax, true)                                                                                  \
    X(bool, isSkipIntersitialMax, true)                                                                                \
    X(bool, isGunAdReward, true)                                                                                       \
    X(bool, isMMAdReward, true)

#define QOR_DEFINE(type, name, value) type Qor_AdIDs::name = value;
QOR_AD_SWITCHES(QOR_DEFINE)
#undef QOR_DEFINE

void Qor_AdIDs::RestoreBuiltInDefaults() {
#define QOR_RESTORE(type, name, value) name = value;
    QOR_AD_SWITCHES(QOR_RESTORE)
#undef QOR_RESTORE
}

const std::vector<Qor_AdIDs::Switch>& Qor_AdIDs::Switches() {
#define QOR_SWITCH(type, name, value) Switch{#name, &Qor_AdIDs::name},
    static const std::vector<Switch> all = {QOR_AD_SWITCHES(QOR_SWITCH)};
#undef QOR_SWITCH
    return all;
}

#undef QOR_AD_SWITCHES

} // namespace game
