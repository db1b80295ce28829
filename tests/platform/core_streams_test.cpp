/// @brief Text-line files: the reading and writing rules, opening modes,
/// deletion, write errors, flushes to the disk, and bad input; file locks.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

#include "platform/streams.hpp"
#include "platform/system.hpp"
#include "platform/testing.hpp"
#include "platform/text.hpp"
#include "tests/support/deadline.hpp"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Each test gets its own new folder under the system temporary directory and may change the
// working directory. TearDown returns to the directory saved in SetUp before removing the folder,
// so the process is not left standing in a removed path.
class StreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vt-streams-XXXXXX").string();
    // mkdtemp fills in the six X's in place and creates the folder, so it needs a writable buffer,
    // which pattern.data() gives. On failure it returns null, and the ASSERT stops the test before
    // dir_ is set.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    home_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void Put(const std::string& name, const std::string& bytes) const {
    // The temporary stream writes the bytes as given, CR and NUL included. It is closed at the end
    // of the statement, so the file is complete before anything reads it.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    // The whole file is read byte for byte. A missing file gives an empty string, since its stream
    // yields nothing before the end iterator.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every line of a file, read the way the programs read: while not Eof.
  std::vector<std::string> Lines(const std::string& name) const {
    std::vector<std::string> lines;
    StreamPtr in = ReadFile(Path(name));
    EXPECT_NE(in, nullptr);
    // EXPECT_NE has already recorded a null stream. Returning an empty list lets the caller's
    // comparison report too, without dereferencing null.
    if (!in) return lines;
    while (!Eof(*in)) lines.push_back(ReadLine(*in));
    // CloseFile takes the pointer itself, and its result is checked on every read.
    EXPECT_TRUE(CloseFile(in));
    return lines;
  }

  fs::path dir_, home_;
};

using LineList = std::vector<std::string>;

