/*
 * Turns one item of a cell line into a cell's look and meaning. Parse cuts the item off at the
 * first unescaped '|', resets the cell to its parent's values and, unless only splitting, hands
 * the item to ParseText, which separates brace-enclosed attribute text from display text.
 * ParseAttr reads one-character switches and parenthesised options, and ParseOption expands "$"
 * models recursively, sets colour, font, image, popup menu and flags, and reads cell references
 * and channel variables. Channel variables are reachable only while Ch is set during ParseText,
 * and cell references need the tables given to SetNames first, else the program stops.
 */
#include "common/cmcCellObj.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/cmcFatal.h"
#include "common/cmcGTex.h"
#include "common/cmcStrUtil.h"

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal number at the front of text, as the C library reads one: leading
// blanks, an optional sign, digits; 0 without digits.
int32_t Decimal(std::string_view text)
{
    text = cmcSkipBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t v = 0;
    // Digits stop adding once the value passes INT32_MAX, so the int64 cannot overflow; later
    // digits are still skipped. Example: "-99999999999" stops at 9999999999, is negated and is
    // clamped to INT32_MIN.
    for (; i < text.size() && IsDigit(text[i]); ++i)
        if (v <= INT32_MAX) v = v * 10 + (text[i] - '0');
    v = std::min<int64_t>(negative ? -v : v, INT32_MAX);
    return static_cast<int32_t>(std::max<int64_t>(v, INT32_MIN));
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Whether byte i of text is an escape or separator candidate: a byte inside
// a double-byte character never is.
bool IsLead(std::string_view text, size_t i)
{
    // A lead byte in the last position has no partner byte and is treated as a single byte.
    return cmcIsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
}

// Holds null lookups and zero for both "none" numbers until SetNames is called; Init and Reset
// take the "none" numbers from here.
dst_CellNames gNames;

const dst_CellNames& Names()
{
    // Reading a cell reference before the tables have been handed over stops the program.
    if (!gNames.CategoryIdOf || !gNames.CellIdOf) cmcFatal("Cell names are not set.");
    return gNames;
}
} // namespace

void cmcCellObj::SetNames(const dst_CellNames& names)
{
    gNames = names;
}

cmcCellObj::cmcCellObj()
{
    Init();
}

cmcCellObj::~cmcCellObj()
{
    Release();
}

void cmcCellObj::Init()
{
    // Parent is cleared before Reset so a fresh cell starts from the defaults instead of copying a
    // stale parent.
    Parent = nullptr;
    Category = gNames.NoCategory;
    CellId = gNames.NoCell;
    Index = 0;
    Ch = nullptr;
    RefText.clear();
    DispText.clear();
    Font.reset();
    PopupMenu.clear();
    Reset();
}

void cmcCellObj::Release()
{
    RefText.clear();
    DispText.clear();
    Font.reset();
    PopupMenu.clear();
}

void cmcCellObj::Reset()
{
    // Release drops any own font and popup menu; with a parent they are not copied but reached
    // through it (GetPopupMenu walks the chain, a Font= option starts from the parent's font).
    // Without a parent, Category and Index keep their current values.
    Release();
    CellId = gNames.NoCell;
    ImageIndex = -1;
    Attr = 0;
    State = 0;
    Color = cmcColorWindow;
    if (Parent) {
        // Font and popup menu are reached through the parent.
        Category = Parent->Category;
        CellId = Parent->CellId;
        Index = Parent->Index;
        ImageIndex = Parent->ImageIndex;
        Attr = Parent->Attr;
        State = Parent->State;
        Color = Parent->Color;
        Ch = Parent->Ch;
        RefText = Parent->RefText;
        DispText = Parent->DispText;
    }
}

void cmcCellObj::Assign(const cmcCellObj& other)
{
    // Without this check Release would empty the texts before they are copied from the same
    // object.
    if (&other == this) return;
    Release();
    Parent = other.Parent;
    Ch = other.Ch;
    Category = other.Category;
    CellId = other.CellId;
    Index = other.Index;
    RefText = other.RefText;
    ImageIndex = other.ImageIndex;
    Attr = other.Attr;
    State = other.State;
    Color = other.Color;
    // When other has no font this cell's stays null, because Release has already dropped the old
    // one.
    if (other.Font) {
        Font = std::make_unique<cmcFont>();
        cmcFontCopy(Font.get(), other.Font.get());
    }
    PopupMenu = other.PopupMenu;
    DispText = other.DispText;
}

