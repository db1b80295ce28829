/// @brief File streams with the programs' text-line rules, and file locks.
///
/// Writing: each character is one byte (the low 8 bits of its code), every
/// line ends with CR LF. Reading: a line ends at LF, at a NUL byte or at the
/// end of the file; CR bytes are dropped wherever they stand; the end of the
/// file is reached when the read position equals the file's size, so a file
/// that ends in CR LF yields no empty last line. Every path is used as it
/// stands, byte for byte ("\" is part of a name); a fixed path of the
/// programs' own goes through NativePath first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Stream;
/// Closes the stream (as CloseFile does, without a result) when its pointer
/// goes; the type stays opaque to callers.
struct StreamCloser {
  void operator()(Stream* stream) const;
};
using StreamPtr = std::unique_ptr<Stream, StreamCloser>;

/// Opens an existing regular file for reading; null when it cannot be opened
/// or is no regular file (a pipe, a device, a socket or a folder is never
/// opened for reading, so nothing waits on it).
StreamPtr ReadFile(const std::string& path);
/// As ReadFile, for a file that has a known largest size: one larger than
/// maxBytes when it is opened is refused unread (null, errno EFBIG), so what
/// a reader holds never grows with a file that cannot be one of its own.
StreamPtr ReadFile(const std::string& path, std::int64_t maxBytes);
/// Creates or truncates a file for writing; null when it cannot.
StreamPtr WriteFile(const std::string& path);
/// Creates a new file for writing, only when nothing of that name exists
/// (not even a dangling symbolic link); null when it cannot, with errno
/// EEXIST when the name is taken. An existing file is never touched.
StreamPtr CreateNewFile(const std::string& path);
/// Opens an existing file for reading and/or writing; never creates one.
/// Null when the file does not exist or cannot be opened in that mode.
StreamPtr OpenFile(const std::string& path, bool readable, bool writeable);

/// The next line by the reading rule; empty text at the end of the file.
std::string ReadLine(Stream& stream);
/// True once the read position has reached the file's size.
bool Eof(Stream& stream);
/// Writes the text (low 8 bits of each code) and CR LF. False on a write error.
bool WriteLine(Stream& stream, const std::string& text);
/// Flushes and closes the stream, leaving it null. False when the flush or
/// the close failed (a full disk shows here at the latest).
bool CloseFile(StreamPtr& stream);

/// Removes a file. True when afterwards no file of that name exists; when
/// false, errno says why.
bool DeleteFile(const std::string& path);

/// Writes out what the stream still holds and has the system put the file's
/// data on the disk, so that it outlasts a power cut; the stream stays open.
/// False, with errno, when either failed.
bool SyncFile(Stream& stream);
/// Has the system put the folder's entries on the disk: the names created,
/// renamed and removed in it, which a file's own flush does not cover.
/// False, with errno, when the folder cannot be opened or flushed.
bool SyncFolder(const std::string& path);

/// An exclusive lock on a file, for one program at a time among processes
/// that lock the same file. The constructor takes it when no other holds it;
/// while another does, it calls `meanwhile` (when given) and tries again about
/// every 100 ms, for at most waitMs milliseconds. The destructor releases it.
/// The kernel drops the lock when the process ends, also in a crash or a
/// kill, and programs started meanwhile do not inherit it. Never delete the
/// file: a later opener would lock a new file beside a holder of the old one.
/// Not held when the file cannot be opened (no folder, created when missing)
/// or locked, nor when another held it for the whole wait (TimedOut).
class FileLock {
 public:
  FileLock(const std::string& path, int waitMs, const std::function<void()>& meanwhile = {});
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  /// Another process held the lock for the whole wait.
  bool TimedOut() const { return timedOut_; }

 private:
  int fd_ = -1;
  bool timedOut_ = false;
};

}  // namespace platform