TEST_F(StreamsTest, ReadsLinesByTheLineRule) {
  using namespace std::string_literals;
  // All cases reuse one file name, each overwriting the last. By the cases, LF and NUL end a line,
  // a CR is dropped wherever it stands, and a final line end adds no empty line. For example,
  // "a\r\r\0b\r" loses both CRs before the NUL, giving "a", then "b" without its CR. The s suffix
  // keeps the embedded NULs, which a plain literal would cut off.
  const struct {
    const char* what;
    std::string bytes;
    LineList lines;
  } cases[] = {
      {"LF", "ab\ncd\n", {"ab", "cd"}},
      {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"NUL ends a line", "ab\0cd\0"s, {"ab", "cd"}},
      {"lone CR mid-line is dropped", "a\rb\ncd", {"ab", "cd"}},
      {"CR before LF and NUL alike", "a\r\r\0b\r"s, {"a", "b"}},
      {"no final line end", "ab\ncd", {"ab", "cd"}},
      {"empty file", "", {}},
      {"only CR LF", "\r\n", {""}},
      {"empty lines kept", "\n\r\n\nx\n", {"", "", "", "x"}},
      {"ends in CR LF, no empty last line", "x\r\ny\r\n", {"x", "y"}},
      {"ends in a lone CR", "x\r", {"x"}},
      {"high codes", "\xe9\xff\x80\n", {"\xe9\xff\x80"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("f.txt", c.bytes);
    EXPECT_EQ(Lines("f.txt"), c.lines);
  }
}

// Reading past the end is not an error: ReadLine gives empty text and Eof stays true.
TEST_F(StreamsTest, ReadLineAtTheEndGivesEmptyText) {
  Put("f.txt", "a\n");
  StreamPtr in = ReadFile(Path("f.txt"));
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(ReadLine(*in), "a");
  EXPECT_TRUE(Eof(*in));
  EXPECT_EQ(ReadLine(*in), "");
  EXPECT_TRUE(Eof(*in));
}

// The codes run from 1, because a NUL would end the line when read back, and LF and CR are left
// out because they would split the line or be dropped. Every other byte must come back unchanged.
TEST_F(StreamsTest, WritesEachCodeAsOneByteThenCrLfAndReadsItBack) {
  std::string all;
  for (int code = 1; code < 256; ++code)
    if (code != '\n' && code != '\r') all += static_cast<char>(code);
  StreamPtr out = WriteFile(Path("w.txt"));
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(WriteLine(*out, all));
  EXPECT_TRUE(WriteLine(*out, ""));
  EXPECT_TRUE(CloseFile(out));
  // A closed stream is left null, so it cannot be used again by mistake.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Get("w.txt"), all + "\r\n\r\n");
  EXPECT_EQ(Lines("w.txt"), (LineList{all, ""}));
}

TEST_F(StreamsTest, WriteFileTruncates) {
  Put("w.txt", "old contents that are longer\n");
  StreamPtr out = WriteFile(Path("w.txt"));
  ASSERT_NE(out, nullptr);
  WriteLine(*out, "new");
  ASSERT_TRUE(CloseFile(out));
  EXPECT_EQ(Get("w.txt"), "new\r\n");
}

TEST_F(StreamsTest, CreateNewFileNeverTouchesAnExistingName) {
  StreamPtr out = CreateNewFile(Path("new.css"));
  ASSERT_NE(out, nullptr);
  WriteLine(*out, "new");
  ASSERT_TRUE(CloseFile(out));
  EXPECT_EQ(Get("new.css"), "new\r\n");

  // A file, a folder or a dangling link of that name: refused with EEXIST,
  // and what is there stays as it was.
  Put("taken.css", "someone else's\n");
  fs::create_directory(dir_ / "folder.css");
  // The link dangles toward nowhere.css. CreateNewFile must refuse the link's name rather than
  // create the file it points to, which the check that nowhere.css still does not exist confirms.
  fs::create_symlink(dir_ / "nowhere.css", dir_ / "link.css");
  for (const char* name : {"new.css", "taken.css", "folder.css", "link.css"}) {
    SCOPED_TRACE(name);
    // errno is cleared before each call, so an EEXIST seen comes from that call alone.
    errno = 0;
    EXPECT_EQ(CreateNewFile(Path(name)), nullptr);
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(Get("new.css"), "new\r\n");
  EXPECT_EQ(Get("taken.css"), "someone else's\n");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere.css"));
  // A missing parent folder is refused as well; errno is not checked there.
  EXPECT_EQ(CreateNewFile(Path("nofolder/x.css")), nullptr);
}

TEST_F(StreamsTest, OpenFileNeverCreates) {
  EXPECT_EQ(OpenFile(Path("missing.kelu"), true, true), nullptr);
  EXPECT_EQ(OpenFile(Path("missing.kelu"), false, true), nullptr);
  EXPECT_FALSE(fs::exists(Path("missing.kelu")));

  Put("there.kelu", "k\n");
  // Opening and closing an existing file leaves its bytes as they were: nothing is truncated and
  // no line end is added.
  StreamPtr probe = OpenFile(Path("there.kelu"), true, true);
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(CloseFile(probe));
  EXPECT_EQ(Get("there.kelu"), "k\n");

  // Neither a folder nor a path through a regular file opens.
  EXPECT_EQ(OpenFile(dir_.string(), true, true), nullptr);
  EXPECT_EQ(ReadFile(dir_.string()), nullptr);
  EXPECT_EQ(OpenFile(Path("there.kelu/x"), true, true), nullptr);
}

// Only a regular file is read, and nothing else is waited on: a pipe with no
// writer would block the open, a device may never end. A link to a regular
// file is read as that file.
TEST_F(StreamsTest, ReadFileOpensOnlyRegularFiles) {
  ASSERT_EQ(::mkfifo(Path("pipe.css").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket.css");
  // sun_path has a fixed size, so a long temporary path could not be bound whole. The test stops
  // rather than bind a cut-off name.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  // copy writes no terminating NUL; the zero-initialised address supplies it, since the size check
  // leaves room.
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  Put("real.css", "line\n");
  fs::create_symlink(dir_ / "real.css", dir_ / "link.css");
  fs::create_symlink(dir_ / "pipe.css", dir_ / "pipe link.css");

  const vantorin::testing::Deadline bound(30, "ReadFile of a pipe, a device or a socket");
  // /dev/null and /dev/zero are character devices, and /dev/zero never ends. The folder is refused
  // as well, so every path in the list gives null.
  for (const std::string& path : {Path("pipe.css"), Path("pipe link.css"), Path("socket.css"), std::string("/dev/null"),
                                  std::string("/dev/zero"), dir_.string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadFile(path), nullptr);
  }
  ::close(sock);
  // After all these refusals, a link to a regular file is still followed and read as that file.
  EXPECT_EQ(Lines("link.css"), LineList{"line"});
}

TEST_F(StreamsTest, ReadFileWithALimitRefusesALargerFileUnread) {
  // A limit equal to the size reads the file and one byte less refuses it, so the limit is
  // inclusive. The same holds for huge.css at 300,000,000 against 299,999,999.
  Put("small.txt", "ab\ncd");  // 5 bytes
  // 300 MB that cost no disk: read whole, they would cost that much memory.
  Put("huge.css", "");
  // resize_file extends the file as a hole, so the 300 MB cost no disk blocks.
  std::filesystem::resize_file(Path("huge.css"), 300'000'000);
  const struct {
    const char* name;
    std::int64_t limit;
    bool read;
  } cases[] = {
      {"small.txt", 5, true},  {"small.txt", 1'000'000, true}, {"small.txt", 4, false},
      {"huge.css", 299'999'999, false}, {"huge.css", 300'000'000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.limit));
    errno = 0;
    StreamPtr in = ReadFile(Path(c.name), c.limit);
    EXPECT_EQ(in != nullptr, c.read);
    if (!c.read) {
      // Only refused cases check errno, and each must be EFBIG, the standard code for a file too
      // large.
      EXPECT_EQ(errno, EFBIG);
    }
  }
  StreamPtr in = ReadFile(Path("small.txt"), 5);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(ReadLine(*in), "ab");
  EXPECT_EQ(ReadLine(*in), "cd");
  EXPECT_TRUE(Eof(*in));
  // What ReadFile refuses, so does the limited one.
  ASSERT_EQ(::mkfifo(Path("pipe.css").c_str(), 0600), 0);
  const vantorin::testing::Deadline bound(30, "ReadFile with a limit of a pipe");
  EXPECT_EQ(ReadFile(Path("pipe.css"), 1'000'000), nullptr);
  EXPECT_EQ(ReadFile(Path("missing.txt"), 1'000'000), nullptr);
}

// After "ab" is read, the write lands just past the first LF and overwrites "cd\n" with "XY\r\n".
// The 6-byte file becomes 7 bytes, and the position is then at its end, so Eof is true.
TEST_F(StreamsTest, ReadThenWriteContinuesAtTheReadPosition) {
  Put("rw.txt", "ab\ncd\n");
  StreamPtr s = OpenFile(Path("rw.txt"), true, true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ReadLine(*s), "ab");
  EXPECT_TRUE(WriteLine(*s, "XY"));
  EXPECT_TRUE(Eof(*s));
  EXPECT_TRUE(CloseFile(s));
  EXPECT_EQ(Get("rw.txt"), "ab\nXY\r\n");
}

// A path is used as it stands: "\\" is an ordinary character of a Linux
// file name. Only the programs' fixed paths go through NativePath.
TEST_F(StreamsTest, PathsAreUsedAsTheyStand) {
  fs::create_directory(dir_ / "data");
  fs::create_directory(dir_ / "back\\slash dir");
  // The backslashes stay in the names, so the folder and the file hold them literally.
  const std::string asItStands = Path("back\\slash dir/back\\slash x.css");

  StreamPtr out = WriteFile(asItStands);
  ASSERT_NE(out, nullptr);
  WriteLine(*out, "x");
  ASSERT_TRUE(CloseFile(out));
  EXPECT_EQ(Get("back\\slash dir/back\\slash x.css"), "x\r\n");
  EXPECT_TRUE(fs::is_regular_file(asItStands));
  EXPECT_NE(ReadFile(asItStands), nullptr);
  EXPECT_NE(OpenFile(asItStands, true, true), nullptr);
  EXPECT_TRUE(DeleteFile(asItStands));
  EXPECT_FALSE(fs::exists(asItStands));

  // A fixed path of the programs' own, through NativePath.
  const std::string fixedPath = NativePath(dir_.string() + "\\data\\system.kelu");
  out = WriteFile(fixedPath);
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(CloseFile(out));
  EXPECT_TRUE(fs::exists(dir_ / "data" / "system.kelu"));
  EXPECT_TRUE(DeleteFile(fixedPath));
  EXPECT_FALSE(fs::exists(dir_ / "data" / "system.kelu"));
}

TEST_F(StreamsTest, DeleteFileIsTrueOnlyWhenNoFileIsLeft) {
  Put("gone.tmp", "x");
  EXPECT_TRUE(DeleteFile(Path("gone.tmp")));
  // A name with nothing left behind counts as deleted, even when its folder is missing too.
  EXPECT_TRUE(DeleteFile(Path("gone.tmp"))) << "nothing of that name left";
  EXPECT_TRUE(DeleteFile(Path("nowhere/x.tmp")));
  // A folder of that name stays: false, and errno says why.
  errno = 0;
  // A folder is not removed: the call gives false with EISDIR, and the folder stays.
  EXPECT_FALSE(DeleteFile(dir_.string()));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(fs::is_directory(dir_));
}

TEST_F(StreamsTest, WriteErrorsAreReported) {
  EXPECT_EQ(WriteFile(Path("nofolder/x.tmp")), nullptr);
  Put("plain", "");
  EXPECT_EQ(WriteFile(Path("plain/x.tmp")), nullptr);

  // A full disk: the small write is buffered, so the close reports it.
  StreamPtr full = WriteFile("/dev/full");
  ASSERT_NE(full, nullptr);
  WriteLine(*full, "lost");
  EXPECT_FALSE(CloseFile(full));
  EXPECT_EQ(full, nullptr);

  // A large write fails already in WriteLine.
  full = WriteFile("/dev/full");
  ASSERT_NE(full, nullptr);
  // A 1 MiB line does not fit in the buffer, so the failure shows in WriteLine itself, and the
  // close still reports the error.
  EXPECT_FALSE(WriteLine(*full, std::string(1 << 20, 'x')));
  EXPECT_FALSE(CloseFile(full));
}

TEST_F(StreamsTest, SyncWritesOutTheStreamAndReportsFailures) {
  StreamPtr file = CreateNewFile(Path("p.css"));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteLine(*file, "line"));
  // The empty read shows that WriteLine alone leaves the line in the buffer.
  EXPECT_EQ(Get("p.css"), "") << "still buffered";
  EXPECT_TRUE(SyncFile(*file));
  EXPECT_EQ(Get("p.css"), "line\r\n") << "written out, the stream still open";
  EXPECT_TRUE(WriteLine(*file, "more"));
  EXPECT_TRUE(CloseFile(file));
  EXPECT_EQ(Get("p.css"), "line\r\nmore\r\n");

  StreamPtr full = WriteFile("/dev/full");
  ASSERT_NE(full, nullptr);
  WriteLine(*full, "lost");
  errno = 0;
  EXPECT_FALSE(SyncFile(*full));
  // The flush reaches /dev/full, so the sync fails with the device's ENOSPC.
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(CloseFile(full));

  EXPECT_TRUE(SyncFolder(dir_.string()));
  EXPECT_TRUE(SyncFolder(Path(".")));
  Put("plain", "");
  const struct {
    std::string path;
    int error;
  } folders[] = {{Path("missing"), ENOENT}, {Path("plain"), ENOTDIR}};
  for (const auto& c : folders) {
    errno = 0;
    EXPECT_FALSE(SyncFolder(c.path)) << c.path;
    EXPECT_EQ(errno, c.error) << c.path;
  }
}

// The seam stands in for the disk: a file's flush is told "", a folder's
// its path, and a failed flush is a failed file.
TEST_F(StreamsTest, FailedFlushToTheDiskIsReported) {
  std::vector<std::string> flushed;
  // The hook records the argument of each call and fails with EIO. The final list shows one call
  // from SyncFile with "" and one from SyncFolder with the path, while CloseFile adds no call yet
  // still returns false after the failed sync.
  platform::testing::SetDiskSync([&flushed](const std::string& folder) {
    flushed.push_back(folder);
    errno = EIO;
    return false;
  });
  StreamPtr file = CreateNewFile(Path("p.css"));
  ASSERT_NE(file, nullptr);
  WriteLine(*file, "line");
  errno = 0;
  EXPECT_FALSE(SyncFile(*file));
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(CloseFile(file)) << "the file is not known to be on the disk";
  errno = 0;
  EXPECT_FALSE(SyncFolder(dir_.string()));
  EXPECT_EQ(errno, EIO);
  // A null hook restores the real flush, as the last SyncFolder shows.
  platform::testing::SetDiskSync(nullptr);
  EXPECT_EQ(flushed, (std::vector<std::string>{"", dir_.string()}));
  EXPECT_TRUE(SyncFolder(dir_.string())) << "the real flush again";
}

TEST_F(StreamsTest, FileLockWaitsForAnotherHolderAtMostTheGivenTime) {
  const std::string path = Path("program.lock");
  int calls = 0;
  const auto count = [&] { ++calls; };
  {
    // With the second argument 0 and the lock free, it is taken at once and the callback never
    // runs.
    const FileLock free(path, 0, count);
    EXPECT_TRUE(free.Held());
    EXPECT_FALSE(free.TimedOut());
    EXPECT_EQ(calls, 0) << "a free lock is taken at once";
  }
  // Another holder: a lock of its own open file, as another program's.
  std::optional<FileLock> other(std::in_place, path, 0);
  ASSERT_TRUE(other->Held());
  {
    calls = 0;
    const auto start = std::chrono::steady_clock::now();
    // Against a holder that keeps the lock, the 300 ms wait runs out: not held, TimedOut true, and
    // the callback runs during the wait.
    const FileLock kept(path, 300, count);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_FALSE(kept.Held());
    EXPECT_TRUE(kept.TimedOut());
    EXPECT_GE(calls, 1) << "nothing done while waiting";
  }
  {
    // Let go while this one waits: taken then, long before the wait's end.
    calls = 0;
    // The wait is 600,000 ms, yet it ends soon after the third callback releases the other holder.
    // calls staying at exactly 3 shows no callback runs once the lock is taken.
    const FileLock later(path, 600'000, [&] {
      if (++calls == 3) other.reset();
    });
    EXPECT_TRUE(later.Held());
    EXPECT_FALSE(later.TimedOut());
    EXPECT_EQ(calls, 3);
  }
}

TEST_F(StreamsTest, FileLockOfAStoppedProcessIsWaitedForAndFreedWhenItIsKilled) {
  const std::string path = Path("program.lock");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT, 0666);
    const char byte = 1;
    // Any failed step exits without writing the byte, so the parent's read sees end of file
    // instead of a byte.
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], &byte, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  const bool locked = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  ::kill(holder, SIGSTOP);
  std::optional<FileLock> waiting;
  // The wait is made only when the child reported the lock. Otherwise waiting stays empty, and the
  // ASSERT on locked stops the test before it is dereferenced.
  if (locked) waiting.emplace(path, 200);
  ::kill(holder, SIGKILL);
  int status = 0;
  // SIGKILL ends even a stopped process. Reaping it with waitpid means the kernel has closed its
  // file, so the lock is free by the next check.
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ASSERT_TRUE(locked) << "the holder did not take the lock";
  EXPECT_FALSE(waiting->Held());
  EXPECT_TRUE(waiting->TimedOut());
  // A zero wait shows the lock is free at once after the kill.
  const FileLock afterKill(path, 0);
  EXPECT_TRUE(afterKill.Held()) << "the killed holder's lock was not dropped at once";
}

