/// @brief Build settings compiled into the benchmark; there is no settings
/// file, command line or environment variable.
#pragma once

namespace vantorin {

/// Host of the update, donation and results pages.
inline constexpr const char* webHost = VANTORIN_WEB_HOST;

}  // namespace vantorin
