#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Files {

// $XDG_DATA_HOME/tarnel when XDG_DATA_HOME is an absolute path, else ~/.local/share/tarnel.
std::string DefaultPersistentDataPath();
// The shipped data: "data" beside the executable, then "../share/tarnel/data" beside it, then the
// source tree's data folder this build was made from.
std::string DefaultDataPath();
// The same search from a given executable folder; a candidate counts when it holds "scenes". Returns the
// fallback when none does.
std::string FindDataPath(const std::string& executableFolder, const std::string& fallback);

// Creates the folder and its parents (new folders are private to the user). Logs and returns false on
// failure.
bool EnsureFolder(const std::string& path);

bool FileExists(const std::string& path);

// Whole file as bytes. A missing file returns nothing quietly (a normal state for saved games); any
// other failure is logged with the path and the reason.
std::optional<std::string> ReadFile(const std::string& path);

// Replaces the file whole: the bytes go to a temporary file in the same folder, are flushed to disk and
// then renamed over the target, so a crash leaves either the old file or the new one, never a mix.
// Logs and returns false on failure; the old file is then untouched, except when only the last step
// (syncing the folder) failed: the new file is in place but may not survive a power cut.
bool WriteFileAtomic(const std::string& path, std::string_view contents);

// The steps of WriteFileAtomic, so tests can make one of them fail as a full disk or a failing device
// would.
enum class AtomicStep { Create, Write, SyncFile, Close, Rename, SyncFolder };
// Test seam: asked before each step; a non-zero answer is the errno that step then fails with. A
// failing Write first puts half of the bytes into the temporary file, as a full disk does. Empty by
// default.
void SetAtomicWriteFault(std::function<int(AtomicStep)> fault);

// Removes what killed atomic writes left in a folder: files named "NAME.tmp-XXXXXX" as WriteFileAtomic
// makes them. Returns how many went.
int RemoveStaleTemporaries(const std::string& folder);

// Removes a file; a missing file counts as removed. Logs other failures.
bool DeleteFile(const std::string& path);

// Joins a folder and a file name with one "/".
std::string Join(std::string_view folder, std::string_view name);

// A name inside a folder that cannot climb out of it: relative, no "..", no empty or control-character
// parts. Used for names that come from data.
bool IsSafeRelativeName(std::string_view name);

}  // namespace engine::Files
