/// @brief The system's text type: a sequence of 8-bit character codes (Latin-1).
///
/// Every text of the programs (captions, file lines, names) is a std::string
/// whose chars are read as unsigned codes 0..255. File lines store one byte
/// per character; the Qt layer converts with QString::fromLatin1 / toLatin1.
/// Paths are the exception: they hold the file system's own bytes (UTF-8).
#pragma once

#include <climits>
#include <cstddef>
#include <string>

namespace platform {

/// The longest file name (one part of a path) the file system takes, in bytes.
inline constexpr std::size_t kFileNameMax = NAME_MAX;

/// The character code of c, 0..255.
constexpr int Code(char c) { return static_cast<unsigned char>(c); }

/// Every occurrence of `from` in `text` replaced by `to`, scanning left to
/// right; the inserted text is not searched again.
std::string Replace(std::string text, const std::string& from, const std::string& to);

/// One of the programs' own fixed paths, written with "\" as the folder
/// separator as on Windows ("data\results.txt"), in the form the file system
/// takes: every "\" becomes "/". Only for such fixed paths: a path from the
/// requester or the file system goes to the file calls as it stands, since
/// "\" is an ordinary character of a Linux file name.
std::string NativePath(const std::string& programPath);

/// The 8-bit text (one char per Latin-1 code) in UTF-8, the encoding of
/// file names: "Jos\xE9" becomes "Jos\xC3\xA9".
std::string Utf8FromLatin1(const std::string& text);

/// The path with its file name (the part after the last "/", or the whole
/// text when it has none) cut so that the name, with the longest suffix that
/// will be added to it (`suffixBytes`), fits in kFileNameMax bytes: its
/// longest start that does and ends after a whole UTF-8 character. A name
/// that fits stays whole. For every program that names a file after another.
std::string FitFileName(const std::string& path, std::size_t suffixBytes);

}  // namespace platform
