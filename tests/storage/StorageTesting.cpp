/*
 * Lists a folder, runs a function in a forked child under another identity, and writes bytes
 * through to the disk for the storage tests. Each helper reports failure in its return value: an
 * empty list, an exit code or an errno.
 */
#include "tests/storage/StorageTesting.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <grp.h>
#include <sys/wait.h>

std::vector<std::string> StorageFolder::names(const std::string& folder) {
    std::vector<std::string> list;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return list;
    while (struct dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") list.push_back(n);
    }
    ::closedir(d);
    std::sort(list.begin(), list.end());
    return list;
}

// Codes 96 to 99 report trouble in the helper itself, so body should return other values.
int StorageFolder::asUser(uid_t uid, const std::vector<gid_t>& groups, const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child < 0) return 99;
    if (child == 0) {
        if (superuser()) {
            const gid_t gid = static_cast<gid_t>(uid);
            // The user id goes last, since giving up uid 0 takes away the right to set the groups.
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
                ::setresuid(uid, uid, uid) != 0)
                ::_exit(98);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return 97;
    if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 96;
}

int StorageFolder::writeTemporary(const std::string& temporaryPath, const std::string& bytes) {
    // Without O_CREAT the file must already exist.
    int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    // A write may take fewer bytes than asked, so the loop goes on from done.
    for (size_t done = 0; done < bytes.size() && !error;) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            error = errno;
        else if (n == 0)
            error = EIO;
        else
            done += static_cast<size_t>(n);
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    return error;
}
