/*
 * Locates the game's data folders, reads files whole, and replaces or deletes them through POSIX
 * calls. Failures are reported by return value, usually after Fail has logged the path and the
 * errno text. WriteFileAtomic builds its temporary in FolderOf's folder and renames it over the
 * target; RemoveStaleTemporaries later finds leftovers by that name pattern. The fault function
 * behind Injected is process-wide, so a function set by one caller affects later atomic writes
 * until it is replaced.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Debug.h"

#ifndef TARNEL_SOURCE_DATA_DIR
#define TARNEL_SOURCE_DATA_DIR ""
#endif

namespace fs = std::filesystem;

namespace engine::Files {

namespace {

// Takes the error as a parameter, since close() or unlink() between the failure and the report may
// change errno.
void Fail(std::string_view what, const std::string& path, int err) {
  std::string msg(what);
  msg += " ";
  msg += path;
  msg += ": ";
  msg += std::strerror(err);
  Debug::LogError(msg);
}

std::string HomeFolder() {
  // An empty HOME counts as unset. The user database is asked next, and the working folder is the
  // last resort.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".", so the result can be opened as a folder when
// the rename is synced.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// write() may stop short; EINTR is not a failure.
bool WriteAll(int fd, std::string_view bytes) {
  // If 4 of 10 bytes go out, the next round sends the remaining 6. On failure errno is still that
  // of write(), which WriteFileAtomic passes on.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string DefaultPersistentDataPath() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return Join(xdg, "tarnel");
  return HomeFolder() + "/.local/share/tarnel";
}

std::string FindDataPath(const std::string& executableFolder, const std::string& fallback) {
  if (executableFolder.empty()) return fallback;  // not known: no guessing from the working folder
  std::error_code ec;
  const fs::path dir(executableFolder);
  // Order decides when both exist: for "/opt/bin" it tries "/opt/bin/data", then
  // "/opt/share/tarnel/data". An error while testing a candidate counts as "not there".
  for (const fs::path& candidate : {dir / "data", dir / ".." / "share" / "tarnel" / "data"}) {
    if (fs::is_directory(candidate / "scenes", ec)) return fs::weakly_canonical(candidate, ec).string();
  }
  return fallback;
}

std::string DefaultDataPath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the empty folder makes FindDataPath return the fallback at once.
  return FindDataPath(ec ? std::string() : exe.parent_path().string(), TARNEL_SOURCE_DATA_DIR);
}

bool EnsureFolder(const std::string& path) {
  if (path.empty()) {
    Debug::LogError("Cannot create a folder with an empty name");
    return false;
  }
  std::string sofar;
  size_t pos = 0;
  // Creates one level per round: "/a/b" makes "/a", then "/a/b". Searching from pos + 1 skips a
  // leading slash, so mkdir() is not handed an empty name.
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    sofar = path.substr(0, pos);
    if (sofar.empty()) continue;
    // EEXIST is accepted because parents usually exist, and another process may create one
    // meanwhile. It is also the answer when a plain file has the name, hence the check after the
    // loop.
    if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) {
      Fail("Cannot create folder", sofar, errno);
      return false;
    }
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    Fail("Cannot create folder", path, errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    Fail("Cannot create folder", path, ENOTDIR);
    return false;
  }
  return true;
}

// Folders, devices and paths that stat() cannot reach give false. A symbolic link is judged by its
// target.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Fail("Cannot read", path, errno);
    return std::nullopt;
  }
  std::string out;
  // Reads until read() returns 0 instead of relying on a size taken beforehand. An empty file
  // gives an empty string, which differs from nullopt.
  std::vector<char> buf(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      Fail("Cannot read", path, err);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

namespace {
// Returns a reference so that SetAtomicWriteFault can replace the one stored function.
std::function<int(AtomicStep)>& Fault() {
  static std::function<int(AtomicStep)> fault;
  return fault;
}
int Injected(AtomicStep step) {
  return Fault() ? Fault()(step) : 0;
}

// mkstemp makes private files; the replacement gets the mode of the file it replaces, or the mode a
// plain write would give a new one (0666 less the umask).
mode_t ModeFor(const std::string& path) {
  struct stat st {};
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  // umask() can be read only by setting it, so it is set and put back once and the value is kept.
  // A mask of 022 gives new files 0644.
  static const mode_t mask = [] {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
  }();
  return 0666 & ~mask;
}
}  // namespace

void SetAtomicWriteFault(std::function<int(AtomicStep)> fault) {
  Fault() = std::move(fault);
}

bool WriteFileAtomic(const std::string& path, std::string_view contents) {
  if (path.empty() || path.back() == '/') {
    Fail("Cannot write", path, EINVAL);
    return false;
  }
  const std::string folder = FolderOf(path);
  // Staying in the target's folder keeps the rename within one file system. mkstemp() overwrites
  // the X's in place, so temp then holds the real name.
  std::string temp = path + ".tmp-XXXXXX";
  int err = Injected(AtomicStep::Create);
  const int fd = err ? -1 : ::mkstemp(temp.data());
  if (fd < 0) {
    Fail("Cannot write", path, err ? err : errno);
    return false;
  }
  // Cleanup for failures up to the rename. The error arrives by value before close() and unlink()
  // can disturb errno; open is false once close() has been called, because a descriptor must not
  // be closed twice.
  auto giveUp = [&](int e, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    Fail("Cannot write", path, e);
    return false;
  };
  if ((err = Injected(AtomicStep::Write)) != 0) {
    WriteAll(fd, contents.substr(0, contents.size() / 2));
    return giveUp(err, true);
  }
  if (!WriteAll(fd, contents)) return giveUp(errno, true);
  // Set before the rename, so the file never appears under its final name with mkstemp's private
  // mode.
  if (::fchmod(fd, ModeFor(path)) != 0) return giveUp(errno, true);
  // The data must be on disk before the rename makes it the file, or a crash may leave it empty.
  if ((err = Injected(AtomicStep::SyncFile)) != 0 || ::fsync(fd) != 0) return giveUp(err ? err : errno, true);
  // An injected failure skips the real close(), so giveUp still has to close the descriptor.
  if ((err = Injected(AtomicStep::Close)) != 0) return giveUp(err, true);
  if (::close(fd) != 0) return giveUp(errno, false);
  if ((err = Injected(AtomicStep::Rename)) != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
    return giveUp(err ? err : errno, false);
  // The rename is only durable once the folder is on disk. The new file is already in place, but a
  // caller that promises "saved" must hear that it may not survive a power cut.
  err = Injected(AtomicStep::SyncFolder);
  const int dfd = err ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // From here giveUp no longer applies: the temporary has become the target.
  if (dfd < 0 || ::fsync(dfd) != 0) {
    if (!err) err = errno;
    if (dfd >= 0) ::close(dfd);
    Fail("Cannot sync the folder of", path, err);
    return false;
  }
  ::close(dfd);
  return true;
}

namespace {
// mkstemp's six characters after ".tmp-".
bool IsTemporaryName(std::string_view name) {
  constexpr std::string_view kMark = ".tmp-";
  // At least one character must precede the mark: "a.tmp-Ab12Cd" passes, ".tmp-Ab12Cd" alone does
  // not.
  if (name.size() <= kMark.size() + 6) return false;
  const std::string_view tail = name.substr(name.size() - 6);
  if (name.substr(name.size() - 6 - kMark.size(), kMark.size()) != kMark) return false;
  return std::all_of(tail.begin(), tail.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}
}  // namespace

// A temporary still being written looks the same as a stale one, so call this while no atomic
// write is running in the folder.
int RemoveStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  // increment(ec) reports errors without throwing. A missing folder or a failed step ends the scan
  // with the count so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryName(it->path().filename().string())) continue;
    // is_regular_file() follows links, so links need their own test to be left alone.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    if (DeleteFile(it->path().string())) ++removed;
  }
  return removed;
}

bool DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Fail("Cannot delete", path, errno);
  return false;
}

// "/a//" and "/b" give "/a/b", "/" and "b" give "/b", and an empty folder gives the bare name.
// ".." is not checked here; IsSafeRelativeName does that.
std::string Join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (out.empty()) return std::string(name);
  if (out != "/") out += '/';
  out += name;
  return out;
}

bool IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  // The <= lets a trailing slash produce one last empty part, so "a/" is refused. For "a/b" start
  // goes 0, 2, 4 and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : part) {
      // Bytes from 0x80 up pass, so UTF-8 names are accepted.
      if (c < 0x20 || c == 0x7f || c == '\\') return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace engine::Files
