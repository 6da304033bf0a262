/*
 * Delivers events to registered handlers. Send and query events reach every handler at once. Post
 * events are copied into a queue and delivered later by a task started with Run(10). A query opens
 * a new level of answer records under current. Each handler's Answer fills the open record and
 * appends a fresh one, and QueryData trims the trailing empty record afterwards. Handlers are
 * added at the front of the list. Removing one only marks it, and marked entries are purged after
 * dispatch when no broadcast is walking the list.
 */
#include "common/cmcEvMan.h"

#include <algorithm>
#include <cstring>

#include "common/cmcCellObj.h"
#include "common/cmcTask.h"

cmcEvMan* gEvMan = nullptr;

std::string dst_EvMan_Event::Text() const
{
    // Text stops at the first zero byte, or takes all the data if there is none.
    const auto end = std::find(Data.begin(), Data.end(), uint8_t{0});
    return std::string(Data.begin(), end);
}

cmcEvAns::cmcEvAns() = default;

cmcEvAns::~cmcEvAns()
{
    FreeDeeper();
}

void cmcEvAns::FreeDeeper()
{
    // Deletes the whole sibling chain one level down; each record's destructor then frees its own
    // deeper levels.
    cmcEvAns* a = deeper;
    deeper = nullptr;
    while (a) {
        cmcEvAns* n = a->next;
        delete a;
        a = n;
    }
}

cmcEvAns* cmcEvAns::GetFirst()
{
    cmcEvAns* a = this;
    while (a->previous)
        a = a->previous;
    return a;
}

cmcEvAns* cmcEvAns::GetLast()
{
    cmcEvAns* a = this;
    while (a->next)
        a = a->next;
    return a;
}

cmcEvMan::cmcEvMan() : task(new cmcTask)
{
    task->SetProc([](void* user, cmcTask*) { static_cast<cmcEvMan*>(user)->Dispatch(); }, this);
    task->Run(10);
}

cmcEvMan::~cmcEvMan()
{
    cmcTask::Dispose(task);
    queue.clear();
    handlers.clear();
    root.FreeDeeper();
}

void cmcEvMan::AddHandler(cmcEvHandler code, void* object)
{
    if (!code) return;
    // Each (code, object) pair is registered once; registering again moves it to the front.
    RemoveHandler(code, object);
    handlers.push_front({code, object, false});
}

void cmcEvMan::RemoveHandler(cmcEvHandler code, void* object)
{
    for (auto& r : handlers)
        if (r.code == code && r.object == object) r.removed = true;
}

void cmcEvMan::Send(uint8_t type, intptr_t param1, int32_t param2)
{
    Issue(type, EVM_Send, param1, param2, nullptr, 0);
}

void cmcEvMan::SendText(uint8_t type, intptr_t param1, int32_t param2, const std::string& text)
{
    // The length includes the terminator, so Text() finds the end.
    Issue(type, EVM_Send, param1, param2, text.c_str(), static_cast<uint32_t>(text.size() + 1));
}

void cmcEvMan::Post(uint8_t type, intptr_t param1, int32_t param2)
{
    Issue(type, EVM_Post, param1, param2, nullptr, 0);
}

void cmcEvMan::PostText(uint8_t type, intptr_t param1, int32_t param2, const std::string& text)
{
    Issue(type, EVM_Post, param1, param2, text.c_str(), static_cast<uint32_t>(text.size() + 1));
}

void cmcEvMan::PostData(uint8_t type, const void* data, uint32_t length)
{
    Issue(type, EVM_Post, 0, 0, data, length);
}

cmcEvAns* cmcEvMan::Query(uint8_t type, intptr_t param1, int32_t param2)
{
    return QueryData(type, param1, param2, nullptr, 0);
}

