/*
 * Maps display character codes to segment patterns and converts display text fields between raw
 * bytes and editable cell text. Codes 0x20..0x7F take their pattern from the generator table, and
 * codes 0x10..0x1F take it from a user table of two-byte, high-byte-first entries. When
 * indDisplayHasPoint is set, bit 7 of a byte lights the point, and in edit text that point is
 * written as a '.' after the character. In escaped text '%' is doubled and any other non-printable
 * display code becomes %XX. indDisplayTextShapes lays the patterns out as triangles, and the two
 * converters write fields from edit text, draw through gConvHost hooks or show escaped text, and
 * open host dialogs on keys.
 */
#include "model/indDisplayText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/cmcCellCapsule.h"
#include "common/cmcStrUtil.h"
#include "model/Segchar.h"
#include "model/indConv.h"
#include "model/indConvHost.h"

namespace
{

// The display's character generator, codes 0x20..0x7F.
// clang-format off
constexpr uint16_t kGenerator[96] = {
    0x0000, 0x0042, 0x0140, 0x075A, 0x2D5A, 0x0924, 0x3699, 0x0020, // 0x20
    0x0021, 0x0084, 0x00FF, 0x005A, 0x0004, 0x0018, 0x0001, 0x0024, // 0x28
    0x3F24, 0x1800, 0x3618, 0x3C18, 0x1918, 0x2D18, 0x2F18, 0x3800, // 0x30
    0x3F18, 0x3D18, 0x3230, 0x0D11, 0x0424, 0x0418, 0x0481, 0x300A, // 0x38
    0x3E12, 0x3B18, 0x3C4A, 0x2700, 0x3C42, 0x2718, 0x2318, 0x2F08, // 0x40
    0x1B18, 0x2442, 0x1E00, 0x0331, 0x0700, 0x1BA0, 0x1B81, 0x3F00, // 0x48
    0x3318, 0x3F01, 0x3319, 0x2C88, 0x2042, 0x1F00, 0x0324, 0x1B05, // 0x50
    0x00A5, 0x00A2, 0x2424, 0x2700, 0x0081, 0x3C00, 0x0005, 0x0400, // 0x58
    0x0080, 0x3E18, 0x0F18, 0x0618, 0x1E18, 0x3718, 0x2318, 0x3D18, // 0x60
    0x0B18, 0x0002, 0x1E00, 0x0331, 0x0042, 0x0A1A, 0x0A18, 0x0E18, // 0x68
    0x3318, 0x3918, 0x0218, 0x2C88, 0x0718, 0x0E00, 0x0324, 0x0E02, // 0x70
    0x00A5, 0x1D18, 0x2424, 0x2700, 0x0042, 0x3C00, 0x2000, 0x0405, // 0x78
};
// clang-format on

constexpr size_t kMaxText = 255;

bool IsPrintable(int code)
{
    return code >= 0x20 && code <= 0x7E;
}

} // namespace

bool indIsUserCharCode(int code)
{
    return code >= 0x10 && code <= 0x1F;
}

bool indIsEscapedChar(int code)
{
    return (code >= 0x7F && code <= 0xFF) || indIsUserCharCode(code);
}

bool indIsDisplayChar(int code)
{
    return IsPrintable(code) || (code >= 0x7F && code <= 0xFF);
}

uint16_t indCharPattern(int code)
{
    // Codes outside 0x20..0x7F, including the user codes, give an empty pattern here.
    return code >= 0x20 && code <= 0x7F ? kGenerator[code - 0x20] : 0;
}

uint16_t indDisplayPattern(int code, const uint8_t* userTable)
{
    code &= 0xFF;
    int low = code;
    uint16_t point = 0;
    // With a point display, bit 7 becomes indPointBit, so 0xC1 shows the pattern of 'A' with the
    // point lit. Without one, any code of 0x80 or more is blank.
    if (indDisplayHasPoint) {
        low = code & 0x7F;
        if (code & 0x80) point = indPointBit;
    } else if (code & 0x80) {
        return 0;
    }
    uint16_t pattern = 0;
    if (indIsUserCharCode(low)) {
        if (userTable) {
            // Each user code owns two bytes, so code 0x12 reads entries 4 and 5.
            const uint8_t* e = userTable + 2 * (low - 0x10);
            pattern = static_cast<uint16_t>(e[0] << 8 | e[1]);
        }
    } else {
        pattern = indCharPattern(low);
    }
    return pattern | point;
}

