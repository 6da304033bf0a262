#pragma once
#include <deque>
#include <string>
#include <vector>

namespace plat
{

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The button a user pressed.
enum MsgAnswer { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

struct MsgRequest {
    std::string caption;
    std::string text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

// Modal message boxes over the application's window. The window layer
// installs the real boxes; without one the message goes to stderr and the
// cautious answer comes back (OK, Cancel, or No).
class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual int Show(const MsgRequest& request) = 0;
};

// nullptr restores the stderr service.
void SetMessageService(MessageService* service);
int ShowMessage(const MsgRequest& request);

// Scripted answers for tests: records every box and answers from the queue,
// then with the default answer.
class ScriptedMessages : public MessageService
{
public:
    explicit ScriptedMessages(int defaultAnswer = IdOk) : defaultAnswer_(defaultAnswer) {}
    int Show(const MsgRequest& request) override;

    std::deque<int> answers;
    std::vector<MsgRequest> shown;

private:
    int defaultAnswer_;
};

// Installs a service for the life of the object.
class ScopedMessageService
{
public:
    explicit ScopedMessageService(MessageService& service) { SetMessageService(&service); }
    ~ScopedMessageService() { SetMessageService(nullptr); }
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;
};

} // namespace plat
