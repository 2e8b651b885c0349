// The runtime heap on an arena of the test's own.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "platform/rt/heap.h"
#include "platform/sim/sim.h"

namespace {

constexpr size_t UNIT = 2 * sizeof(void*);   // alignment and header size
constexpr size_t ARENA = 64 * UNIT;

class RtHeap : public ::testing::Test {
protected:
    void SetUp() override {
        sim_reset();
        heap_init(arena_, sizeof arena_);
    }
    bool inside(void* p, size_t size) const {
        uintptr_t a = (uintptr_t)p;
        return a >= (uintptr_t)arena_ && a + size <= (uintptr_t)(arena_ + sizeof arena_);
    }
    alignas(64) uint8_t arena_[ARENA];
};

// A block costs one header plus its size rounded up to the unit.
TEST_F(RtHeap, BlockSizesCountHeaders) {
    struct Case { size_t request; size_t cost; };
    const Case cases[] = {
        {0, UNIT}, {1, 2 * UNIT}, {UNIT, 2 * UNIT}, {UNIT + 1, 3 * UNIT}, {5 * UNIT, 6 * UNIT},
    };
    size_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("request " + std::to_string(c.request));
        void* p = heap_alloc(c.request);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ((uintptr_t)p % UNIT, 0u);
        EXPECT_TRUE(inside(p, c.request));
        total += c.cost;
        EXPECT_EQ(heap_in_use(), total);
    }
}

// Live blocks never overlap: each keeps its own bytes while others are
// allocated, filled and freed around it.
TEST_F(RtHeap, BlocksKeepTheirContents) {
    std::mt19937 random(12345);
    std::map<uint8_t*, size_t> live;
    uint8_t next_fill = 1;
    std::map<uint8_t*, uint8_t> fill;
    for (int step = 0; step < 4000; step++) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (live.empty() || random() % 3 != 0) {
            size_t size = random() % (4 * UNIT);
            uint8_t* p = (uint8_t*)heap_alloc(size);
            if (!p) continue;
            ASSERT_TRUE(inside(p, size));
            ASSERT_EQ(live.count(p), 0u);
            live[p] = size;
            fill[p] = next_fill;
            memset(p, next_fill++, size);
        } else {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            heap_free(it->first);
            fill.erase(it->first);
            live.erase(it);
        }
        size_t in_use = 0;
        for (const auto& block : live) {
            in_use += UNIT + (block.second + UNIT - 1) / UNIT * UNIT;
            for (size_t i = 0; i < block.second; i++) {
                ASSERT_EQ(block.first[i], fill[block.first]);
            }
        }
        ASSERT_EQ(heap_in_use(), in_use);
    }
}

// Freed neighbours merge in whatever order they are given back: at the end
// the whole arena fits in one block again.
TEST_F(RtHeap, FreeMergesNeighboursInAnyOrder) {
    const int orders[][4] = {
        {0, 1, 2, 3}, {3, 2, 1, 0}, {1, 2, 0, 3}, {2, 0, 3, 1}, {1, 3, 0, 2}, {0, 2, 1, 3},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        heap_init(arena_, sizeof arena_);
        void* blocks[4];
        for (void*& b : blocks) ASSERT_NE(b = heap_alloc(ARENA / 4 - UNIT), nullptr);
        EXPECT_EQ(heap_alloc(0), nullptr);
        for (int i : order) heap_free(blocks[i]);
        EXPECT_EQ(heap_in_use(), 0u);
        void* whole = heap_alloc(ARENA - UNIT);
        EXPECT_EQ(whole, blocks[0]);
    }
}

// The first hole that fits is taken; the rest of the hole stays usable.
TEST_F(RtHeap, FirstFitReusesHoles) {
    uint8_t* a = (uint8_t*)heap_alloc(4 * UNIT);
    uint8_t* b = (uint8_t*)heap_alloc(UNIT);
    uint8_t* c = (uint8_t*)heap_alloc(4 * UNIT);
    uint8_t* d = (uint8_t*)heap_alloc(UNIT);
    ASSERT_TRUE(a && b && c && d);
    heap_free(a);
    heap_free(c);
    uint8_t* big = (uint8_t*)heap_alloc(6 * UNIT);
    EXPECT_GT(big, d);                      // neither hole holds it
    uint8_t* small = (uint8_t*)heap_alloc(UNIT);
    EXPECT_EQ(small, a);                    // the first hole
    uint8_t* rest = (uint8_t*)heap_alloc(2 * UNIT);
    EXPECT_EQ(rest, a + 2 * UNIT);          // its remainder
    uint8_t* next = (uint8_t*)heap_alloc(3 * UNIT);
    EXPECT_EQ(next, c);                     // too big for what is left of a
}

TEST_F(RtHeap, ZeroSizedBlocksAreDistinct) {
    void* a = heap_alloc(0);
    void* b = heap_alloc(0);
    void* c = heap_alloc(1);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    heap_free(a);
    heap_free(b);
    heap_free(c);
    EXPECT_EQ(heap_in_use(), 0u);
}

