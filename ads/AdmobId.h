#pragma once

#include "platform/core/reflection.h"

#include <string>
#include <string_view>

namespace game {

// The second network's ad-unit identifiers, filled in the scene on the ad manager. They are
// configuration: logs and traces only ever show them masked.
struct AdmobId {
    std::string ADMOB_APP_ID; // the app's own identifier: the simulated network starts without one
    std::string ADMOB_BANNER_AD_ID;
    std::string ADMOB_BANNER2_AD_ID;
    std::string ADMOB_INTERTITIAL_AD_ID;
    std::string ADMOB_AppOpen_AD_ID;
    std::string ADMOB_AppOpen_AD_ID2;
    std::string ADMOB_AppOpen_AD_ID3;
};

} // namespace game

template <> struct platform::RecordTraits<game::AdmobId> {
    static constexpr std::string_view typeName = "AdmobId";
    static void Describe(platform::RecordBuilder<game::AdmobId>& b) {
        b.Field("ADMOB_APP_ID", &game::AdmobId::ADMOB_APP_ID)
            .Field("ADMOB_BANNER_AD_ID", &game::AdmobId::ADMOB_BANNER_AD_ID)
            .Field("ADMOB_BANNER2_AD_ID", &game::AdmobId::ADMOB_BANNER2_AD_ID)
            .Field("ADMOB_INTERTITIAL_AD_ID", &game::AdmobId::ADMOB_INTERTITIAL_AD_ID)
            .Field("ADMOB_AppOpen_AD_ID", &game::AdmobId::ADMOB_AppOpen_AD_ID)
            .Field("ADMOB_AppOpen_AD_ID2", &game::AdmobId::ADMOB_AppOpen_AD_ID2)
            .Field("ADMOB_AppOpen_AD_ID3", &game::AdmobId::ADMOB_AppOpen_AD_ID3);
    }
};
