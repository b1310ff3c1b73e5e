#pragma once

#include <string_view>

namespace platform {

// Whether a link may be handed to the system opener: an http or https URL (scheme in any
// case) with "://" and a host, and no control characters. Nothing else (javascript:, file:,
// intent:, relative paths) is ever opened.
[[nodiscard]] bool IsOpenableUrl(std::string_view url);

} // namespace platform
