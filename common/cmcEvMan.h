#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class cmcCellObj;
class cmcTask;

// Event type numbers.
enum : uint8_t {
    EV_Close = 1, // Param2: a control being destroyed
    EV_ToolBarToggled = 2,
    EV_About = 3,
    EV_StatusText = 4, // Param1 text colour, Param2 background colour, data the text
    EV_FreeDebugWin = 5,
    EV_EeDebugWin = 6,
    EV_DebugCompare = 7,
    EV_DebugSnapshot = 8,
    EV_MenuRefresh = 9,
    EV_SubMenuClear = 10, // Param2 cell id
    EV_SubMenuBuild = 11, // Param1 click target, Param2 cell id, data entry name
    EV_QueryCell = 12,    // Param1 the asking menu (0 the main menu)
    EV_RedrawAll = 13,
    EV_RedrawCategory = 14,  // Param2 category
    EV_RedrawCellId = 15,    // Param2 cell id
    EV_RedrawIndex = 16,     // Param2 index
    EV_RedrawIndexTo = 17,   // Param2 index
    EV_RedrawIndexFrom = 18, // Param2 index
    EV_CellSelected = 19,    // data dst_Cell_Key
    EV_ToolBarRefresh = 20,
    EV_EndEdit = 21,
    EV_DebugText = 22, // data the text
    EV_EeDebugRedraw = 23,
    EV_EeDebugGoto = 24, // Param2 address
    EV_ImageChanged = 25,
    EV_StatesUpdated = 29,
};

// Delivery modes.
enum : uint8_t { EVM_Post = 0, EVM_Send = 1, EVM_Query = 2 };

// One event. It and its data belong to the manager and are valid only during
// the listener call.
struct dst_EvMan_Event {
    uint8_t Type = 0;
    uint8_t Mode = 0;
    intptr_t Param1 = 0; // an integer or an object address
    int32_t Param2 = 0;
    std::vector<uint8_t> Data; // a text with its terminating zero, or a block

    uint32_t DataLen() const { return static_cast<uint32_t>(Data.size()); }
    // The data as a text (up to its terminating zero).
    std::string Text() const;
};

// Listener: a plain function with the object it was registered for.
using cmcEvHandler = void (*)(void* object, const dst_EvMan_Event& event);

// One answer of a query; the answers of one query form a chain in answering
// order. A record may hold the chain of a query issued while it was current.
class cmcEvAns
{
public:
    cmcEvAns();
    ~cmcEvAns();
    cmcEvAns(const cmcEvAns&) = delete;
    cmcEvAns& operator=(const cmcEvAns&) = delete;

    cmcEvAns* GetFirst();
    cmcEvAns* GetLast();
    cmcEvAns* Next() const { return next; }
    cmcEvAns* Previous() const { return previous; }

    int32_t Value1 = 0;
    int32_t Value2 = 0;
    std::vector<uint8_t> Data;
    // An answered cell travels as the answer's own deep copy.
    std::unique_ptr<cmcCellObj> Cell;

private:
    friend class cmcEvMan;
    void FreeDeeper();

    cmcEvAns* next = nullptr;
    cmcEvAns* previous = nullptr;
    cmcEvAns* levelAbove = nullptr; // on a chain's first record
    cmcEvAns* deeper = nullptr;     // first record of the nested query's chain
};

// Broadcasts numbered events to every listener: at once (send), at the next
// pass of the 10 ms delivery task (post), or at once collecting answers
// (query). The newest listener hears first.
class cmcEvMan
{
public:
    cmcEvMan();
    ~cmcEvMan();
    cmcEvMan(const cmcEvMan&) = delete;
    cmcEvMan& operator=(const cmcEvMan&) = delete;

    void AddHandler(cmcEvHandler code, void* object);
    void RemoveHandler(cmcEvHandler code, void* object);

    // Member-function listeners: AddHandler<&Sheet::OnEvent>(this).
    template <auto Method, class T> void AddHandler(T* object)
    {
        AddHandler(&Thunk<Method, T>, object);
    }
    template <auto Method, class T> void RemoveHandler(T* object)
    {
        RemoveHandler(&Thunk<Method, T>, object);
    }

    void Send(uint8_t type, intptr_t param1, int32_t param2);
    void SendText(uint8_t type, intptr_t param1, int32_t param2, const std::string& text);
    void Post(uint8_t type, intptr_t param1, int32_t param2);
    void PostText(uint8_t type, intptr_t param1, int32_t param2, const std::string& text);
    void PostData(uint8_t type, const void* data, uint32_t length);
    cmcEvAns* Query(uint8_t type, intptr_t param1, int32_t param2);
    cmcEvAns* QueryData(uint8_t type, intptr_t param1, int32_t param2, const void* data,
                        uint32_t length);

    // Called by a listener during a query.
    void Answer(int32_t value1, int32_t value2, const void* data, uint32_t length);
    void AnswerData(const void* data, uint32_t length);
    // Answers with a deep copy of the cell (values 0, 0).
    void AnswerCell(const cmcCellObj& cell);

    // One delivery pass of the posted events (the task's work).
    void Dispatch();

    // Registrations held, removed ones not yet freed included.
    size_t Registrations() const { return handlers.size(); }

private:
    struct Registration {
        cmcEvHandler code;
        void* object;
        bool removed;
    };
    struct Queued {
        dst_EvMan_Event event;
        bool delivered = false;
        bool fresh = true; // posted after the current pass began
    };

    template <auto Method, class T> static void Thunk(void* object, const dst_EvMan_Event& event)
    {
        (static_cast<T*>(object)->*Method)(event);
    }

    void Issue(uint8_t type, uint8_t mode, intptr_t param1, int32_t param2, const void* data,
               uint32_t length);
    void Broadcast(const dst_EvMan_Event& event);
    void PurgeQueue();
    void PurgeHandlers();
    cmcEvAns* OpenAnswer();

    std::vector<std::unique_ptr<Queued>> queue;
    std::list<Registration> handlers;
    int walking = 0; // broadcasts in progress; registrations are freed only at 0
    bool dispatching = false;
    cmcEvAns root;
    cmcEvAns* current = &root;
    cmcTask* task = nullptr;
};

// The program's event manager, created in main() before the main object.
extern cmcEvMan* gEvMan;
