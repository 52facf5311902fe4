#pragma once
// Storage for a class of which a battle makes thousands and walks them every frame: slots in
// slabs, every slot starting a cache line, so that what a frame reads of an object (its first
// line) is one line and shares it with no other allocation. A freed slot is the next one
// taken, and the slabs stay for the program's life, so that a battle after another reuses the
// same memory instead of the heap's aligned allocations, which leave it cut into pieces.
// Single-threaded, as the engine is. Under AddressSanitizer every slot is an ordinary
// allocation, so that a use after free is still caught.
#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) && !defined(SHIPGUARD_SLOT_POOL_OFF)
#define SHIPGUARD_SLOT_POOL_OFF
#endif

namespace engine {

template <std::size_t SlotSize, std::size_t Align>
class SlotPool {
  public:
    static constexpr std::size_t kSlot = (SlotSize + Align - 1) / Align * Align;
    static constexpr std::size_t kSlotsPerSlab = 64;

    static void* take() {
#ifdef SHIPGUARD_SLOT_POOL_OFF
        return ::operator new (kSlot, std::align_val_t{Align});
#else
        State& s = state();
        if (!s.free) grow(s);
        Free* slot = s.free;
        s.free = slot->next;
        return slot;
#endif
    }

    static void give(void* p) noexcept {
#ifdef SHIPGUARD_SLOT_POOL_OFF
        ::operator delete (p, std::align_val_t{Align});
#else
        State& s = state();
        auto* slot = static_cast<Free*>(p);
        slot->next = s.free;
        s.free = slot;
#endif
    }

  private:
    struct Free {
        Free* next;
    };
    struct State {
        Free* free = nullptr;
        std::vector<void*> slabs;
    };

    static State& state() {
        // Never destroyed: objects may still be freed while the program's statics go.
        static State& s = *new State;
        return s;
    }

    static void grow(State& s) {
        auto* slab =
            static_cast<std::byte*>(::operator new (kSlot* kSlotsPerSlab, std::align_val_t{Align}));
        s.slabs.push_back(slab);
        // Handed out in address order.
        for (std::size_t i = kSlotsPerSlab; i-- > 0;)
            give(slab + i * kSlot);
    }
};

}  // namespace engine

/// Inside a class: its objects live in an engine::SlotPool (a derived class of another size
/// gets ordinary allocations).
#define ENGINE_SLOT_POOLED(Type)                                                                 \
  public:                                                                                        \
    static void* operator new(std::size_t size) {                                                \
        if (size != sizeof(Type)) return ::operator new (size, std::align_val_t{alignof(Type)}); \
        return engine::SlotPool<sizeof(Type), alignof(Type)>::take();                            \
    }                                                                                            \
    static void operator delete(void* p, std::size_t size) noexcept {                            \
        if (size != sizeof(Type))                                                                \
            ::operator delete (p, std::align_val_t{alignof(Type)});                              \
        else                                                                                     \
            engine::SlotPool<sizeof(Type), alignof(Type)>::give(p);                              \
    }                                                                                            \
                                                                                                 \
  private:
