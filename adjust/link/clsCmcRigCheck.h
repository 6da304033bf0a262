#pragma once
// The model's answer to whether a radio's sub-code may be adjusted.

#include <string>

class clsCmcRigCheck
{
public:
    virtual ~clsCmcRigCheck() = default;

    // subName: the sub-code as four hex digits, as the radio reported it.
    virtual bool RigOpFunc_CheckSubNameLegal(const std::string& subName) = 0;
};
