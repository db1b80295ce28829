/// @brief Helpers over the programs' 8-bit texts.
#include "platform/text.hpp"

#include <algorithm>

namespace platform {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // An empty pattern would match at every position, so the text comes back unchanged.
  if (from.empty()) return text;
  std::string result;
  std::size_t start = 0;
  for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, start)) {
    result.append(text, start, hit - start);
    result += to;
    // The search resumes after the hit, so matches never overlap: "aaa" with "aa" gets one
    // replacement.
    start = hit + from.size();
  }
  // No match leaves start at 0, and the text is returned as given.
  if (start == 0) return text;
  result.append(text, start, std::string::npos);
  return result;
}

std::string NativePath(const std::string& programPath) {
  std::string native = programPath;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string Utf8FromLatin1(const std::string& text) {
  std::string utf8;
  utf8.reserve(text.size() * 2);
  for (char c : text) {
    const int code = Code(c);
    if (code < 0x80) {
      utf8 += c;
    } else {
      // Codes 0x80..0xFF need two bytes: 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

std::string FitFileName(const std::string& path, std::size_t suffixBytes) {
  const std::size_t nameStart = path.rfind('/') + 1;  // npos + 1 is 0
  const std::size_t room = kFileNameMax - std::min(suffixBytes, kFileNameMax);
  if (path.size() - nameStart <= room) return path;
  // The name is longer than room, so path[end], the first byte cut off, exists.
  std::size_t end = nameStart + room;
  // A byte 10xxxxxx continues a character: the cut goes before that
  // character's first byte.
  while (end > nameStart && (Code(path[end]) & 0xC0) == 0x80) --end;
  return path.substr(0, end);
}

}  // namespace platform
