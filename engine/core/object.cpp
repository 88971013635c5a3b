// Object identity and the handle table.
#include "engine/core/object.h"

#include "engine/core/type_info.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo info("Object", nullptr, nullptr, 0);
    return info;
}

Object::Object() : instanceId_(nextInstanceId++) {
    auto& slots = ObjectTable::slots_;
    auto& freeList = ObjectTable::free_;
    if (!freeList.empty()) {
        slot_ = freeList.back();
        freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        // Every slot can come back to the free list at most once: room for all of them is
        // taken as the table grows, so a destruction never allocates.
        if (freeList.capacity() < slots.capacity()) freeList.reserve(slots.capacity());
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
    ++ObjectTable::live_;
}

Object::~Object() {
    auto& s = ObjectTable::slots_[slot_];
    s.object = nullptr;
    // A new generation makes every old handle to this slot answer null.
    if (++s.generation == 0) s.generation = 1;
    ObjectTable::free_.push_back(slot_);
    --ObjectTable::live_;
}

}  // namespace engine
