#include "model/indHelpLink.h"

#include "model/indCellHost.h"

std::string indHelpAnchor(int context)
{
    return "context-" + std::to_string(context);
}

std::string indHelpFragment(int command, int context)
{
    if (command != indHelpContextPopup || context <= 0) return {};
    return indHelpAnchor(context);
}
