// The mounted file systems, as the kernel lists them for this process
// (/proc/self/mountinfo).
#pragma once

#include <string>

namespace glifora::platform {

// The mount point of the file system that holds the absolute, link-free
// `path` now: the deepest mount point on the way to it ("/" for a path on the
// root file system); "" when the mount table cannot be read. The path is
// opened first, so that an automount point mounts its file system when it
// can; an automount point with nothing mounted on it holds nothing.
std::string mountPointOf(const std::string& path);

}  // namespace glifora::platform
