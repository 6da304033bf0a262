#pragma once
#include <cstdint>

#include "common/cmcBuff.h"
#include "common/cmcEeprom.h"

// Job modes of the clone driver.
enum {
    CDrvMode_Info = 1,
    CDrvMode_Read = 2,
    CDrvMode_Write = 3,
};

// Clone result codes. The driver sets 0-10 and 17; the main frame's checks of an
// identify answer and of an image read set 11, 14, 15 and 16.
enum {
    CDrv_Ok = 0,
    CDrv_FrameStored = 1, // inside the driver only: a data frame was stored
    CDrv_Port = 2,
    CDrv_Echo = 4,
    CDrv_TimeOut = 5,
    CDrv_Format = 6,
    CDrv_Count = 7,
    CDrv_Missing = 8,
    CDrv_Outside = 9,
    CDrv_EndRefused = 10,
    CDrv_Model = 11,
    CDrv_MapRev = 14,
    CDrv_Identity = 15,
    CDrv_Lockout = 16,
    CDrv_WriteError = 17,
};

// The result of one clone job. Made by the driver at the job's start, handed to
// the completion callback and freed when the callback returns.
struct dst_CDrv_Result {
    uint8_t Mode = 0;
    uint8_t Result = CDrv_Port;
    int32_t ModelCode = 0;
    int32_t SubCode = 0;
    cmcBuff Info;     // information block of the identify answer
    cmcEeprom Image;  // read: the bytes received; write: the image being written
    cmcBuff Received; // read: bit (a & 7) of byte a / 8 for each address a received
};
