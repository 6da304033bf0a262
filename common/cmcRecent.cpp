/*
 * Keeps a most-recent-first list of file paths capped at a maximum, moving a path that is added
 * again instead of listing it twice. Every add removes the path first and trims afterwards, and
 * GetDispName shortens paths that lie in the current folder to the bare file name.
 */
#include "common/cmcRecent.h"

#include <algorithm>

namespace
{
std::string WithoutTrailingSlash(std::string path)
{
    // Stops at one character, so the root "/" stays as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

cmcRecent::cmcRecent(int maximum) : maximum(maximum) {}

void cmcRecent::Clear()
{
    entries.clear();
}

int cmcRecent::GetCount()
{
    Trim();
    return static_cast<int>(entries.size());
}

void cmcRecent::AddTop(const std::string& path)
{
    // Removing first makes a re-added path move to the top instead of appearing twice.
    Remove(path);
    entries.insert(entries.begin(), path);
    Trim();
}

void cmcRecent::AddBottom(const std::string& path)
{
    Remove(path);
    entries.push_back(path);
    // At the limit, the path just added at the bottom is the one trimmed away.
    Trim();
}

void cmcRecent::Remove(const std::string& path)
{
    std::erase(entries, path);
}

std::string cmcRecent::GetPath(int i) const
{
    if (i < 0 || i >= static_cast<int>(entries.size())) return "";
    return entries[static_cast<size_t>(i)];
}

std::string cmcRecent::GetDispName(int i, const std::string& currentFolder) const
{
    const std::string path = GetPath(i);
    const auto slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos || currentFolder.empty()) return path;
    const std::string folder = path.substr(0, slash + 1);
    // Trailing slashes are ignored on both sides: "/a/b/x.qdx" shows as "x.qdx" for a current
    // folder of "/a/b" or "/a/b/".
    if (WithoutTrailingSlash(folder) == WithoutTrailingSlash(currentFolder))
        return path.substr(slash + 1);
    return path;
}

void cmcRecent::Trim()
{
    // A negative maximum counts as 0 and empties the list; resize drops the last, oldest entries.
    const size_t limit = static_cast<size_t>(std::max(maximum, 0));
    if (entries.size() > limit) entries.resize(limit);
}
