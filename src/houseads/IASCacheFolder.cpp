/*
 * Stores, reads and trims advert files in one folder, mostly through POSIX calls. Write fills a
 * ".part" file, renames it over the target and then runs Evict, which uses List and Remove to
 * bring the folder back under its cap. Read and Write report failure through a status or a text
 * that callers have to check.
 */
#include "houseads/IASCacheFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "houseads/AdNames.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

// A single write may take fewer bytes than asked, so the loop goes on from where the last one
// stopped. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

IASCacheFolder::IASCacheFolder(fs::path path, uint64_t cap) : folder(std::move(path)), capBytes(cap) {}

IASCacheFolder::ReadResult IASCacheFolder::Read(std::string_view name, size_t maxBytes) const {
  ReadResult result;
  if (!IsSafeCacheName(name)) {
    result.status = ReadResult::Status::Failed;
    result.reason = "not a cache file name";
    return result;
  }
  // With O_NOFOLLOW a symbolic link makes open fail with something other than ENOENT, so it counts
  // as Failed and not as Missing.
  const int fd = ::open((folder / name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    result.status = errno == ENOENT ? ReadResult::Status::Missing : ReadResult::Status::Failed;
    result.reason = Reason(errno);
    return result;
  }
  struct stat info {};
  // Failed holds until the bytes are in, so the two refusals below only add their reason.
  result.status = ReadResult::Status::Failed;
  // Asks the open descriptor, not the path, so type and size belong to the file being read even if
  // the name is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.reason = "not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    result.reason = "larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    result.bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < result.bytes.size()) {
      const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    result.bytes.resize(done);
    result.status = ReadResult::Status::Ok;
  }
  ::close(fd);
  if (result.status != ReadResult::Status::Ok) result.bytes.clear();
  return result;
}

bool IASCacheFolder::Exists(std::string_view name) const {
  if (!IsSafeCacheName(name)) return false;
  std::error_code error;
  // symlink_status looks at the link itself, so a link is not reported as a regular file. A
  // missing entry gives false too.
  return fs::symlink_status(folder / name, error).type() == fs::file_type::regular;
}

std::string IASCacheFolder::Write(std::string_view name, std::span<const uint8_t> bytes) {
  if (!IsSafeCacheName(name)) return "not a cache file name";
  std::error_code error;
  // The error is not looked at here; a folder that could not be made shows up when open fails
  // below.
  fs::create_directories(folder, error);
  const fs::path target = folder / name;
  const fs::path part = folder / (std::string(name) + ".part");
  ::unlink(part.c_str());  // a leftover of an interrupted write (or a link planted there)
  // O_EXCL refuses an entry that appeared under this name after the unlink.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Reason(errno);
  const bool written = WriteAll(fd, bytes);
  // Saved at once, because close may overwrite errno.
  const int writeError = errno;
  // close comes first in the condition so that the descriptor is released after a failed write as
  // well. It can also report a late write error, which fails the whole write.
  if (::close(fd) != 0 || !written) {
    ::unlink(part.c_str());
    return written ? "the file could not be closed" : Reason(writeError);
  }
  if (::rename(part.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(part.c_str());
    return Reason(renameError);
  }
  Evict(name);
  return "";
}

void IASCacheFolder::Remove(std::string_view name) {
  if (IsSafeCacheName(name)) ::unlink((folder / name).c_str());
}

std::vector<std::string> IASCacheFolder::List() const {
  std::vector<std::string> names;
  std::error_code error;
  // A missing folder sets the error and yields an empty list.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.starts_with("IAS_")) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The file just written counts towards the total but is no candidate, so it stays even if it alone
// exceeds the cap. With a cap of 100, an old file of 60, a newer one of 30 and a kept one of 40
// make 130; dropping the 60 leaves 70 and the loop stops.
void IASCacheFolder::Evict(std::string_view keep) {
  struct Entry {
    std::string name;
    uint64_t size;
    fs::file_time_type time;
  };
  std::vector<Entry> entries;
  uint64_t total = 0;
  for (const std::string& name : List()) {
    std::error_code error;
    const fs::path path = folder / name;
    if (fs::symlink_status(path, error).type() != fs::file_type::regular) continue;
    const uint64_t size = fs::file_size(path, error);
    const auto time = fs::last_write_time(path, error);
    if (error) continue;
    total += size;
    if (name != keep) entries.push_back({name, size, time});
  }
  // Oldest first; equal times fall back to the name so the order is fixed.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.time != b.time ? a.time < b.time : a.name < b.name;
  });
  for (const Entry& entry : entries) {
    if (total <= capBytes) break;
    Remove(entry.name);
    total -= entry.size;
  }
}

}  // namespace sv
