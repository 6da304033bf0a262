/*
 * Reads and writes key=value settings grouped under [section] headers, matching section and key
 * names without regard to ASCII case. A read looks first in a per-user file under the config
 * folder, then in the file GetMyProfile names. A write rewrites the whole file WriteProfile names
 * through a temporary file. The ProfileText and ProfileParse functions turn numbers, flags and
 * times into stored text and back.
 */
#include "adjust/link/clsCmcProfileIO.h"

#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{

// ReadString cuts every value to this many characters.
constexpr size_t kMaxValue = 254; // the reading buffer holds 255 characters

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

struct IniLine {
    std::string text; // without the line end
    bool crlf = false;
};

std::vector<IniLine> readLines(const std::string& file, bool* exists)
{
    std::vector<IniLine> lines;
    std::ifstream in(file, std::ios::binary);
    *exists = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        IniLine l;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            l.crlf = true;
        }
        l.text = line;
        lines.push_back(l);
    }
    return lines;
}

// "[name]" gives name; anything else gives nothing.
std::optional<std::string> sectionOf(const std::string& text)
{
    const std::string t = trim(text);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos) return std::nullopt;
    // Text after the closing bracket is ignored: "[ Main ] x" gives "Main".
    return trim(t.substr(1, close - 1));
}

// The key of a "key=value" line, or nothing.
std::optional<std::string> keyOf(const std::string& text)
{
    const auto eq = text.find('=');
    if (eq == std::string::npos) return std::nullopt;
    // The first '=' splits the line, so "a=b=c" has key "a" and value "b=c".
    return trim(text.substr(0, eq));
}

std::string programFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The folder of the running executable, read from the /proc link, or the current folder when
    // that fails.
    return ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string();
}

// The value of key in section of file, or nothing when either is missing.
std::optional<std::string> findValue(const std::string& file, const std::string& section,
                                     const std::string& key)
{
    bool exists = false;
    const auto lines = readLines(file, &exists);
    const std::string wantSection = lower(section);
    const std::string wantKey = lower(trim(key));
    bool inSection = false;
    for (const auto& l : lines) {
        if (auto sec = sectionOf(l.text)) {
            // A repeated header turns matching on again, so every copy of the section is searched
            // in file order and the first matching key wins.
            inSection = lower(*sec) == wantSection;
            continue;
        }
        if (!inSection) continue;
        auto k = keyOf(l.text);
        if (k && lower(*k) == wantKey) return trim(l.text.substr(l.text.find('=') + 1));
    }
    return std::nullopt;
}

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

void clsCmcProfileIO::SetCurrentPath()
{
    path_ = withSlash(programFolder());
}

void clsCmcProfileIO::FullPath(const std::string& s)
{
    // A bare "x.ini" goes in the program folder; "/etc/x.ini" splits into "/etc/" and "x.ini".
    const auto slash = s.find_last_of('/');
    if (slash == std::string::npos) {
        path_ = withSlash(programFolder());
        name_ = s;
    } else {
        path_ = withSlash(s.substr(0, slash + 1));
        name_ = s.substr(slash + 1);
    }
}

std::string clsCmcProfileIO::StripTerminator(const std::string& s)
{
    const auto nul = s.find('\0');
    return nul == std::string::npos ? s : s.substr(0, nul);
}

void clsCmcProfileIO::SetUserConfigPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // This is empty when Qt knows no config folder, and ReadString then skips the per-user file.
    userPath_ = config.isEmpty() ? std::string() : withSlash(config.toStdString() + "/Velk");
}

std::string clsCmcProfileIO::ReadString(const std::string& key, const std::string& def) const
{
    std::optional<std::string> value;
    // A key with an empty value counts as found and does not fall back to the next file or to def.
    if (!userPath_.empty()) value = findValue(userPath_ + name_, section_, key);
    if (!value) value = findValue(GetMyProfile(), section_, key);
    std::string text = value ? *value : def;
    if (text.size() > kMaxValue) text.resize(kMaxValue);
    return text;
}

