/*
 * Guards a data directory with flock on a file inside it, through a descriptor kept open from
 * Acquire until the destructor.
 */
#include "platform/store/data_directory_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

DataDirectoryLock::~DataDirectoryLock() {
    if (fd >= 0) close(fd); // closing releases the lock
}

bool DataDirectoryLock::Acquire(const std::filesystem::path& dir, std::string& error) {
    // A repeated call succeeds without looking at dir: one object holds one lock.
    if (fd >= 0) return true;
    const std::filesystem::path file = dir / LOCK_FILE;
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game has ended.
    const int opened = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (opened < 0) {
        error = "cannot lock the data directory " + dir.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    int rc;
    do {
        rc = flock(opened, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) {
        close(opened);
        error = "the data directory " + dir.string() + " is in use by another game";
        return false;
    }
    // A file system without locks (rc != 0 otherwise) still runs the game, unguarded.
    fd = opened;
    return true;
}

} // namespace platform
