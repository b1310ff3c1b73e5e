/*
 * Gives buttons one parameterless operation per interstitial slot. Each operation reads its slot's
 * pair of switches from Qor_AdIDs at the moment of the click and passes them to
 * RequestSlotInterstitial, which holds the whole decision. The component has no state of its own,
 * so values stored by the remote-config handler apply from the next click.
 */
#include "ads/ForIAPandAds.h"

#include "ads/AdRequests.h"
#include "ads/Qor_AdIDs.h"
#include "platform/core/reflection.h"

namespace game {

// The show flag goes first and the network flag second, here and in the operations below. Both are
// bool, so a swapped pair would still compile and would let the network choice decide whether the
// slot shows.
void ForIAPandAds::ShowFirstInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isFirstIntersitialShow, Qor_AdIDs::isFirstIntersitialMax);
}
void ForIAPandAds::ShowSecondInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isSecondIntersitialShow, Qor_AdIDs::isSecondIntersitialMax);
}
void ForIAPandAds::ShowThirdInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isThirdIntersitialShow, Qor_AdIDs::isThirdIntersitialMax);
}
void ForIAPandAds::ShowFourthInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isFourthIntersitialShow, Qor_AdIDs::isFourthIntersitialMax);
}
void ForIAPandAds::ShowFifthInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isFifthIntersitialShow, Qor_AdIDs::isFifthIntersitialMax);
}
void ForIAPandAds::ShowSixthInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isSixthIntersitialShow, Qor_AdIDs::isSixthIntersitialMax);
}
void ForIAPandAds::ShowSeventhInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isSeventhIntersitialShow, Qor_AdIDs::isSeventhIntersitialMax);
}
void ForIAPandAds::ShowEighthInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isEighthIntersitialShow, Qor_AdIDs::isEighthIntersitialMax);
}
void ForIAPandAds::ShowNinthInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isNinthIntersitialShow, Qor_AdIDs::isNinthIntersitialMax);
}
void ForIAPandAds::ShowTenthInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isTenthIntersitialShow, Qor_AdIDs::isTenthIntersitialMax);
}
void ForIAPandAds::ShowEleventhInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isEleventhIntersitialShow, Qor_AdIDs::isEleventhIntersitialMax);
}
void ForIAPandAds::ShowExitInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isExitIntersitialShow, Qor_AdIDs::isExitIntersitialMax);
}
void ForIAPandAds::ShowIAPCrossInterstitial() {
    RequestSlotInterstitial(Qor_AdIDs::isIAPCrossIntersitialShow, Qor_AdIDs::isIAPCrossIntersitialMax);
}

// Click lists find an operation by the text registered here, not by the C++ name. Renaming a text
// cuts off the buttons that use it, and a new slot operation needs its own entry before a button
// can name it.
void ForIAPandAds::Describe(platform::TypeRegistry& registry) {
    registry.Register<ForIAPandAds>("ForIAPandAds")
        .Method("ShowFirstInterstitial", &ForIAPandAds::ShowFirstInterstitial)
        .Method("ShowSecondInterstitial", &ForIAPandAds::ShowSecondInterstitial)
        .Method("ShowThirdInterstitial", &ForIAPandAds::ShowThirdInterstitial)
        .Method("ShowFourthInterstitial", &ForIAPandAds::ShowFourthInterstitial)
        .Method("ShowFifthInterstitial", &ForIAPandAds::ShowFifthInterstitial)
        .Method("ShowSixthInterstitial", &ForIAPandAds::ShowSixthInterstitial)
        .Method("ShowSeventhInterstitial", &ForIAPandAds::ShowSeventhInterstitial)
        .Method("ShowEighthInterstitial", &ForIAPandAds::ShowEighthInterstitial)
        .Method("ShowNinthInterstitial", &ForIAPandAds::ShowNinthInterstitial)
        .Method("ShowTenthInterstitial", &ForIAPandAds::ShowTenthInterstitial)
        .Method("ShowEleventhInterstitial", &ForIAPandAds::ShowEleventhInterstitial)
        .Method("ShowExitInterstitial", &ForIAPandAds::ShowExitInterstitial)
        .Method("ShowIAPCrossInterstitial", &ForIAPandAds::ShowIAPCrossInterstitial);
}

} // namespace game
