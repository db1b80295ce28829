/// @brief Build settings compiled into the benchmark; there is no settings
/// file, command line or environment variable. Also the addresses of the web
/// pages on that host.
#pragma once

#include <string>

namespace vantorin {

/// Host of the update, donation and results pages.
inline constexpr const char* webHost = VANTORIN_WEB_HOST;

inline constexpr const char* kUpdatePagePath = "/webvtrn/update.htm";
inline constexpr const char* kDonationPagePath = "/vantorin_eng.htm";
inline constexpr const char* kResultsPagePath = "/vt_online.html";

/// The address of a page of the web site: "http://" + webHost + path.
inline std::string WebPageAddress(const char* path) { return std::string("http://") + webHost + path; }

}  // namespace vantorin
