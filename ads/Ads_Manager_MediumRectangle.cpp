// The medium rectangle: one MAX placement, created hidden at start-up and shown while a panel
// asks for it (ShowMediumRectangle).

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace game {

void Ads_Manager::InitializeMediumBanner() {
    if (!max) return;
    platform::Ref<Ads_Manager> self(this);
    max->mrec.onLoaded = [self](const std::string&, const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("MRec ad loaded");
        m->isMRecShowing = true;
        m->SendDesignEvent("medium_banner_shown_dw");
    };
    max->mrec.onLoadFailed = [self](const std::string&, const platform::MaxErrorInfo& e) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("MRec ad failed to load with error code: " + e.codeName);
        m->isMRecShowing = false;
    };
    max->mrec.onClicked = [self](const std::string&, const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("MRec ad clicked");
        m->ctx().OppenApp_Not_Shown = true;
    };
    max->mrec.onRevenuePaid = [self](const std::string&, const platform::MaxAdInfo& info) {
        if (Ads_Manager* m = self.Get()) m->ReportMaxRevenue(info, true, false);
    };
}

void Ads_Manager::LoadMediumBanner() {
    world().log.Info("Initial MRec AppLovin");
    if (max) max->CreateMRec(LovinMRec, platform::MaxAdViewPosition::BottomLeft);
}

void Ads_Manager::ShowMediumBanner() {
    if (!ids().IfUseMRec || !Online() || !isMRecShowing || !max) return;
    world().log.Info("Show MRec AppLovin");
    max->ShowMRec(LovinMRec);
}

void Ads_Manager::HideMediumBanner() {
    world().log.Info("Hide MRec AppLovin");
    if (max) max->HideMRec(LovinMRec);
}

void Ads_Manager::ResetMediumBannerPos(platform::MaxAdViewPosition pos) {
    if (!max) return;
    max->HideMRec(LovinMRec);
    max->UpdateMRecPosition(LovinMRec, pos);
    max->ShowMRec(LovinMRec);
    world().log.Info("Show MRec on New Position");
}

void Ads_Manager::DescribeMediumRectangle(platform::TypeRegistry& registry) {
    using M = Ads_Manager;
    registry.Register<Ads_Manager>("Ads_Manager")
        .Field("LovinMRec", &M::LovinMRec)
        .Field("isMRecShowing", &M::isMRecShowing)
        .Method("ShowMediumBanner", &M::ShowMediumBanner)
        .Method("HideMediumBanner", &M::HideMediumBanner)
        .Method("InitializeMediumBanner", &M::InitializeMediumBanner)
        .Method("LoadMediumBanner", &M::LoadMediumBanner)
        .Method("ResetMediumBannerPos", &M::ResetMediumBannerPos);
}

} // namespace game
