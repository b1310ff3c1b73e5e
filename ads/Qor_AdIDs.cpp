#include "ads/Qor_AdIDs.h"

#include "ads/AdsContext.h"

namespace game {

Qor_AdIDs& Qor_AdIDs::Of(platform::World& world) {
    return AdsContext::Of(world).switches;
}

const std::vector<Qor_AdIDs::Switch>& Qor_AdIDs::Switches() {
#define QOR_SWITCH(name) Switch{#name, &Qor_AdIDs::name},
    static const std::vector<Switch> all = {
        QOR_SWITCH(UseCrossPermotion) QOR_SWITCH(IfUseInterbeforegameplay) QOR_SWITCH(
            IfUseInterinsidegameplay) QOR_SWITCH(IfUseMRecbeforegameplay) QOR_SWITCH(IfUseMRecinsidegameplay)
            QOR_SWITCH(IfMRecUseNewRequest) QOR_SWITCH(CanUseCPonfailedtoloadInter) QOR_SWITCH(
                CanUseCPonfailedtoloadMRec) QOR_SWITCH(CanUseCPonfailedtoloadBanner) QOR_SWITCH(ifUseStaticInterstitial)
                QOR_SWITCH(UseCPIcon) QOR_SWITCH(IfUseApplovinMax) QOR_SWITCH(IfUseAdmobAds) QOR_SWITCH(
                    restartCount) QOR_SWITCH(AppOpenAfterRewardedOccurance) QOR_SWITCH(revenue_multiplier)
                    QOR_SWITCH(idleAdTime) QOR_SWITCH(App_open_percent) QOR_SWITCH(
                        App_open_percent_For_Inter) QOR_SWITCH(App_open_count) QOR_SWITCH(App_open_count_For_InterCross)
                        QOR_SWITCH(Ifsend_admob_duplicate_revenue) QOR_SWITCH(Ifsend_max_duplicate_revenue) QOR_SWITCH(
                            IfNeedAppOpen) QOR_SWITCH(IfneedBanner) QOR_SWITCH(IfUseSmallBanner) QOR_SWITCH(IfUseMRec)
                            QOR_SWITCH(IfUseInetstitial) QOR_SWITCH(IfUseAppOpen) QOR_SWITCH(
                                IntersitialCount) QOR_SWITCH(isFirstIntersitialShow) QOR_SWITCH(isSecondIntersitialShow)
                                QOR_SWITCH(isThirdIntersitialShow) QOR_SWITCH(isFourthIntersitialShow) QOR_SWITCH(
                                    isFifthIntersitialShow) QOR_SWITCH(isSixthIntersitialShow)
                                    QOR_SWITCH(isSeventhIntersitialShow) QOR_SWITCH(isEighthIntersitialShow) QOR_SWITCH(
                                        isNinthIntersitialShow) QOR_SWITCH(isTenthIntersitialShow)
                                        QOR_SWITCH(isEleventhIntersitialShow) QOR_SWITCH(isIAPCrossIntersitialShow)
                                            QOR_SWITCH(isExitIntersitialShow) QOR_SWITCH(isGPIntersitialShow)
                                                QOR_SWITCH(isSkipIntersitialShow) QOR_SWITCH(isGunAdShow) QOR_SWITCH(
                                                    isMMRewardShow) QOR_SWITCH(isFirstIntersitialMax)
                                                    QOR_SWITCH(isSecondIntersitialMax) QOR_SWITCH(
                                                        isThirdIntersitialMax) QOR_SWITCH(isFourthIntersitialMax)
                                                        QOR_SWITCH(isFifthIntersitialMax) QOR_SWITCH(
                                                            isSixthIntersitialMax) QOR_SWITCH(isSeventhIntersitialMax)
                                                            QOR_SWITCH(isEighthIntersitialMax) QOR_SWITCH(
                                                                isNinthIntersitialMax) QOR_SWITCH(isTenthIntersitialMax)
                                                                QOR_SWITCH(isEleventhIntersitialMax)
                                                                    QOR_SWITCH(isIAPCrossIntersitialMax)
                                                                        QOR_SWITCH(isExitIntersitialMax)
                                                                            QOR_SWITCH(isGPIntersitialMax)
                                                                                QOR_SWITCH(isSkipIntersitialMax)
                                                                                    QOR_SWITCH(isGunAdReward)
                                                                                        QOR_SWITCH(isMMAdReward)};
#undef QOR_SWITCH
    return all;
}

} // namespace game
