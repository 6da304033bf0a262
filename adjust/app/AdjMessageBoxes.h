#pragma once
// The adjust utility's message boxes on the screen.

#include "platform/MessageService.h"

class AdjMessageBoxes : public plat::MessageService
{
public:
    int Show(const plat::MsgRequest& request) override;
};
