/// @brief Writes the key line / value line pairs of the system-information
/// file, under a temporary name of its own first.
#include "tools/info_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  if (line.size() > kInfoValueMaxBytes) line.resize(line.find_last_not_of(' ', kInfoValueMaxBytes - 1) + 1);
  return line;
}

namespace {

// A new file of a random name that no other writer holds: "XXXXXX" is
// replaced and the file created exclusively. A name from the process id
// would be taken for good by a file that a killed tool left, once a later
// tool gets the same id (after a restart, often). -1 when none can be made.
int CreateTemporary(const std::filesystem::path& folder, std::string& path) {
  path = (folder / kInfoTempPattern).string();
  const int fd = ::mkostemps(path.data(), static_cast<int>(std::string_view(".tmp").size()), O_CLOEXEC);
  if (fd < 0) return -1;
  // mkostemps makes the file for its owner only; the file is meant for any
  // program of the folder, as one created in the usual way would be.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return fd;
}

}  // namespace

bool WriteInfoFile(const std::filesystem::path& folder, const std::vector<Fact>& facts) {
  std::string text;
  for (const Fact& fact : facts) {
    std::string value = ToInfoLine(fact.value);
    if (value.empty()) value = kUnknown;
    text.append(fact.name).append(kKeyTail).append(kLineEnd).append(value).append(kLineEnd);
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string temp;
  const int fd = CreateTemporary(folder, temp);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // On the disk before the rename, so that a crash leaves the old file or the
  // whole new one, never an empty one under the final name.
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), (folder / kInfoFileName).c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace kelu