std::string indEscapeText(const std::string& bytes)
{
    std::string out;
    // At most 255 bytes are read, and output stops at the first byte that is neither printable nor
    // escapable, such as 0x00..0x0F.
    const size_t n = std::min(bytes.size(), kMaxText);
    for (size_t i = 0; i < n; ++i) {
        int code = static_cast<uint8_t>(bytes[i]);
        bool point = false;
        if (indDisplayHasPoint && (code & 0x80)) {
            point = true;
            code &= 0x7F;
            // A lone point byte (0x80) becomes a blank with a point, written " .".
            if (code == 0) code = ' ';
        }
        if (code == '%') {
            out += "%%";
        } else if (IsPrintable(code)) {
            out += static_cast<char>(code);
        } else if (indIsEscapedChar(code)) {
            char buf[8];
            // For example, the bytes 'A', '%' and 0x12 give the text "A%%%12".
            std::snprintf(buf, sizeof buf, "%%%02X", code);
            out += buf;
        } else {
            break;
        }
        if (point) out += '.';
    }
    return out;
}

std::string indUnescapeText(const std::string& text)
{
    std::string out;
    const size_t n = std::min(text.size(), kMaxText);
    size_t i = 0;
    while (i < n && out.size() < kMaxText) {
        const char ch = text[i];
        int code;
        if (ch == '%' && i + 1 < n && text[i + 1] == '%') {
            code = '%';
            i += 2;
        } else if (ch == '%' && i + 2 < n && cmcHexDigit(text[i + 1]) >= 0 &&
                   cmcHexDigit(text[i + 2]) >= 0 &&
                   (indIsEscapedChar(cmcHexDigit(text[i + 1]) * 16 + cmcHexDigit(text[i + 2])) ||
                    IsPrintable(cmcHexDigit(text[i + 1]) * 16 + cmcHexDigit(text[i + 2])))) {
            code = cmcHexDigit(text[i + 1]) * 16 + cmcHexDigit(text[i + 2]);
            i += 3;
        } else if (indDisplayHasPoint && ch == '.') {
            // A point with no character before it lights behind a blank.
            out += static_cast<char>(0xA0);
            ++i;
            continue;
        } else {
            const int c = static_cast<uint8_t>(ch);
            // Any character outside the display's range becomes a space.
            code = indIsDisplayChar(c) ? c : ' ';
            ++i;
        }
        // A '.' right after a character sets bit 7 on it, so "A." gives 0xC1.
        if (indDisplayHasPoint && i < n && text[i] == '.') {
            code |= 0x80;
            ++i;
        }
        out += static_cast<char>(code);
    }
    return out;
}

std::vector<indTriangle> indDisplayTextShapes(const QRect& rect, const uint8_t* text, int length,
                                              int perLine, int lines, const uint8_t* userTable,
                                              Segchar& segments)
{
    std::vector<indTriangle> shapes;
    const int n = std::min(perLine, length);
    const int W = segments.MaxX - segments.MinX;
    const int H = segments.MaxY - segments.MinY;
    if (n <= 0 || lines <= 0 || W <= 0 || H <= 0 || !text) return shapes;
    const int w = rect.width() / n;
    const int h = rect.height() / lines;
    // Each glyph is scaled to fit 80% of its cell, and the horizontal pitch is 1.25 times the
    // scaled glyph width. For example, a width of 200 with n = 10, a height of 40 with one line
    // and a 10x20 glyph give w = 20, h = 40, s = 1.6 and p = 20.
    const double s = std::min(0.8 * w / W, 0.8 * h / H);
    const int p = static_cast<int>(s * W * 1.25);
    // Drawing stops at a zero byte, at length, or after n*lines places. Place i goes to column i%n
    // and row i/n.
    for (int i = 0; i < length && i < n * lines && text[i]; ++i) {
        int code = text[i];
        // In raw field text a standalone '.' is drawn as a blank with a point.
        if (indDisplayHasPoint && code == '.') code = 0xA0;
        segments.SetBits(indDisplayPattern(code, userTable));
        const int left = rect.left() + p / 10 + p * (i % n);
        const int top = rect.top() + h / 10 + h * (i / n);
        for (const Segment& seg : segments.Segments) {
            if (!seg.State) continue;
            for (const dataTriangle& t : seg.Triangles) {
                indTriangle q;
                for (int k = 0; k < 3; ++k)
                    q[k] = QPoint(left + static_cast<int>(t.p[k].x * s),
                                  top + static_cast<int>(t.p[k].y * s));
                shapes.push_back(q);
            }
        }
    }
    return shapes;
}

