/*
 * Reports a fatal error and ends the process: the message goes to the installed reporter, or else
 * to stderr. In both cases the caption is the executable's file name, read from /proc/self/exe.
 */
#include "common/cmcFatal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
cmcFatalReporter gReporter = nullptr;
}

void cmcSetFatalReporter(cmcFatalReporter reporter) { gReporter = reporter; }

std::string cmcExecutableName()
{
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "program";
    std::string full(path, static_cast<size_t>(n));
    auto slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

void cmcFatal(const std::string& message)
{
    const std::string caption = cmcExecutableName();
    if (gReporter) {
        gReporter(caption, message);
    } else {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
        std::fflush(stderr);
    }
    // _Exit runs no exit handlers and flushes no stdio buffers, which is why stderr is flushed
    // above.
    std::_Exit(3);
}
