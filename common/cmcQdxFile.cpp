/*
 * Saves and loads a memory image as hexadecimal text. Save goes through Write, which fills a
 * temporary file beside the target and renames it over the target, falling back to WriteInPlace;
 * both use WriteLines for the header and data lines. Load copies the image, clears the loaded
 * bitmap and calls Read, which checks the header codes and map revision, hands each data line to
 * ParseLine and finally checks coverage; on failure the copy is put back. Two bitmaps with one bit
 * per image address record which addresses are required and which were loaded, and both entry
 * points report their result through ShowError.
 */
#include "common/cmcQdxFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/cmcGTex.h"
#include "common/cmcStrUtil.h"
#include "platform/MessageService.h"

namespace
{
// Callers check first that every character is a hex digit, as ParseLine does; digits are read high
// first, so "01A0" gives 416.
int HexField(const std::string& s, size_t pos, size_t digits)
{
    int v = 0;
    for (size_t i = 0; i < digits; ++i)
        v = v * 16 + cmcHexDigit(s[pos + i]);
    return v;
}

// Decimal with an optional sign, up to the first non-digit; no digits give 0.
int32_t Decimal(const char* p)
{
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        v = std::min<long long>(v * 10 + (*p - '0'), INT32_MAX);
    return static_cast<int32_t>(negative ? -v : v);
}

// One line as cmcReadTextLine reads it, but a NUL byte anywhere in it marks
// the line as damaged instead of silently cutting it short.
bool ReadLine(std::FILE* f, std::string& line, int maxChars, bool& damaged)
{
    line.clear();
    damaged = false;
    int c = EOF;
    // Stops after maxChars bytes even in mid-line; the rest of that line comes back as the next
    // line.
    while (static_cast<int>(line.size()) < maxChars && (c = std::getc(f)) != EOF) {
        if (c == 0) damaged = true;
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    // Empty only at end of file, since any line read holds at least one byte.
    if (line.empty()) return false;
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
        // Erasing one character at size - 2 drops just the CR, so "AB\r\n" becomes "AB\n" and both
        // line ends look alike to the caller.
        line.erase(line.size() - 2, 1);
    }
    return true;
}

// Message text of each result code, by code.
const char* const kErrorKeys[] = {
    nullptr,
    "GI_Mess_FileErr_FileOpen",
    "GI_Mess_FileErr_FileAccess",
    "GI_Mess_FileErr_Model",
    "GI_Mess_FileErr_Extra",
    "GI_Mess_FileErr_MapRev",
    "GI_Mess_FileErr_Format",
    "GI_Mess_FileErr_Coverage",
    "GI_Mess_FileErr_Data",
    "GI_Mess_FileErr_Newer",
};
} // namespace

cmcQdxFile::cmcQdxFile() = default;

void cmcQdxFile::SetImage(cmcEeprom* image)
{
    // INT32_MAX is clamped to the image's last address by SetImageRange.
    SetImageRange(image, 0, INT32_MAX);
}

void cmcQdxFile::SetImageRange(cmcEeprom* image, int32_t first, int32_t last)
{
    image_ = image;
    // With no image the size is 0, so last_ becomes -1 and both bitmaps stay empty.
    const int32_t size = image ? image->GetSize() : 0;
    first_ = std::max(first, 0);
    last_ = std::min(last, size - 1);
    InitBitmaps();
    // Every address is required until SetRequired narrows it to a map; with no image the range
    // 0..-1 sets nothing.
    SetBits(required_, 0, size - 1);
}

void cmcQdxFile::InitBitmaps()
{
    // One bit per address, rounded up: 20 addresses need 3 bytes.
    const size_t bytes = image_ ? (static_cast<size_t>(image_->GetSize()) + 7) / 8 : 0;
    required_.assign(bytes, 0);
    loaded_.assign(bytes, 0);
}

void cmcQdxFile::SetBits(std::vector<uint8_t>& bitmap, int32_t first, int32_t last)
{
    // Address a sets bit a & 7 of byte a / 8, so address 10 sets bit 2 of byte 1; there is no
    // bounds check, so the range must lie inside the image.
    for (int32_t a = first; a <= last; ++a)
        bitmap[a / 8] |= static_cast<uint8_t>(1 << (a & 7));
}

void cmcQdxFile::ClearLoaded()
{
    std::fill(loaded_.begin(), loaded_.end(), 0);
}

void cmcQdxFile::SetRequired(const dst_AdrRange* map)
{
    // Cleared first so that only the map's ranges, not the full range set with the image, stay
    // required.
    std::fill(required_.begin(), required_.end(), 0);
    cmcForEachImageRange(map, image_ ? image_->GetSize() : 0,
                         [&](const dst_AdrRange& r) { SetBits(required_, r.first, r.last); });
}

int cmcQdxFile::Save(const std::string& fileName, const dst_AdrRange* map)
{
    // Write does the work; Save only adds the message box, which ShowError skips for 0.
    const int result = Write(fileName, map);
    ShowError(result);
    return result;
}