cmcEvAns* cmcEvMan::QueryData(uint8_t type, intptr_t param1, int32_t param2, const void* data,
                              uint32_t length)
{
    cmcEvAns* above = current;
    // A chain returned earlier by a query at this level is freed here.
    above->FreeDeeper();
    auto* first = new cmcEvAns;
    first->levelAbove = above;
    above->deeper = first;
    current = first;

    Issue(type, EVM_Query, param1, param2, data, length);

    // Nested queries restore the record they found, so current is this
    // chain's open (empty) record.
    cmcEvAns* open = current;
    current = above;
    // With no answers, only the empty first record exists and the result is null. With two
    // answers, the open third record is cut off and the two-record chain is returned.
    if (open == first) {
        above->deeper = nullptr;
        delete open;
        return nullptr;
    }
    open->previous->next = nullptr;
    delete open;
    return first;
}

cmcEvAns* cmcEvMan::OpenAnswer()
{
    // Outside a query there is nobody to answer.
    if (current == &root) return nullptr;
    // The open record is returned for filling, and a new open record is linked behind it.
    cmcEvAns* a = current;
    auto* next = new cmcEvAns;
    next->previous = a;
    a->next = next;
    current = next;
    return a;
}

void cmcEvMan::Answer(int32_t value1, int32_t value2, const void* data, uint32_t length)
{
    cmcEvAns* a = OpenAnswer();
    if (!a) return;
    a->Value1 = value1;
    a->Value2 = value2;
    if (data && length)
        a->Data.assign(static_cast<const uint8_t*>(data),
                       static_cast<const uint8_t*>(data) + length);
}

void cmcEvMan::AnswerData(const void* data, uint32_t length)
{
    Answer(0, 0, data, length);
}

void cmcEvMan::AnswerCell(const cmcCellObj& cell)
{
    cmcEvAns* a = OpenAnswer();
    if (!a) return;
    a->Cell = std::make_unique<cmcCellObj>();
    a->Cell->Assign(cell);
}

void cmcEvMan::Issue(uint8_t type, uint8_t mode, intptr_t param1, int32_t param2, const void* data,
                     uint32_t length)
{
    auto q = std::make_unique<Queued>();
    dst_EvMan_Event& e = q->event;
    e.Type = type;
    e.Mode = mode;
    e.Param1 = param1;
    e.Param2 = param2;
    if (data && length)
        e.Data.assign(static_cast<const uint8_t*>(data),
                      static_cast<const uint8_t*>(data) + length);
    // Posted events wait in the queue; the other modes run through every handler before Issue
    // returns.
    if (mode == EVM_Post)
        queue.push_back(std::move(q));
    else
        Broadcast(e);
}

void cmcEvMan::Broadcast(const dst_EvMan_Event& event)
{
    // New registrations go to the front, behind this walk; removed ones stay
    // in the list, only marked, until no walk is left.
    ++walking;
    for (auto it = handlers.begin(); it != handlers.end(); ++it)
        if (!it->removed) it->code(it->object, event);
    --walking;
}

void cmcEvMan::Dispatch()
{
    // Guards against a listener's code causing a nested dispatch.
    if (dispatching) return;
    dispatching = true;
    // Only events already queued when the pass starts are cleared here. Entries appended by
    // listeners are skipped if their fresh flag is set, so they wait for a later pass.
    for (auto& q : queue)
        q->fresh = false;
    // By index: listeners may post, which appends to the queue.
    for (size_t i = 0; i < queue.size(); ++i) {
        Queued* q = queue[i].get();
        if (q->delivered || q->fresh) continue;
        q->delivered = true;
        Broadcast(q->event);
    }
    PurgeQueue();
    PurgeHandlers();
    dispatching = false;
}

void cmcEvMan::PurgeQueue()
{
    // Removes every event that was delivered in this pass.
    std::erase_if(queue, [](const std::unique_ptr<Queued>& q) { return q->delivered; });
}

void cmcEvMan::PurgeHandlers()
{
    // While a broadcast is walking the list, marked entries stay so its iterators remain valid.
    if (walking) return;
    handlers.remove_if([](const Registration& r) { return r.removed; });
}
