// Revenue reporting of the ad manager: every paid impression of both networks goes to
// analytics as "ad_impression" and to the ad-revenue client, scaled by the remote factor.

#include "ads/AdsContext.h"
#include "ads/Ads_Manager.h"
#include "ads/Qor_FirebaseHandler.h"
#include "platform/core/world.h"
#include "platform/services/analytics.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace game {

// Turns the remote text into a multiplier. Whatever is not one complete finite number gives 1, so
// a bad remote value leaves revenue unscaled instead of zeroing it. " +1.5 " is trimmed, loses its
// plus and gives 1.5, while "1,5" gives 1 because of the comma. A plain "0" is a valid number and
// does zero the reported value.
double RevenueFactor(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    // The casts matter: isspace and isdigit are undefined for negative values, which a plain char
    // can hold for bytes outside ASCII.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    if (begin < end && text[begin] == '+') ++begin; // from_chars takes "-" only
    // Covers empty text, blanks only and a lone "+"; with this return, from_chars does not get an
    // empty range.
    if (begin >= end) return 1;
    // Digits, one point and an exponent: no "inf", "nan" or hexadecimal spellings.
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return 1;
    }
    // Parsed as float and widened afterwards, so the range is that of float: "1e39" is out of
    // range for from_chars and falls back to 1.
    float value = 0;
    const auto r = std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::general);
    // The parse has to consume the whole text. "1.5.2" passes the character filter, but from_chars
    // stops after "1.5", so the result is 1 and not 1.5.
    if (r.ec != std::errc() || r.ptr != text.data() + end) return 1;
    if (!std::isfinite(value)) return 1;
    return static_cast<double>(value);
}

namespace {
// Default stream formatting keeps six significant digits: 0.00123456789 becomes "0.00123457". It
// serves the log line alone; the reported events carry the full double.
std::string Plain(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
} // namespace

void Ads_Manager::ReportMaxRevenue(const platform::MaxAdInfo& info, bool errorLine, bool interstitialEvent) {
    const double factor = RevenueFactor(ids().revenue_multiplier);
    const double value = factor * info.revenue;
    const std::vector<platform::AnalyticsParam> params = {{"ad_platform", std::string("AppLovin")},
                                                          {"ad_source", info.networkName},
                                                          {"ad_unit_name", info.adUnitIdentifier},
                                                          {"ad_format", info.adFormat},
                                                          {"value", value},
                                                          {"currency", std::string("USD")}};
    if (errorLine)
        world().log.Error("Format:" + info.adFormat + " Netwok:" + info.networkName + " rev:" + Plain(info.revenue) +
                          " ID:" + Masked(info.adUnitIdentifier));
    // Straight to analytics, whether or not the handler has finished starting.
    if (auto* analytics = world().Get<platform::Analytics>()) analytics->LogEvent("ad_impression", params);
    // The whole identifier: logs and traces mask it, the analytics record keeps it.
    if (interstitialEvent) SendDesignEvent("Max:" + info.adUnitIdentifier);
    if (auto* client = world().Get<platform::AdRevenueClient>())
        client->LogAdRevenue(info.networkName, platform::AdRevenueClient::MediationNetwork::ApplovinMax, value, "USD",
                             {{"ad_unit", info.adUnitIdentifier}, {"ad_type", info.adFormat}});
}

void Ads_Manager::OnAdmobAdRevenuePaidEvent(const platform::AdmobAdValue* value,
                                            const platform::AdmobResponseInfo* adapter, const std::string& adUnitId,
                                            const std::string& AdName) {
    if (!value || !adapter || adUnitId.empty()) {
        world().log.Info("AdValue or AdapterResponseInfo is null");
        return;
    }
    const double factor = RevenueFactor(ids().revenue_multiplier);
    const double revenue = static_cast<double>(value->valueMicros) / 1000000.0;
    const double scaled = factor * revenue;
    if (ids().Ifsend_admob_duplicate_revenue) {
        if (auto* analytics = world().Get<platform::Analytics>())
            analytics->LogEvent("ad_impression", {{"ad_platform", std::string("AdMob")},
                                                  {"ad_source", adapter->adSourceName},
                                                  {"ad_unit_name", adUnitId},
                                                  {"ad_format", AdName},
                                                  {"value", scaled},
                                                  {"currency", value->currencyCode}});
    }
    if (auto* client = world().Get<platform::AdRevenueClient>())
        client->LogAdRevenue(adapter->adSourceName, platform::AdRevenueClient::MediationNetwork::GoogleAdMob, scaled,
                             "USD", {{"ad_unit", adUnitId}, {"ad_type", AdName}});
}

} // namespace game
