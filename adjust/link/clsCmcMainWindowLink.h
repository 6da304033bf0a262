#pragma once
// The calls the link layer makes into the adjust utility's main window.

class clsCmcProfileIO;
class clsCmcQdx3Sequence;

class clsCmcMainWindowLink
{
public:
    virtual ~clsCmcMainWindowLink() = default;

    // Periodic task, run by every tick body of the port form.
    virtual void task() = 0;
    // Chooses the link error message, resets the adjust operations (and with them the
    // link), then shows the message.
    virtual void MsgBoxCloneErr(clsCmcQdx3Sequence& seq) = 0;
    virtual void saveData(clsCmcProfileIO& objProf) = 0;
    virtual void loadData(clsCmcProfileIO& objProf) = 0;
};
