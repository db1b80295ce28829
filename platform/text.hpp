/// @brief The system's text type: a sequence of 8-bit character codes (Latin-1).
///
/// Every text of the programs (captions, file lines, names) is a std::string
/// whose chars are read as unsigned codes 0..255. Files store one byte per
/// character; the Qt layer converts with QString::fromLatin1 / toLatin1.
#pragma once

#include <string>

namespace platform {

/// The character code of c, 0..255.
constexpr int Code(char c) { return static_cast<unsigned char>(c); }

/// Sum of the character codes of a text, taken one character after the other.
int CodeSum(const std::string& text);

/// Every occurrence of `from` in `text` replaced by `to`, scanning left to
/// right; the inserted text is not searched again.
std::string Replace(std::string text, const std::string& from, const std::string& to);

/// A path as the programs write it ("data\name.css") in the form the file
/// system takes: every "\" becomes "/".
std::string NativePath(const std::string& path);

}  // namespace platform
