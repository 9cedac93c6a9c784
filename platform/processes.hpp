// The programs running in this user's session, from the process list.
#pragma once

#include <string>
#include <vector>

namespace glifora::platform {

// The command name (/proc/PID/comm: the executable's name, cut to 15 bytes)
// of every process that belongs to the current user, in process-id order;
// a program running twice is listed twice.
std::vector<std::string> runningProgramNames();

}  // namespace glifora::platform
