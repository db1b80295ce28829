/// @brief Writes the key line / value line pairs of the system-information
/// file, under a temporary name first.
#include "tools/info_file.hpp"

#include <fstream>

namespace kelu {

namespace {
// Every key line is the key name, three blanks, a colon and three blanks.
constexpr std::string_view kKeyTail = "   :   ";
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

std::string ToInfoLine(std::string_view text) {
  std::string line;
  for (std::size_t k = 0; k < text.size(); ++k) {
    unsigned code = static_cast<unsigned char>(text[k]);
    // A two-byte UTF-8 sequence holds the codes 0x80 to 0x7ff; longer ones
    // lie beyond Latin-1.
    const auto continuation = [&](std::size_t at) {
      return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80;
    };
    if ((code & 0xe0) == 0xc0 && continuation(k + 1)) {
      code = (code & 0x1f) << 6 | (static_cast<unsigned char>(text[++k]) & 0x3f);
      if (code > 0xff) code = '?';
    } else if ((code & 0xf0) == 0xe0 && continuation(k + 1) && continuation(k + 2)) {
      k += 2;
      code = '?';
    } else if ((code & 0xf8) == 0xf0 && continuation(k + 1) && continuation(k + 2) && continuation(k + 3)) {
      k += 3;
      code = '?';
    }
    if (code < 0x20 || code == 0x7f) code = ' ';
    line += static_cast<char>(code);
  }
  const auto first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool WriteInfoFile(const std::filesystem::path& folder, const std::vector<Fact>& facts) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto temp = folder / kInfoTempName;
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  for (const Fact& fact : facts) {
    std::string value = ToInfoLine(fact.value);
    if (value.empty()) value = kUnknown;
    out << fact.name << kKeyTail << kLineEnd << value << kLineEnd;
  }
  out.close();
  if (out.fail()) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, folder / kInfoFileName, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

}  // namespace kelu
