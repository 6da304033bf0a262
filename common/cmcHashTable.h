#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/cmcFatal.h"

// One key of a chained hash table; the value is not owned.
template <class Value> struct dst_HashEntryOf {
    std::string key;
    Value value;
    dst_HashEntryOf* next;
};

// Chained table from texts to values with the system's fixed hash function.
// Tables only grow; a key added twice is a defect of the name lists that
// fill them, so it ends the program with the table's own message.
template <class Value> class cmcHashTable
{
public:
    using Entry = dst_HashEntryOf<Value>;

    cmcHashTable(uint32_t buckets, const char* overlapMessage)
        : count_(buckets ? buckets : 1031), buckets_(new Entry*[count_]()),
          overlapMessage_(overlapMessage)
    {
    }
    ~cmcHashTable()
    {
        for (uint32_t i = 0; i < count_; ++i) {
            for (Entry* e = buckets_[i]; e;) {
                Entry* next = e->next;
                delete e;
                e = next;
            }
        }
    }
    cmcHashTable(const cmcHashTable&) = delete;
    cmcHashTable& operator=(const cmcHashTable&) = delete;

    void Add(std::string_view key, Value value)
    {
        if (Find(key)) cmcFatal(overlapMessage_);
        Entry*& head = buckets_[HashKey(key)];
        head = new Entry{std::string(key), value, head};
    }

    Entry* Find(std::string_view key) const
    {
        for (Entry* e = buckets_[HashKey(key)]; e; e = e->next) {
            if (e->key == key) return e;
        }
        return nullptr;
    }

    uint32_t BucketCount() const { return count_; }

    // h = 2h + k + byte (bytes signed); k halves at every odd following byte
    // and starts again at n / 2 when it reaches 0.
    uint32_t HashKey(std::string_view key) const
    {
        uint32_t h = 0;
        uint32_t k = count_ / 2;
        for (size_t i = 0; i < key.size(); ++i) {
            h = 2 * h + k + static_cast<uint32_t>(static_cast<int8_t>(key[i]));
            const unsigned char next = i + 1 < key.size() ? key[i + 1] : 0;
            if (next & 1) {
                k /= 2;
                if (k == 0) k = count_ / 2;
            }
        }
        return h % count_;
    }

private:
    uint32_t count_;
    std::unique_ptr<Entry*[]> buckets_;
    const char* overlapMessage_;
};
