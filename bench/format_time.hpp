/// @brief Elapsed milliseconds as text, by filling the placeholders of a
/// format ("$HH:$MM:$SS:$hh" and the others of FormatTime).
#pragma once

#include <cstdint>
#include <string>

namespace vantorin {

/// The time display's format (one leading blank) and the profile's time line.
inline constexpr const char* kDisplayTimeFormat = " $HH:$MM:$SS:$hh";
inline constexpr const char* kProfileTimeFormat = "$HH:$MM:$SS:$hh";

/// Replaces in `format` the two-digit placeholders $DD $HH $MM $SS $hh, then
/// the plain ones $D $H $M $S $h (h: hundredths, H: hours within the day),
/// with the fields of `ms`. Fields come from truncating division, so a
/// negative `ms` gives negative fields. Pumps the event queue once.
std::string FormatTime(std::int32_t ms, const std::string& format);

}  // namespace vantorin
