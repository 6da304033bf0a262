/*
 * Small text helpers: splitting at separators, skipping and trimming blanks and tabs, hex digit
 * conversion, null-safe copies and a "%s" format filler. The field splitter and the trimmer step
 * over two bytes wherever cmcIsLeadByte says a double-byte character starts, so they keep working
 * if that rule changes.
 */
#include "common/cmcStrUtil.h"

#include <algorithm>
#include <cstring>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

bool cmcIsLeadByte(unsigned char)
{
    return false;
}

int cmcHexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Field 0 starts at 0, and each separator closes field n and opens the next one byte later: "a,,b"
// split at ',' gives "a", "" and "b" for n 0..2, and nothing for n 3.
std::optional<std::string> cmcStrFieldAny(std::string_view text, std::string_view separators, int n)
{
    if (n < 0) return std::nullopt;
    size_t start = 0;
    int field = 0;
    size_t i = 0;
    while (true) {
        const bool end = i >= text.size();
        if (!end && cmcIsLeadByte(text[i])) {
            i += 2; // the second byte never separates
            continue;
        }
        if (end || separators.find(text[i]) != std::string_view::npos) {
            if (field == n)
                return std::string(text.substr(start, std::min(i, text.size()) - start));
            // Reaching the end with fewer than n + 1 fields gives nothing.
            if (end) return std::nullopt;
            ++field;
            start = i + 1;
        }
        ++i;
    }
}

std::optional<std::string> cmcStrFieldAny(const char* text, std::string_view separators, int n)
{
    if (!text) return std::nullopt;
    return cmcStrFieldAny(std::string_view(text), separators, n);
}

std::optional<std::string> cmcStrField(std::string_view text, char separator, int n)
{
    // The single separator is viewed as a one-character set.
    return cmcStrFieldAny(text, std::string_view(&separator, 1), n);
}

std::optional<std::string> cmcStrField(const char* text, char separator, int n)
{
    if (!text) return std::nullopt;
    return cmcStrField(std::string_view(text), separator, n);
}

const char* cmcSkipBlanks(const char* text)
{
    // A null text is handed back as it is.
    if (!text) return text;
    while (IsBlank(*text))
        ++text;
    return text;
}

std::string_view cmcSkipBlanks(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

std::string& cmcStrTrim(std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    // Walk forward by characters so the second byte of a double-byte
    // character is never taken for a blank.
    size_t keep = begin;
    // keep moves past each non-blank character and each double-byte pair: "  ab \t" gives begin 2
    // and keep 4, so the result is "ab".
    for (size_t i = begin; i < text.size();) {
        const size_t len = cmcIsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
        if (len == 2 || !IsBlank(text[i])) keep = i + len;
        i += len;
    }
    text = text.substr(begin, keep - begin);
    return text;
}

std::string& cmcStrRemoveBlanks(std::string& text)
{
    // Blanks between words go too, not only those at the ends.
    std::erase_if(text, IsBlank);
    return text;
}

std::string cmcStrDup(const char* text)
{
    return text ? std::string(text) : std::string();
}

std::string cmcStrNDup(const char* text, int n)
{
    if (!text || n <= 0) return std::string();
    // strnlen stops at a NUL within the first n bytes, so "ab" with n 5 gives "ab" and nothing
    // past the terminator is read.
    return std::string(text, strnlen(text, static_cast<size_t>(n)));
}

cmcBuff cmcHexStrToBuff(std::string_view text)
{
    cmcBuff out;
    // high holds the first digit of a pair and is -1 while none is waiting: "1 2-3" gives 0x12 and
    // 0x30.
    int high = -1;
    for (char c : text) {
        const int d = cmcHexDigit(c);
        if (d < 0) continue;
        if (high < 0) {
            high = d;
        } else {
            out.Add(high << 4 | d);
            high = -1;
        }
    }
    if (high >= 0) out.Add(high << 4);
    return out;
}

bool cmcIsPrintable(int c)
{
    // ASCII space through tilde; control characters, DEL and bytes above 0x7E are excluded.
    return c >= 0x20 && c <= 0x7E;
}

std::string cmcStrFillFormat(const std::string& format, const std::vector<std::string>& texts)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A "%s" past the last text adds nothing but still uses up a slot: "%s=%s%%" with texts
        // {"a"} gives "a=%"; a '%' at the very end is copied as it is.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (next < texts.size()) out += texts[next];
            ++next;
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