TEST_F(RtHeap, ExhaustionGivesNull) {
    EXPECT_EQ(heap_alloc(ARENA), nullptr);           // no room for the header
    EXPECT_EQ(heap_alloc(SIZE_MAX), nullptr);        // no wrap-around
    EXPECT_EQ(heap_alloc(SIZE_MAX - UNIT + 1), nullptr);
    EXPECT_EQ(heap_in_use(), 0u);
    void* all = heap_alloc(ARENA - UNIT);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(heap_alloc(0), nullptr);
    heap_free(nullptr);
    EXPECT_EQ(heap_in_use(), ARENA);
    heap_free(all);
    EXPECT_NE(heap_alloc(ARENA - UNIT), nullptr);
}

// An arena that does not start on the unit is trimmed to it.
TEST_F(RtHeap, UnalignedArena) {
    heap_init(arena_ + 3, sizeof arena_ - 3);
    uint8_t* p = (uint8_t*)heap_alloc(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((uintptr_t)p % UNIT, 0u);
    EXPECT_EQ(p, arena_ + 2 * UNIT);
    EXPECT_EQ(heap_alloc(ARENA - 2 * UNIT), nullptr);   // only ARENA - UNIT is left
    EXPECT_NE(heap_alloc(ARENA - 4 * UNIT), nullptr);
    heap_init(arena_ + 1, UNIT);                         // not even one header
    EXPECT_EQ(heap_alloc(0), nullptr);
}

TEST_F(RtHeap, LimitRefusesWhatWouldGoAbove) {
    heap_set_limit(4 * UNIT);
    void* a = heap_alloc(UNIT);            // 2 units
    void* b = heap_alloc(UNIT);            // 4 units: at the limit, allowed
    ASSERT_TRUE(a && b);
    EXPECT_EQ(heap_alloc(0), nullptr);     // 5 units
    heap_free(a);
    EXPECT_NE(heap_alloc(0), nullptr);     // 3 units
    EXPECT_EQ(heap_alloc(UNIT), nullptr);  // 5 units
    heap_set_limit(0);
    EXPECT_NE(heap_alloc(UNIT), nullptr);
}

TEST_F(RtHeap, FailAfterCountsSuccessesOnly) {
    heap_fail_after(2);
    EXPECT_EQ(heap_alloc(ARENA), nullptr);  // does not fit: not counted
    void* a = heap_alloc(1);
    void* b = heap_alloc(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(heap_alloc(1), nullptr);
    heap_free(a);
    EXPECT_EQ(heap_alloc(1), nullptr);      // stays refused after a free
    heap_fail_after(-1);
    EXPECT_NE(heap_alloc(1), nullptr);
    heap_fail_after(0);
    EXPECT_EQ(heap_alloc(0), nullptr);
}

// Trimming gives up the free end of the arena and nothing below it: holes
// under the highest block in use stay usable, the end never comes back.
TEST_F(RtHeap, TrimKeepsWhatLiesBelowTheHighestBlock) {
    uint8_t* a = (uint8_t*)heap_alloc(UNIT);       // units 0-1
    uint8_t* b = (uint8_t*)heap_alloc(3 * UNIT);   // units 2-5
    uint8_t* c = (uint8_t*)heap_alloc(UNIT);       // units 6-7
    ASSERT_TRUE(a && b && c);
    heap_free(c);
    heap_free(a);
    EXPECT_EQ(heap_trim(), (void*)(arena_ + 6 * UNIT));
    EXPECT_EQ(heap_trim(), (void*)(arena_ + 6 * UNIT));   // again: the same end
    EXPECT_EQ(heap_alloc(2 * UNIT), nullptr);             // would need the end
    EXPECT_EQ(heap_alloc(UNIT), (void*)a);                // the hole below b
    heap_free(b);
    EXPECT_EQ(heap_alloc(4 * UNIT), nullptr);             // units 2-5: one short
    EXPECT_EQ(heap_alloc(3 * UNIT), (void*)b);
    EXPECT_EQ(heap_in_use(), 6 * UNIT);
}

// Closing trims, then refuses every allocation, a hole's included, until
// the heap is set up again; blocks still go back.
TEST_F(RtHeap, CloseRefusesEveryLaterAllocation) {
    uint8_t* a = (uint8_t*)heap_alloc(UNIT);
    uint8_t* b = (uint8_t*)heap_alloc(UNIT);
    ASSERT_TRUE(a && b);
    heap_free(a);
    EXPECT_EQ(heap_close(), (void*)(arena_ + 4 * UNIT));
    EXPECT_EQ(heap_alloc(UNIT), nullptr);      // the hole a left would fit
    EXPECT_EQ(heap_alloc(0), nullptr);
    heap_free(b);
    EXPECT_EQ(heap_in_use(), 0u);
    EXPECT_EQ(heap_alloc(UNIT), nullptr);
    heap_init(arena_, sizeof arena_);
    EXPECT_NE(heap_alloc(UNIT), nullptr);
}

// With no free block at the end (a full arena) or no block in use at all.
TEST_F(RtHeap, TrimOfAFullAndOfAnEmptyArena) {
    void* all = heap_alloc(ARENA - UNIT);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(heap_trim(), (void*)(arena_ + ARENA));
    heap_free(all);
    EXPECT_NE(heap_alloc(ARENA - UNIT), nullptr);
    heap_init(arena_, sizeof arena_);
    EXPECT_EQ(heap_trim(), (void*)arena_);
    EXPECT_EQ(heap_alloc(0), nullptr);
}

}  // namespace
