/*
 * Reads named entries from a text table held in a file or in a line array. A lookup first searches
 * the entries indexed so far; otherwise ScanIndex reads on, one line per step from scanPos_, until
 * the wanted header appears or scanning ends. Scanning ends at an "End_Of_Ovl" header or at a
 * failed read. GetText then seeks to the entry's remembered place and reads lines forward, through
 * the offset cache for files. position_ is the single read cursor that Seek, ReadFromSource and
 * ReadLine all move; for an array it counts elements, not bytes.
 */
#include "common/cmcGTexBase.h"

#include <algorithm>

#include "common/cmcFatal.h"
#include "common/cmcTextLine.h"

cmcGTexBase::cmcGTexBase() : newest_(index_.end()) {}

cmcGTexBase::~cmcGTexBase() = default;

int cmcGTexBase::SetFile(const std::string& fileName)
{
    // A second call changes nothing and returns 0, so the source is fixed once.
    if (kind_ != GTexSrc_None) return 0;
    kind_ = GTexSrc_File;
    fileName_ = fileName;
    return 1;
}

int cmcGTexBase::SetArraySource(std::vector<std::string> lines)
{
    if (kind_ != GTexSrc_None) return 0;
    kind_ = GTexSrc_Array;
    lines_ = std::move(lines);
    return 1;
}

void cmcGTexBase::Fail(std::string_view name)
{
    cmcFatal("GTEX Error !\nThe index '" + std::string(name) + "' was not found.");
}

bool cmcGTexBase::Open()
{
    if (kind_ == GTexSrc_Array) {
        open_ = true;
    } else if (kind_ == GTexSrc_File && !fileName_.empty()) {
        file_.reset(std::fopen(fileName_.c_str(), "rb"));
        open_ = file_ != nullptr;
    }
    position_ = 0;
    return open_;
}

bool cmcGTexBase::Seek(long position)
{
    // For an array source Seek only moves the element cursor.
    if (kind_ == GTexSrc_File && std::fseek(file_.get(), position, SEEK_SET) != 0) return false;
    position_ = position;
    return true;
}

// One physical line: the array element with a line feed, or the file's next
// line.
bool cmcGTexBase::ReadFromSource()
{
    if (kind_ == GTexSrc_Array) {
        if (position_ < 0 || position_ >= static_cast<long>(lines_.size())) return false;
        // The appended line feed makes array lines look like file lines to the header test and
        // CutEol; truncation to kLineMax - 1 bytes can drop it.
        lineBuf_ = lines_[position_] + "\n";
        if (lineBuf_.size() > kLineMax - 1) lineBuf_.resize(kLineMax - 1);
        ++position_;
    } else {
        // The file is repositioned on every read because cache hits advance position_ without
        // moving the file.
        if (std::fseek(file_.get(), position_, SEEK_SET) != 0) return false;
        if (!cmcReadTextLine(file_.get(), lineBuf_, kLineMax - 1)) return false;
        const long after = std::ftell(file_.get());
        if (after < 0) return false;
        position_ = after;
    }
    ++linesRead_;
    return true;
}

bool cmcGTexBase::ReadLine(bool useCache)
{
    // Only file reads go through the cache; the scan passes false so that its one-time reads do
    // not push out lines GetText reuses.
    if (!useCache || kind_ != GTexSrc_File) return ReadFromSource();

    auto hit = std::find_if(cache_.begin(), cache_.end(),
                            [&](const Line& l) { return l.offset == position_; });
    if (hit != cache_.end()) {
        lineBuf_ = hit->text;
        position_ += hit->length;
        // A hit moves the line to the front, so the line evicted at 726 is always the least
        // recently used one.
        cache_.splice(cache_.begin(), cache_, hit);
        return true;
    }
    const long offset = position_;
    if (!ReadFromSource()) return false;
    if (static_cast<int>(cache_.size()) >= kCacheLines) cache_.pop_back();
    cache_.push_front(Line{offset, position_ - offset, lineBuf_});
    return true;
}

std::string cmcGTexBase::CutEol(const std::string& line)
{
    return line.substr(0, line.find('\n'));
}

void cmcGTexBase::AddIndex(std::string name)
{
    // A new entry starts with k = 0 and both offsets just after its header.
    index_.push_back(Index{std::move(name), position_, 0, position_});
    newest_ = std::prev(index_.end());
    ++indexCount_;
}

// One step of the lazy index: reads one line at the scan position.
void cmcGTexBase::ScanIndex()
{
    if (!scanning_) return;
    if (!open_) {
        if (!Open()) scanning_ = false;
        return;
    }
    if (!Seek(scanPos_) || !ReadLine(false)) {
        scanning_ = false;
        return;
    }
    // "#" alone is a value line, not a header.
    if (lineBuf_.size() >= 2 && lineBuf_[0] == '#' && lineBuf_[1] != '\n') {
        std::string name = CutEol(lineBuf_.substr(1));
        const bool last = name == "End_Of_Ovl";
        AddIndex(std::move(name));
        if (last) scanning_ = false;
    }
    scanPos_ = position_;
}

cmcGTexBase::Index* cmcGTexBase::FindIndex(std::string_view name)
{
    int place = 0;
    for (auto it = index_.begin(); it != index_.end(); ++it, ++place) {
        if (it->name != name) continue;
        // Only entries found at place 11 or further move to the head, so the front few keep their
        // order.
        if (place >= kMoveToFrontPlace) index_.splice(index_.begin(), index_, it);
        return &*it;
    }
    const int before = indexCount_;
    while (scanning_) {
        ScanIndex();
        // Only a newly added entry can be the one wanted, since all earlier ones were checked
        // above.
        if (indexCount_ > before && newest_->name == name) return &*newest_;
    }
    return nullptr;
}

int cmcGTexBase::IndexPlace(std::string_view name) const
{
    int place = 0;
    for (const Index& e : index_) {
        if (e.name == name) return place;
        ++place;
    }
    return -1;
}

std::string cmcGTexBase::GetText(std::string_view name, int n)
{
    Index* entry = FindIndex(name);
    if (!entry || !open_ || n < 0) Fail(name);

    int line = entry->k;
    long offset = entry->offsetK;
    if (n < entry->k) {
        line = 0;
        offset = entry->line0;
    }
    if (!Seek(offset)) Fail(name);
    // Nothing stops at the entry's end: a line number past it returns the next header, and callers
    // rely on that '#' line to stop.
    for (; line <= n; ++line) {
        if (!ReadLine(true)) Fail(name);
    }
    entry->k = n + 1;
    entry->offsetK = position_;
    return CutEol(lineBuf_);
}

std::string cmcGTexJoinLines(cmcGTexBase& table, std::string_view name)
{
    std::string joined;
    for (int n = 0;; ++n) {
        std::string line = table.GetText(name, n);
        // Lines "a", "", "b", "#X" join to "a\n\nb".
        if (!line.empty() && line[0] == '#') break;
        if (n > 0) joined += '\n';
        joined += line;
    }
    return joined;
}