int indConvDisplayText(cmcCellCapsule* c, uint8_t* field, int length, const uint8_t* userTable,
                       int zeroEnded, uint8_t* action)
{
    int changed = 0;
    if (c->Mode == 1 || c->Mode == 2) {
        const std::string bytes = indUnescapeText(c->EditText);
        // The field is fully rewritten, and the unused tail is padded with 0 for zero-ended fields
        // and with spaces otherwise.
        for (int i = 0; i < length; ++i)
            field[i] = i < static_cast<int>(bytes.size()) ? static_cast<uint8_t>(bytes[i])
                       : zeroEnded                        ? 0
                                                          : ' ';
        changed = 1;
    }
    int end = 0;
    // The visible text ends at the first zero byte. For space-padded fields, trailing spaces are
    // also dropped.
    while (end < length && field[end])
        ++end;
    if (!zeroEnded)
        while (end > 0 && field[end - 1] == ' ')
            --end;
    const std::string shown(reinterpret_cast<const char*>(field), end);

    if (c->Canvas) {
        std::vector<uint8_t> text(shown.begin(), shown.end());
        // The copy is padded with zeros to length + 1, so the drawing loop always meets a zero
        // byte. It is drawn as ten places on one line.
        text.resize(length + 1, 0);
        if (gConvHost.DrawDisplayText)
            gConvHost.DrawDisplayText(c, text.data(), length, 10, 1, userTable);
        c->DispText.clear();
    } else {
        c->DispText = indEscapeText(shown);
    }
    indSelectAll(c);

    if (c->Editor) {
        int key = c->Key;
        // Key 8 acts like key 13 and opens the dialog on the current text. A printable key instead
        // opens it with just that character as the start text.
        if (key == 8) key = 13;
        if (key == 13 || IsPrintable(key)) {
            std::string start = shown;
            if (key != 13) {
                if (indDisplayHasPoint && key == '.') key = 0xA0;
                start = std::string(1, static_cast<char>(key));
            }
            if (gConvHost.OpenSegText)
                gConvHost.OpenSegText(c, start, key == 13 ? 1 : 0, length, userTable);
            *action = CELL_ActDialog;
        }
    }
    return changed;
}

int indConvUserChar(cmcCellCapsule* c, uint8_t* pattern, uint8_t* action)
{
    int changed = 0;
    if (c->Mode == 2) {
        pattern[0] = 0;
        pattern[1] = 0;
        std::string text = c->EditText;
        cmcStrTrim(text);
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(text.c_str(), &end, 10);
        // Empty, non-numeric or out-of-range text leaves the pattern at 0. Otherwise the low 16
        // bits are stored high byte first, so "4660" gives 0x12, 0x34.
        if (!text.empty() && *end == 0 && errno == 0) {
            pattern[0] = static_cast<uint8_t>(v >> 8);
            pattern[1] = static_cast<uint8_t>(v);
        }
        changed = 1;
    }
    c->DispText.clear();
    indSelectAll(c);
    if (c->Canvas && gConvHost.DrawDisplayText) {
        // The pattern stands as the table's first user character.
        const uint8_t text[2] = {0x10, 0};
        gConvHost.DrawDisplayText(c, text, 1, 1, 1, pattern);
    }
    // Key 13 opens the segment editor on the 16-bit pattern, and the action becomes a dialog even
    // when no host hook is set.
    if (c->Editor && c->Key == 13) {
        if (gConvHost.OpenSegEdit) gConvHost.OpenSegEdit(c, pattern[0] << 8 | pattern[1]);
        *action = CELL_ActDialog;
    }
    return changed;
}
