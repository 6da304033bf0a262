#pragma once
#include <string>

// Program-wide fatal error: tells the user (a box captioned with the
// executable's file name when a window system is up, else stderr) and ends
// the process at once with exit code 3. Nothing is cleaned up or saved.
[[noreturn]] void cmcFatal(const std::string& message);

// The window layer installs a reporter that shows the box; it must return
// after the user closed it.
using cmcFatalReporter = void (*)(const std::string& caption, const std::string& message);
void cmcSetFatalReporter(cmcFatalReporter reporter);

// File name (no folder) of the running executable.
std::string cmcExecutableName();