int cmcQdxFile::Write(const std::string& fileName, const dst_AdrRange* map)
{
    namespace fs = std::filesystem;
    // The error_code forms keep a missing or unreadable path from throwing; if resolving fails,
    // the link itself stays the target.
    std::error_code ec;
    fs::path target(fileName);
    // Saving through a link replaces the file it points to, not the link.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    struct stat old {
    };
    // A failing stat counts as a new file; old's mode is then not used.
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A file that may not be written is not replaced either.
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
        return FileErr_FileOpen;
    }

    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // The temporary file sits in the same folder so that the final rename stays on one file
    // system: "/x/clone.qdx" uses "/x/.clone.qdx.XXXXXX".
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the X's in place through temp.data(), so temp holds the real name
    // afterwards.
    const int fd = ::mkstemp(temp.data());
    // A folder that takes no new file may still hold a writable one: writing
    // it in place is the only way left to save at all.
    if (fd < 0) return exists ? WriteInPlace(target.string(), map) : FileErr_FileOpen;

    // An existing file's permission bits carry over to its replacement.
    mode_t mode = old.st_mode & 07777;
    if (!exists) {
        // The umask can only be read by setting it, so it is set to 0 and at once restored; with
        // mask 022 a new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // mkstemp creates the file with mode 0600, so fchmod sets the intended mode before the stream
    // takes over the descriptor.
    std::FILE* f = ::fchmod(fd, mode) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        ::close(fd);
        ::unlink(temp.c_str());
        return FileErr_FileOpen;
    }

    int result = WriteLines(f, map);
    // fflush moves the stream buffer to the descriptor and fsync puts it on disk, so the rename
    // never publishes data still held only in memory.
    if (result == FileErr_None && (std::fflush(f) != 0 || ::fsync(fd) != 0)) {
        result = FileErr_FileAccess;
    }
    // fclose is always called and also closes fd; its failure counts only when nothing failed
    // earlier.
    if (std::fclose(f) != 0 && result == FileErr_None) result = FileErr_FileAccess;
    // The target is replaced in one step, and only after a fully successful write.
    if (result == FileErr_None && std::rename(temp.c_str(), target.c_str()) != 0) {
        result = FileErr_FileAccess;
    }
    // Any failure removes the temporary file and leaves the target as it was.
    if (result != FileErr_None) ::unlink(temp.c_str());
    return result;
}

int cmcQdxFile::WriteInPlace(const std::string& fileName, const dst_AdrRange* map)
{
    // "wb" truncates the existing file at once, so a failure from here on leaves it partly
    // written; there is no copy to fall back on.
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    if (!f) return FileErr_FileOpen;
    int result = WriteLines(f, map);
    if (result == FileErr_None && (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0)) {
        result = FileErr_FileAccess;
    }
    if (std::fclose(f) != 0 && result == FileErr_None) result = FileErr_FileAccess;
    return result;
}

int cmcQdxFile::WriteLines(std::FILE* f, const dst_AdrRange* map)
{
    // Header: model and sub-code as four hex digits each, so 0x12 and 0x3 give "00120003", then
    // the comment and the decimal map revision.
    bool ok = std::fprintf(f, "%04X%04X\r\n", static_cast<unsigned>(modelCode_),
                           static_cast<unsigned>(subCode_)) >= 0 &&
              std::fprintf(f, "#%s%s\r\n", "Comment=", comment_.c_str()) >= 0 &&
              std::fprintf(f, "#%s%d\r\n", "MapRev=", mapRev_) >= 0;
    // A line ends at every 16-byte boundary and at the end of every range.
    cmcForEachImageRange(map, image_ ? image_->GetSize() : 0, [&](const dst_AdrRange& r) {
        for (int32_t c = r.first; ok && c <= r.last;) {
            // n stops at the next 16-byte boundary or at the range end: the range 0x0A..0x25 gives
            // lines of 6, 16 and 6 bytes, starting at 0x0A, 0x10 and 0x20.
            const int32_t n = std::min(bytesPerLine_ - c % bytesPerLine_, r.last - c + 1);
            // Address as four hex digits and count as two, then two digits per byte.
            ok = std::fprintf(f, "%04X%02X", static_cast<unsigned>(c), static_cast<unsigned>(n)) >=
                 0;
            for (int32_t i = 0; ok && i < n; ++i) {
                ok = std::fprintf(f, "%02X", image_->GetByte(c + i)) >= 0;
            }
            // ok carries every failure forward; once it is false the loops stop and nothing more
            // is written.
            ok = ok && std::fputs("\r\n", f) >= 0;
            c += n;
        }
    });
    return ok ? FileErr_None : FileErr_FileAccess;
}

int cmcQdxFile::Load(const std::string& fileName, const dst_AdrRange* map)
{
    cmcEeprom saved;
    // The image is copied first so that a load that fails halfway through the data lines can still
    // be undone.
    if (image_) saved.Assign(*image_);
    // Loaded bits from an earlier load would otherwise count toward this file's coverage.
    ClearLoaded();

    int result = FileErr_FileOpen;
    if (std::FILE* f = std::fopen(fileName.c_str(), "rb")) {
        result = Read(f, map);
        std::fclose(f);
    }
    // Only a failure puts the copy back; ShowError stays silent for 0.
    if (result != FileErr_None && image_) image_->Assign(saved);
    ShowError(result);
    return result;
}