bool clsCmcProfileIO::WriteString(const std::string& key, const std::string& value) const
{
    // A line break in either would corrupt the file's structure.
    const std::string k = trim(key);
    // A rejected write returns false and leaves the file as it is; a ']' in the section name would
    // end its header early.
    if (k.empty() || k.find_first_of("=\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos ||
        section_.find_first_of("]\r\n") != std::string::npos)
        return false;

    const std::string file = WriteProfile();
    if (!userPath_.empty()) {
        std::error_code ec;
        // Errors are ignored here; if the file then cannot be opened, the write below returns
        // false.
        std::filesystem::create_directories(userPath_, ec);
    }
    bool exists = false;
    auto lines = readLines(file, &exists);
    bool crlf = false;
    // The file keeps CR LF if any line has it; a new file gets LF.
    for (const auto& l : lines)
        crlf = crlf || l.crlf;

    const IniLine newLine{k + "=" + value, crlf};
    const std::string wantSection = lower(section_);
    const std::string wantKey = lower(k);
    bool inSection = false;
    bool done = false;
    std::optional<size_t> lastOfSection;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        if (auto sec = sectionOf(lines[i].text)) {
            inSection = lower(*sec) == wantSection;
            if (inSection) lastOfSection = i;
            continue;
        }
        if (!inSection) continue;
        // This tracks the last non-blank line of the matching section, so a new key goes before
        // any blank lines that separate it from the next section.
        if (!trim(lines[i].text).empty()) lastOfSection = i;
        auto lk = keyOf(lines[i].text);
        if (lk && lower(*lk) == wantKey) {
            // Only the text is replaced; the line keeps its own ending.
            lines[i].text = newLine.text;
            done = true;
        }
    }
    if (!done) {
        if (lastOfSection) {
            lines.insert(lines.begin() + static_cast<long>(*lastOfSection) + 1, newLine);
        } else {
            // With no such section, a header and the line are appended at the end.
            lines.push_back({"[" + section_ + "]", crlf});
            lines.push_back(newLine);
        }
    }

    // The temporary file sits beside the target and carries the process id; the rename then
    // replaces the target in one step, and a failed write leaves the old file untouched.
    const std::string tmp = file + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const auto& l : lines)
            out << l.text << (l.crlf ? "\r\n" : "\n");
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

std::string ProfileText(int64_t v)
{
    return std::to_string(v);
}

std::string ProfileText(double v)
{
    char buf[64];
    // Up to 15 significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string ProfileText(bool v)
{
    return v ? "1" : "0";
}

std::string ProfileText(const QDateTime& v, bool /*asDefault*/)
{
    return v.toString("yyyy.MM.dd-hh:mm:ss").toStdString();
}

std::optional<int64_t> ProfileParseInt(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(t.c_str(), &end, 10);
    // The whole trimmed text must be a decimal integer in range; anything else is tried as a real
    // number.
    if (errno == 0 && *end == '\0') return n;
    // A decimal fraction is rounded, as a conversion to an integer type does.
    auto d = ProfileParseDouble(t);
    if (!d || std::fabs(*d) > 9.0e18) return std::nullopt;
    // In the default rounding mode, halves round to even, so "2.5" gives 2 and "3.5" gives 4.
    // Values beyond ±9e18 give nothing, which keeps the cast inside the int64 range.
    return static_cast<int64_t>(std::nearbyint(*d));
}

std::optional<double> ProfileParseDouble(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(d)) return std::nullopt;
    return d;
}

bool ProfileParseBool(const std::string& text)
{
    // Only exactly "0" is false; empty text and " 0" are true.
    return text != "0";
}

std::optional<QDateTime> ProfileParseDate(const std::string& text)
{
    if (text.size() != 19) return std::nullopt;
    // Fields are read at fixed positions without checking the separators, and a field that is not
    // digits reads as 0.
    auto num = [&](size_t pos, size_t len) { return std::atoi(text.substr(pos, len).c_str()); };
    const QDate date(num(0, 4), num(5, 2), num(8, 2));
    const QTime time(num(11, 2), num(14, 2), num(17, 2));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}
