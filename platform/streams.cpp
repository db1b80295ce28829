/// @brief File streams over POSIX file descriptors, buffered both ways, with
/// the programs' text-line rules; file locks.
#include "platform/streams.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/testing.hpp"

namespace platform {

namespace {

// One system call per 64 KiB keeps line-by-line reading and writing cheap;
// the buffers are small next to anything else an open file costs.
constexpr std::size_t kBufferSize = 64 * 1024;

std::function<bool(const std::string&)>& SyncStandIn() {
  static std::function<bool(const std::string&)> sync;
  return sync;
}

// fsync, or a test's stand-in, told the folder's path or, for a file, "".
bool DiskSync(int fd, const std::string& folder) {
  const auto& standIn = SyncStandIn();
  return standIn ? standIn(folder) : ::fsync(fd) == 0;
}

bool IsMissing(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace

/// An open file with a read buffer, a write buffer and the logical position
/// that the end-of-file rule compares with the file's size.
class Stream {
 public:
  explicit Stream(int fd) : fd_(fd) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = st.st_size;
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() { Close(); }

  std::string ReadLine();
  bool AtEnd();
  off_t Size() const { return size_; }
  bool Write(const char* data, std::size_t count);
  bool Sync();
  bool Close();

 private:
  bool Fill();
  bool Flush();

  int fd_;
  std::vector<char> in_;          // read buffer, in_[inPos_, inEnd_) unread
  std::size_t inPos_ = 0, inEnd_ = 0;
  std::string out_;               // bytes written but not yet handed to the system
  off_t pos_ = 0;                 // position of the next byte read or written
  off_t size_ = 0;                // file size as last seen, grown by our writes
  bool failed_ = false;           // a write failed: the file is not as written
  bool readFailed_ = false;       // a read failed: nothing more will be read
};

bool Stream::Fill() {
  if (!Flush()) return false;
  if (in_.empty()) in_.resize(kBufferSize);
  for (;;) {
    ssize_t n = ::read(fd_, in_.data(), in_.size());
    if (n < 0 && errno == EINTR) continue;
    inPos_ = 0;
    inEnd_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (n > 0) return true;
    // Nothing more can be read (the file shrank, or a read error): the end
    // of the file is here, so a reading loop cannot spin.
    size_ = pos_;
    readFailed_ = n < 0;
    return false;
  }
}

std::string Stream::ReadLine() {
  std::string line;
  for (;;) {
    if (inPos_ == inEnd_ && !Fill()) return line;
    const char* begin = in_.data() + inPos_;
    const char* end = in_.data() + inEnd_;
    const char* stop = begin;
    while (stop != end && *stop != '\n' && *stop != '\0') ++stop;
    // CR bytes are dropped wherever they stand; most lines hold one at most.
    for (const char* from = begin; from != stop;) {
      const char* cr = static_cast<const char*>(std::memchr(from, '\r', stop - from));
      const char* to = cr ? cr : stop;
      line.append(from, to);
      from = cr ? cr + 1 : stop;
    }
    std::size_t taken = static_cast<std::size_t>(stop - begin) + (stop != end ? 1 : 0);
    inPos_ += taken;
    pos_ += static_cast<off_t>(taken);
    if (stop != end) return line;
  }
}

bool Stream::AtEnd() {
  if (readFailed_) return true;
  if (pos_ < size_) return false;
  // The file may have grown since it was opened; look again only here.
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > size_) size_ = st.st_size;
  return pos_ >= size_;
}

bool Stream::Write(const char* data, std::size_t count) {
  if (inPos_ != inEnd_) {
    // Writing after a partial read: the system's position is ahead of ours.
    ::lseek(fd_, pos_, SEEK_SET);
  }
  inPos_ = inEnd_ = 0;
  out_.append(data, count);
  pos_ += static_cast<off_t>(count);
  if (pos_ > size_) size_ = pos_;
  if (out_.size() >= kBufferSize) Flush();
  return !failed_;
}

bool Stream::Flush() {
  std::size_t done = 0;
  while (done < out_.size() && !failed_) {
    ssize_t n = ::write(fd_, out_.data() + done, out_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  out_.clear();
  return !failed_;
}

bool Stream::Sync() {
  if (!Flush()) return false;
  if (DiskSync(fd_, "")) return true;
  failed_ = true;
  return false;
}

bool Stream::Close() {
  if (fd_ < 0) return !failed_;
  bool ok = Flush();
  if (::close(fd_) != 0 && errno != EINTR) ok = false;
  fd_ = -1;
  return ok;
}

namespace {

enum class Kind { kAnyButFolder, kRegularOnly };

StreamPtr Open(const std::string& path, int flags, Kind kind = Kind::kAnyButFolder) {
  const bool regularOnly = kind == Kind::kRegularOnly;
  // Opening a pipe would wait for its other end before it could be refused.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0), 0666);
  if (fd < 0) return nullptr;
  struct stat st {};
  bool wanted = ::fstat(fd, &st) == 0 && (regularOnly ? S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode));
  if (wanted && regularOnly) {
    const int status = ::fcntl(fd, F_GETFL);
    wanted = status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
  }
  if (!wanted) {
    ::close(fd);
    return nullptr;
  }
  return StreamPtr(new Stream(fd));
}

}  // namespace

void StreamCloser::operator()(Stream* stream) const { delete stream; }

// Only a regular file is read: a pipe would wait for a writer, and a device
// may never end.
StreamPtr ReadFile(const std::string& path) { return Open(path, O_RDONLY, Kind::kRegularOnly); }

StreamPtr ReadFile(const std::string& path, std::int64_t maxBytes) {
  StreamPtr stream = ReadFile(path);
  if (stream && stream->Size() > maxBytes) {
    stream.reset();
    errno = EFBIG;
  }
  return stream;
}

StreamPtr WriteFile(const std::string& path) { return Open(path, O_WRONLY | O_CREAT | O_TRUNC); }

StreamPtr CreateNewFile(const std::string& path) { return Open(path, O_WRONLY | O_CREAT | O_EXCL); }

StreamPtr OpenFile(const std::string& path, bool readable, bool writeable) {
  int flags = readable && writeable ? O_RDWR : writeable ? O_WRONLY : O_RDONLY;
  return Open(path, flags);
}

std::string ReadLine(Stream& stream) { return stream.ReadLine(); }

bool Eof(Stream& stream) { return stream.AtEnd(); }

bool WriteLine(Stream& stream, const std::string& text) {
  stream.Write(text.data(), text.size());
  return stream.Write("\r\n", 2);
}

bool CloseFile(StreamPtr& stream) {
  if (!stream) return false;
  bool ok = stream->Close();
  stream.reset();
  return ok;
}

bool DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  // Keep the reason of the failed unlink, not that of the look afterwards.
  const int error = errno;
  if (IsMissing(path)) return true;
  errno = error;
  return false;
}

bool SyncFile(Stream& stream) { return stream.Sync(); }

bool SyncFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = DiskSync(fd, path);
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

namespace testing {
void SetDiskSync(std::function<bool(const std::string&)> sync) { SyncStandIn() = std::move(sync); }
}  // namespace testing

namespace {
// Often enough that a lock let go is taken soon and the caller's windows stay
// drawn; seldom enough to cost nothing.
constexpr int kLockRetryMs = 100;
}  // namespace

FileLock::FileLock(const std::string& path, int waitMs, const std::function<void()>& meanwhile) {
  // Read-only is enough for flock, and opens a lock file that another user
  // created; close-on-exec keeps it from the programs this one starts.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      if (meanwhile) meanwhile();
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left > std::chrono::steady_clock::duration::zero()) {
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            left, std::chrono::milliseconds(kLockRetryMs)));
        continue;
      }
      timedOut_ = true;
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

// Closing the only descriptor of the open file releases its lock.
FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