int cmcQdxFile::Read(std::FILE* f, const dst_AdrRange* map)
{
    std::string line;
    bool damaged = false;
    // The first line must be exactly eight characters plus a line feed, with CR LF already reduced
    // to LF.
    if (!ReadLine(f, line, kLineMax, damaged) || damaged || line.size() != 9 || line[8] != '\n') {
        return FileErr_Format;
    }
    int32_t words[2] = {0, 0};
    // Only decimal digits are accepted, each step weighted by 16: "00120003" gives 0x12 and 0x3.
    for (int i = 0; i < 8; ++i) {
        if (line[i] < '0' || line[i] > '9') return FileErr_Format;
        words[i / 4] = words[i / 4] * 16 + (line[i] - '0');
    }

    // A set model check replaces both code comparisons; result starts at FileErr_FileOpen, so a
    // check that refuses without writing a code reports that one.
    if (modelCheck_) {
        int result = FileErr_FileOpen;
        if (!modelCheck_(words[0], words[1], &result)) return result;
    } else if (words[0] != modelCode_) {
        return FileErr_Model;
    } else if (words[1] != subCode_) {
        return FileErr_Extra;
    }

    bool firstData = true;
    while (ReadLine(f, line, kLineMax, damaged)) {
        // Comment lines are taken even when damaged and may appear anywhere; only "#MapRev=" is
        // used, the last one winning, and other comment lines, "#Comment=" included, are skipped.
        if (line[0] == '#') {
            if (line.compare(0, 8, "#MapRev=") == 0) mapRev_ = Decimal(line.c_str() + 8);
            continue;
        }
        if (damaged) return FileErr_Format;
        // The map revision is checked once, before the first data line, so only "#MapRev=" lines
        // above the data count; with version 1 and no check set, every file with data is refused.
        if (firstData) {
            firstData = false;
            if (version_ == 1 && !(mapRevCheck_ && mapRevCheck_(mapRev_))) return FileErr_MapRev;
        }
        line.pop_back(); // the line feed, or the last character of an unended last line
        // The first bad data line ends the read, and Load then restores the image.
        if (int result = ParseLine(line)) return result;
    }
    // A read error is not the end of the file: the image would be partial.
    if (std::ferror(f)) return FileErr_FileAccess;
    // Without a map any set of loaded addresses is accepted.
    return map ? CheckCoverage(map) : FileErr_None;
}

int cmcQdxFile::ParseLine(const std::string& line)
{
    // A line holds at least one data byte (8 characters) and at most 255 (6 + 2 * 255 = 516).
    if (line.size() < 8 || line.size() > 516) return FileErr_Format;
    if (!std::all_of(line.begin(), line.end(), [](char c) { return cmcHexDigit(c) >= 0; })) {
        return FileErr_Format;
    }
    const int32_t adr = HexField(line, 0, 4);
    const int32_t count = HexField(line, 4, 2);
    // The count must match the digits present: "001002ABCD" is 10 characters for count 2.
    if (line.size() != static_cast<size_t>(2 * count + 6)) return FileErr_Format;
    // Only the first and last address of the run are checked; no image at all also counts as data
    // outside it.
    if (!image_ || !image_->IsValidAdr(adr) || !image_->IsValidAdr(adr + count - 1)) {
        return FileErr_Data;
    }
    for (int32_t i = 0; i < count; ++i) {
        image_->SetByte(adr + i, static_cast<uint8_t>(HexField(line, 6 + 2 * i, 2)));
    }
    // Overlapping lines are accepted: the later bytes overwrite the earlier ones and their bits
    // are set again.
    SetBits(loaded_, adr, adr + count - 1);
    return FileErr_None;
}

int cmcQdxFile::CheckCoverage(const dst_AdrRange* map)
{
    // With no map, or with no image and so nothing that can be required, the result is missing
    // addresses.
    if (!map || required_.empty()) return FileErr_Coverage;
    // Rebuilds required_ from this map, dropping the full range set with the image.
    SetRequired(map);
    if (loaded_ == required_) return FileErr_None;
    for (size_t i = 0; i < loaded_.size(); ++i) {
        // A loaded bit outside the map reports FileErr_Data ahead of any missing address.
        if (loaded_[i] & ~required_[i]) return FileErr_Data;
    }
    return FileErr_Coverage;
}

void cmcQdxFile::ShowError(int code)
{
    // Codes outside 1..9, FileErr_None included, show nothing, which also keeps the kErrorKeys
    // index in range.
    if (code < 1 || code > 9) return;
    const char* key = kErrorKeys[code];
    if (!gGTex) cmcGTexBase::Fail(key);
    const std::string message = gGTex->GetFirstLine(key);
    const std::string headline = gGTex->GetFirstLine("GI_Mess_FileErr_Headline");
    // Title, headline and message each take only the first line of their texts.
    plat::ShowMessage({gGTex->GetFirstLine("GI_Sys_AppTitle"), headline + "\n\n" + message,
                       plat::MsgIcon::Warning, plat::MsgButtons::Ok});
}
