/*
 * Interprets the Only_Fwd and Not_Fwd layout directives for the current model type. When a
 * directive does not apply to that type, its number becomes SkipLines; every other directive,
 * including those that apply, goes to cuiSheet::ParseDirective.
 */
#include "ui/model/iuiSheet.h"

#include <cctype>
#include <cstdlib>

#include "ui/model/indMain.h"

iuiSheet::iuiSheet(QWidget* parent, const cmcCellCapsule* caller, int32_t preselectCellId,
                   int32_t preselectIndex, cmcGTex* texts, const std::string& name,
                   cuiImageList* images)
    : cuiSheet(parent, caller, preselectCellId, preselectIndex, texts, name, images)
{
}

iuiSheet::~iuiSheet() = default;

void iuiSheet::ParseDirective(const std::string& item)
{
    // rfind with position 0 only tests whether item starts with the word.
    const bool onlyFwd = item.rfind("Only_Fwd", 0) == 0;
    const bool notFwd = item.rfind("Not_Fwd", 0) == 0;
    const bool fwd = indMain::IsModelFwd() != 0;
    if ((onlyFwd && !fwd) || (notFwd && fwd)) {
        // Lines of the other model types are left out of the layout.
        const size_t blank = item.find(' ');
        if (blank == std::string::npos) return;
        const char* number = item.c_str() + blank + 1;
        while (*number == ' ')
            ++number;
        // A directive with no blank or no digit after the blanks sets nothing; "Not_Fwd 3" on an
        // FWD model sets SkipLines to 3.
        if (!std::isdigit(static_cast<unsigned char>(*number))) return;
        SkipLines = std::atoi(number);
        return;
    }
    cuiSheet::ParseDirective(item);
}