std::string cmcCellObj::GetPopupMenu() const
{
    // The nearest cell in the chain that names a menu wins, so a cell's own name hides its
    // parents'.
    for (const cmcCellObj* c = this; c; c = c->Parent)
        if (!c->PopupMenu.empty()) return c->PopupMenu;
    return "";
}

void cmcCellObj::GetKey(dst_Cell_Key& key) const
{
    key.Category = Category;
    key.CellId = CellId;
    key.Index = Index;
}

std::string cmcCellObj::Parse(std::string_view line, int32_t* ch, cmcCellObj* parent,
                              bool splitOnly)
{
    // Parent is set before Reset so Reset copies from the new parent.
    Parent = parent;
    // The item runs to the first '|' that no '\' makes ordinary.
    size_t end = 0;
    // A '\' or a double-byte lead byte takes the next byte with it, so an escaped '|' or a second
    // byte equal to '|' stays inside the item. Example: "A\|B|C" gives item "A\|B" and rest "C".
    while (end < line.size() && line[end] != '|') {
        if (IsLead(line, end) || (line[end] == '\\' && end + 1 < line.size())) ++end;
        ++end;
    }
    end = std::min(end, line.size());
    const std::string_view item = line.substr(0, end);
    const std::string rest(end < line.size() ? line.substr(end + 1) : std::string_view());

    // Even with splitOnly the cell is reset, so it ends up as a copy of the parent or of the
    // defaults.
    Reset();
    if (!splitOnly) {
        // Ch is cleared right after, so a ChRef outside an item's parsing is fatal.
        Ch = ch;
        ParseText(item);
        Ch = nullptr;
    }
    return rest;
}

void cmcCellObj::ParseText(std::string_view item)
{
    // Braces gather attribute text; everything else is display text.
    std::string attr, disp;
    bool inAttr = false;
    // Braces only switch the target; they are not nested or counted, and a '\' before one does not
    // stop the switch. Backslashes are copied through for ParseAttr and ParseDispText to resolve.
    // Example: "{>B}Total" gives attribute ">B" and display "Total".
    for (size_t i = 0; i < item.size(); ++i) {
        const char c = item[i];
        if (IsLead(item, i)) {
            (inAttr ? attr : disp).append(item.substr(i, 2));
            ++i;
        } else if (c == '{') {
            inAttr = true;
        } else if (c == '}') {
            inAttr = false;
        } else {
            (inAttr ? attr : disp) += c;
        }
    }
    // Options may set channel variables that the display text shows.
    ParseAttr(attr);
    ParseDispText(disp);
}

void cmcCellObj::ParseAttr(std::string_view attr)
{
    bool negate = false;
    for (size_t i = 0; i < attr.size(); ++i) {
        const char c = attr[i];
        // A '!' affects only the very next character, and only the setAttr and setState switches
        // honour it: "!S" clears CELL_Selectable, while "!<" still sets left alignment.
        const bool neg = negate;
        negate = false;
        auto setAttr = [&](uint8_t bit) { Attr = neg ? Attr & ~bit : Attr | bit; };
        auto setState = [&](uint8_t bit) { State = neg ? State & ~bit : State | bit; };
        if (IsLead(attr, i)) {
            ++i;
            continue;
        }
        switch (c) {
        case '\\':
            // A '\' makes the following character inert.
            ++i;
            break;
        case '!':
            negate = true;
            break;
        case '<':
            // Horizontal alignment lives in bits 0-1 and vertical in bits 2-3; each choice
            // replaces its field, so the last one in the text wins.
            Attr = (Attr & ~CELL_AlignH) | 0;
            break;
        case '^':
            Attr = (Attr & ~CELL_AlignH) | 1;
            break;
        case '>':
            Attr = (Attr & ~CELL_AlignH) | 2;
            break;
        case '~':
            Attr = (Attr & ~CELL_AlignV) | (0 << 2);
            break;
        case '-':
            Attr = (Attr & ~CELL_AlignV) | (1 << 2);
            break;
        case '_':
            Attr = (Attr & ~CELL_AlignV) | (2 << 2);
            break;
        case '+':
            setAttr(CELL_JoinLeft);
            break;
        case 'B':
            setAttr(CELL_BottomLine);
            break;
        case 'H':
            setAttr(CELL_AutoHeight);
            break;
        case 'W':
            setAttr(CELL_AutoWidth);
            break;
        case 'S':
            setState(CELL_Selectable);
            break;
        case 'T':
            setState(CELL_Trail);
            break;
        case '(': {
            // The option runs to the next ')' that no '\' precedes.
            size_t j = i + 1;
            while (j < attr.size() && attr[j] != ')') {
                if (IsLead(attr, j) || (attr[j] == '\\' && j + 1 < attr.size())) ++j;
                ++j;
            }
            j = std::min(j, attr.size());
            ParseOption(attr.substr(i + 1, j - i - 1));
            // i is left on the ')' so the loop's ++i steps past it; the option text keeps its
            // backslashes.
            i = j;
            break;
        }
        default:
            break;
        }
    }
}

