/*
 * Settles by a file lock which instance is the first, and lets later ones call it to the front.
 * The lock and the socket lie in a folder private to the user, under a name made from the program
 * folder. The lock is tried before the socket is touched, because only its holder may replace and
 * bind the socket's path. A later instance sends one byte there, which the first picks up when it
 * polls.
 */
#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>

namespace zq {
namespace {

namespace fs = std::filesystem;

// A folder that no other user can write to.
std::optional<fs::path> RuntimeFolder() {
  const char* given = std::getenv("XDG_RUNTIME_DIR");
  if (given && given[0] == '/') return given;
  const fs::path own = "/tmp/zqtool-" + std::to_string(geteuid());
  // The result does not matter, since the folder may exist already. The check below decides: a
  // real directory, not a link, owned by this user and closed to all others.
  mkdir(own.c_str(), S_IRWXU);
  struct stat status;
  const bool isPrivate = lstat(own.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
                         status.st_uid == geteuid() && !(status.st_mode & (S_IRWXG | S_IRWXO));
  return isPrivate ? std::optional(own) : std::nullopt;
}

struct SocketAddress : sockaddr_un {
  // A path that is too long gives an address that nobody can bind or reach.
  explicit SocketAddress(const fs::path& path) : sockaddr_un{} {
    const bool fits = path.native().size() < sizeof(sun_path);
    sun_family = fits ? AF_UNIX : AF_UNSPEC;
    path.native().copy(sun_path, sizeof(sun_path) - 1);
  }
  const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(this); }
};

}  // namespace

SingleInstance::SingleInstance(const fs::path& programFolder) {
  const std::optional<fs::path> folder = RuntimeFolder();
  if (!folder) return;
  const std::string name = "zqtool-" + std::to_string(fs::hash_value(programFolder));
  const fs::path lockPath = *folder / (name + ".lock");
  lock_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (lock_ < 0) return;
  // Only EWOULDBLOCK shows that another instance holds the lock; after any other failure this one
  // counts as the first.
  first_ = flock(lock_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;

  socketPath_ = *folder / (name + ".socket");
  socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (!first_) return;
  unlink(socketPath_.c_str());  // left by an instance that was killed
  listening_ = bind(socket_, SocketAddress(socketPath_).Get(), sizeof(sockaddr_un)) == 0;
}

SingleInstance::~SingleInstance() {
  // The path goes while the lock is still held. Later, it could be the new socket of the next
  // first instance.
  if (listening_) unlink(socketPath_.c_str());
  for (const int descriptor : {socket_, lock_}) {
    if (descriptor >= 0) close(descriptor);
  }
}

void SingleInstance::ActivatePreviousInstance() const {
  const char knock = 0;
  sendto(socket_, &knock, 1, MSG_NOSIGNAL, SocketAddress(socketPath_).Get(), sizeof(sockaddr_un));
}

bool SingleInstance::TakeActivation() const {
  bool asked = false;
  // Reads until the queue is empty, so several knocks count as one request.
  for (char knock; listening_ && recv(socket_, &knock, 1, 0) >= 0;) asked = true;
  return asked;
}

}  // namespace zq
