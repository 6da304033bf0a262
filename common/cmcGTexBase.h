#pragma once
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reader of an overlay text table: entries opened by "#Name" header lines,
// each followed by its value lines 0, 1, 2, ... The overlays are large and
// most lookups ask for a few entries near each other, so the index is built
// lazily (only as far as lookups need), frequent entries move to its front,
// every entry remembers where its next line starts, and the last 64 lines
// read are cached by file offset. A text that cannot be found is fatal.
class cmcGTexBase
{
public:
    enum { GTexSrc_None = 0, GTexSrc_Array = 1, GTexSrc_File = 2 };

    cmcGTexBase();
    ~cmcGTexBase();
    cmcGTexBase(const cmcGTexBase&) = delete;
    cmcGTexBase& operator=(const cmcGTexBase&) = delete;

    // 1, or 0 when a source is already set. The file opens at the first lookup.
    int SetFile(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }

    // Line n of the entry, without its line end.
    std::string GetText(std::string_view name, int n);

    // Progress of the lazy reader, for diagnostics and tests.
    long ScanPosition() const { return scanPos_; }
    int IndexCount() const { return indexCount_; }
    int CacheCount() const { return static_cast<int>(cache_.size()); }
    long LinesReadFromSource() const { return linesRead_; }
    // Place of an entry in the index (0 = head), -1 when not indexed yet.
    int IndexPlace(std::string_view name) const;

    [[noreturn]] static void Fail(std::string_view name);

protected:
    int SetArraySource(std::vector<std::string> lines);

private:
    static constexpr int kCacheLines = 64;
    static constexpr int kMoveToFrontPlace = 11;
    static constexpr int kLineMax = 8192; // bytes handed to the line reader, end included

    struct Index {
        std::string name;
        long line0; // offset of line 0
        int k;      // the next line to read when going on in order
        long offsetK;
    };
    struct Line {
        long offset;
        long length;
        std::string text; // line end included
    };
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    bool Open();
    void ScanIndex();
    Index* FindIndex(std::string_view name);
    bool ReadLine(bool useCache);
    bool ReadFromSource();
    bool Seek(long position);
    void AddIndex(std::string name);
    static std::string CutEol(const std::string& line);

    int kind_ = GTexSrc_None;
    bool open_ = false;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::vector<std::string> lines_;
    long position_ = 0;
    std::string fileName_;
    std::string lineBuf_;
    long scanPos_ = 0;
    std::list<Line> cache_;
    std::list<Index> index_;
    std::list<Index>::iterator newest_;
    int indexCount_ = 0;
    bool scanning_ = true;
    long linesRead_ = 0;
};

// Lines 0, 1, ... of an entry up to its first line beginning with '#',
// joined with line feeds; empty lines belong to the text.
std::string cmcGTexJoinLines(cmcGTexBase& table, std::string_view name);