void cmcCellObj::ParseOption(std::string_view option)
{
    if (StartsWith(option, "$")) {
        const std::string model(option.substr(1));
        // A model that uses itself, directly or through others, would never end.
        if (std::find(modelsApplied.begin(), modelsApplied.end(), model) != modelsApplied.end())
            cmcFatal("Cell model refers to itself.\n'" + model + "'");
        modelsApplied.push_back(model);
        // A model's first text line is read as attribute text without braces, so it can name
        // further models, and modelsApplied tracks the chain. Example: model A naming ($B) while B
        // names ($A) stops the program, but using A twice in a row is allowed because it is popped
        // afterwards.
        ParseAttr(gGTex->GetFirstLine("CellModel_" + model));
        modelsApplied.pop_back();
    } else if (StartsWith(option, "Color")) {
        // Text without '=' after "Color" is ignored; Font, ImageIndex and PopupMenu behave the
        // same way.
        if (StartsWith(option, "Color=")) cmcStrToColor(option.substr(6), Color);
    } else if (StartsWith(option, "Font")) {
        if (!StartsWith(option, "Font=")) return;
        // The first Font= option of a cell starts from a copy of the parent's font; later ones in
        // the same cell change that same font.
        if (!Font) {
            Font = std::make_unique<cmcFont>();
            if (Parent && Parent->Font) cmcFontCopy(Font.get(), Parent->Font.get());
        }
        cmcStrToFont(option.substr(5), *Font);
    } else if (StartsWith(option, "%")) {
        ParseCellRef(option.substr(1));
    } else if (StartsWith(option, "@")) {
        size_t used = 0;
        int32_t& v = ChRef(option, used);
        std::string_view tail = option.substr(used);
        // Reads "@chN++" (one up, held at INT32_MAX) or "@chN = value"; "++" must follow the digit
        // directly, and any other tail leaves the variable alone. Example: "@ch2=7" sets Ch[2] to
        // 7.
        if (StartsWith(tail, "++")) {
            if (v < INT32_MAX) ++v;
        } else {
            tail = cmcSkipBlanks(tail);
            if (StartsWith(tail, "=")) v = Decimal(tail.substr(1));
        }
    } else if (StartsWith(option, "ImageIndex")) {
        if (StartsWith(option, "ImageIndex=")) ImageIndex = Decimal(option.substr(11));
    } else if (StartsWith(option, "PopupMenu")) {
        if (StartsWith(option, "PopupMenu=")) PopupMenu = std::string(option.substr(10));
    } else if (StartsWith(option, "Flag")) {
        // Accepts FlagN=0 or FlagN=1 with N from 0 to 3; the bit is CELL_Flag0 shifted by N, so
        // "Flag2=1" sets 0x10. Characters after the seventh are not checked.
        if (option.size() >= 7 && option[4] >= '0' && option[4] <= '3' && option[5] == '=' &&
            (option[6] == '0' || option[6] == '1')) {
            const uint8_t bit = static_cast<uint8_t>(CELL_Flag0 << (option[4] - '0'));
            State = option[6] == '1' ? State | bit : State & ~bit;
        }
    }
}

