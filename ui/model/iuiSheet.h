#pragma once
#include "ui/cuiSheet.h"

// The model's sheet: its layouts may hold lines that only the FWD model type
// shows (":(Only_Fwd n)") or that it leaves out (":(Not_Fwd n)").
class iuiSheet : public cuiSheet
{
public:
    iuiSheet(QWidget* parent, const cmcCellCapsule* caller, int32_t preselectCellId,
             int32_t preselectIndex, cmcGTex* texts, const std::string& name, cuiImageList* images);
    ~iuiSheet() override;

    void ParseDirective(const std::string& item) override;
};
