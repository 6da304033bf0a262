#pragma once
#include <string>
#include <vector>

// Recently used clone files, most recent first, at most a fixed number, no
// two entries naming the same file. Linux file names are case-sensitive, so
// paths are compared exactly.
class cmcRecent
{
public:
    explicit cmcRecent(int maximum);

    void Clear();
    int GetCount();
    void AddTop(const std::string& path);
    void AddBottom(const std::string& path);
    void Remove(const std::string& path);
    // Entry i for display: the file name alone when it lies in the current
    // folder, else the full path; "" past the end.
    std::string GetDispName(int i, const std::string& currentFolder) const;
    // Full path of entry i; "" past the end.
    std::string GetPath(int i) const;
    void Trim();

private:
    int maximum;
    std::vector<std::string> entries;
};