void cmcCellObj::ParseCellRef(std::string_view ref)
{
    // Names never hold '.', '[' or ':', so the category's '.' is looked for
    // only in front of the index and the reference text.
    const size_t nameEnd = std::min(ref.find_first_of("[:"), ref.size());
    size_t dot = std::string_view::npos;
    for (size_t i = 0; i < nameEnd; ++i) {
        // A '\' hides the following character from the search for '.'.
        if (ref[i] == '\\') {
            ++i;
        } else if (ref[i] == '.') {
            dot = i;
            break;
        }
    }
    // Form: [category.]cell[[index]][:text]. Without a '.', Category keeps what Reset gave it.
    // Example: "Ch.Freq[3]:MHz" looks up category "Ch" and cell "Freq", and sets Index 3 and
    // RefText "MHz".
    size_t pos = 0;
    if (dot != std::string_view::npos) {
        Category = Names().CategoryIdOf(std::string(ref.substr(0, dot)));
        pos = dot + 1;
    }
    const size_t cellEnd = std::min(ref.find_first_of("[:", pos), ref.size());
    CellId = Names().CellIdOf(std::string(ref.substr(pos, cellEnd - pos)));
    pos = cellEnd;
    if (pos < ref.size() && ref[pos] == '[') {
        // Without ']' the index runs to the end of the reference.
        const size_t close = std::min(ref.find(']', pos), ref.size());
        const std::string_view index = ref.substr(pos + 1, close - pos - 1);
        if (StartsWith(index, "@")) {
            size_t used = 0;
            // An "@chN" index takes the variable's current value at parse time.
            Index = ChRef(index, used);
        } else {
            Index = Decimal(index);
        }
        pos = std::min(close + 1, ref.size());
        // Text between ']' and ':' is skipped; when no ':' follows, find gives npos and no
        // reference text is read.
        if (pos < ref.size() && ref[pos] != ':') pos = ref.find(':', pos);
    }
    if (pos < ref.size() && ref[pos] == ':') {
        // RefText changes only when a ':' is present; otherwise the value copied from the parent
        // remains. Each '\' makes the next character literal.
        RefText.clear();
        for (size_t i = pos + 1; i < ref.size(); ++i) {
            if (ref[i] == '\\' && i + 1 < ref.size()) ++i;
            RefText += ref[i];
        }
    }
}

int32_t& cmcCellObj::ChRef(std::string_view text, size_t& used)
{
    // Exactly one digit must follow "@ch", so "@ch12" is fatal, as is any use while Ch is null;
    // the digit indexes the view's ten variables.
    if (!Ch || text.size() < 4 || !StartsWith(text, "@ch") || !IsDigit(text[3]) ||
        (text.size() > 4 && IsDigit(text[4])))
        cmcFatal("Ch No. Error");
    used = 4;
    return Ch[text[3] - '0'];
}

void cmcCellObj::ParseDispText(std::string_view text)
{
    // Bytes up to 0x20 and DEL are trimmed from both ends, while bytes from 0x80 up count as text.
    auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; };
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    DispText.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsLead(text, i)) {
            DispText.append(text.substr(i, 2));
            ++i;
            continue;
        }
        // A '\' as the last character is kept as it is.
        if (c != '\\' || i + 1 >= text.size()) {
            DispText += c;
            continue;
        }
        const char e = text[++i];
        // After '\': N or n is a line break, _ a space, ( an expression, and any other character
        // stands for itself, so "\\" gives "\" and "\|" gives "|".
        if (e == 'N' || e == 'n') {
            DispText += '\n';
        } else if (e == '_') {
            DispText += ' ';
        } else if (e == '(') {
            // "\(@chN)" or "\(@chN+k)": the variable's value; without a
            // closing ')' the expression runs to the end of the text.
            const size_t close = std::min(text.find(')', i + 1), text.size());
            std::string_view expr = text.substr(i + 1, close - i - 1);
            size_t used = 0;
            // The expression must start with "@ch" directly; blanks are allowed only after the
            // variable.
            int64_t v = ChRef(expr, used);
            expr.remove_prefix(used);
            expr = cmcSkipBlanks(expr);
            // The offset is a plain count: "+-5" adds nothing.
            if (StartsWith(expr, "+") && !StartsWith(cmcSkipBlanks(expr.substr(1)), "-")) {
                // Example: with Ch[1] = 41, "\(@ch1 + 1)" shows "42".
                v += Decimal(expr.substr(1));
            }
            char number[24];
            v = std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
            std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(v));
            // At most six characters are kept, so -1234567 shows as "-12345".
            DispText.append(number, std::min<size_t>(std::char_traits<char>::length(number), 6));
            // i lands on ')' (or at the end) so the loop's ++i continues after it.
            i = close;
        } else {
            DispText += e;
        }
    }
}