TEST_F(StreamsTest, StartedProgramsDoNotInheritAFileLock) {
  // The script runs with this working directory, so it writes fds into the test folder.
  fs::current_path(dir_);
  // The program lists its open files; an inherited lock would outlive this
  // program's release in it and hold up the next program of the folder.
  Put("tool.exe", "#!/bin/sh\nls -l /proc/$$/fd > fds\n");
  fs::permissions(Path("tool.exe"), fs::perms::owner_exec, fs::perm_options::add);
  {
    const FileLock lock(Path("program.lock"), 0);
    ASSERT_TRUE(lock.Held());
    EXPECT_TRUE(StartProgram("tool.exe").WaitForEnd(30'000)) << "the program did not end";
  }
  const std::string fds = Get("fds");
  // The listing names fds because the redirect's descriptor is open, which shows the listing ran.
  EXPECT_NE(fds.find("fds"), std::string::npos) << fds;
  EXPECT_EQ(fds.find("program.lock"), std::string::npos) << fds;
}

TEST_F(StreamsTest, FileLockWithoutItsFolderIsNotHeldAndMakesNone) {
  // The data folder is missing, so the lock is neither held nor timed out, and no folder is made
  // for it.
  const FileLock lock(Path("data/program.lock"), 1000);
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.TimedOut());
  EXPECT_FALSE(fs::exists(dir_ / "data"));
}

// Any bytes: reading never fails, and the lines are exactly the input split
// by the rule (the reference below is the rule written plainly).
TEST_F(StreamsTest, RandomBadInputFollowsTheRule) {
  // The fixed seed makes every run use the same bytes, and the trace prints it on failure.
  constexpr unsigned kSeed = 20100204;
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  std::mt19937 rng(kSeed);

  // The rule written plainly: LF or NUL ends a line, CR is dropped anywhere, and text after the
  // last end becomes a line of its own. So "x\r" gives {"x"}, "\r\n" gives {""} and an empty input
  // gives no lines.
  auto reference = [](const std::string& bytes) {
    LineList lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      if (c == '\n' || c == '\0') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\0') lines.push_back(line);
    return lines;
  };

  std::vector<std::string> inputs;
  inputs.emplace_back();
  std::string binary(200'000, '\0');
  for (char& c : binary) c = static_cast<char>(rng());
  inputs.push_back(binary);
  std::string sparse(100'000, 'a');
  // The literal "\0\r\n" has four elements with its terminator, and rng() % 3 picks only NUL, CR
  // or LF.
  for (int i = 0; i < 5'000; ++i) sparse[rng() % sparse.size()] = "\0\r\n"[rng() % 3];
  inputs.push_back(sparse);
  // Ten million bytes with no line end make a single line.
  inputs.push_back(std::string(10'000'000, 'x'));
  std::string many;
  for (int i = 0; i < 100'000; ++i) many += std::to_string(rng()) + (rng() % 2 ? "\r\n" : "\n");
  inputs.push_back(many);

  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    Put("bad.bin", inputs[i]);
    LineList expected = reference(inputs[i]);
    LineList got = Lines("bad.bin");
    ASSERT_EQ(got.size(), expected.size());
    // EXPECT_TRUE is used so that a failure does not print two lists holding up to ten million
    // bytes; the size check above already stops at a count mismatch.
    EXPECT_TRUE(got == expected);
  }
}

}  // namespace
