#pragma once
#include "platform/MessageService.h"

// Message boxes as Qt dialogs over the active window; captions and texts are
// UTF-8.
class cuiMessageService : public plat::MessageService
{
public:
    int Show(const plat::MsgRequest& request) override;
};
