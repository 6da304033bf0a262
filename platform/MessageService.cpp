/*
 * Sends every ShowMessage call to one installed MessageService. Without an installed service, a
 * file-local service prints the caption and text to stderr and answers without committing to
 * anything. ScriptedMessages records each request and replays queued answers.
 */
#include "platform/MessageService.h"

#include <cstdio>

namespace plat
{

namespace
{
class StderrMessages : public MessageService
{
public:
    int Show(const MsgRequest& r) override
    {
        std::fprintf(stderr, "%s: %s\n", r.caption.c_str(), r.text.c_str());
        // OkCancel and YesNoCancel both reach the default branch, so both answer Cancel.
        switch (r.buttons) {
        case MsgButtons::Ok:
            return IdOk;
        case MsgButtons::YesNo:
            return IdNo;
        default:
            return IdCancel;
        }
    }
};

StderrMessages gStderr;
MessageService* gService = &gStderr;
} // namespace

void SetMessageService(MessageService* service)
{
    // Null reinstalls the stderr service, so gService is never null and ShowMessage calls it
    // without a check.
    gService = service ? service : &gStderr;
}

int ShowMessage(const MsgRequest& request)
{
    return gService->Show(request);
}

int ScriptedMessages::Show(const MsgRequest& request)
{
    shown.push_back(request);
    // Each box is recorded first. Once the queue is empty, every later box gets the constructor's
    // default answer.
    if (answers.empty()) return defaultAnswer_;
    int a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace plat
