#pragma once

// Changes of a device node such as udev makes when it applies its rules again (a package
// reloading them): the node stays the same, its mode, times or owner change, and with them its
// status change time.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct SNodeChange
{
    const char *name;
    /// Makes the change to the node at `path`, as stat() found it in `node`; 0 when done.
    int (*change)(const char *path, const struct stat &node);
};

inline constexpr SNodeChange NODE_CHANGES[] = {
    {"chmod",
     [](const char *path, const struct stat &node) {
         return ::chmod(path, (node.st_mode & 07777) ^ S_IROTH);
     }},
    {"touch",
     [](const char *path, const struct stat &) { return ::utimensat(AT_FDCWD, path, nullptr, 0); }},
    // To the same owner and group, which needs no privilege and still moves the time.
    {"chown", [](const char *path,
                 const struct stat &node) { return ::chown(path, node.st_uid, node.st_gid); }},
};
