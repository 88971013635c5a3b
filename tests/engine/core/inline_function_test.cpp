// InlineFunction: captures within its room live inside it (no heap block), larger ones still
// work from the heap, emptiness follows what it was made from, and captured objects are
// destroyed exactly once whichever way the callable moves.
#include "engine/core/inline_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "support/alloc_counter.h"

namespace {

using engine::InlineFunction;

TEST(InlineFunctionTest, CapturesWithinTheRoomAllocateNothingAndLargerOnesStillRun) {
    std::array<char, 40> small{};
    small[0] = 3;
    std::array<char, 200> big{};
    big[0] = 5;
    const long before = alloc_count::Total();
    InlineFunction<int(int)> f = [small](int x) { return x + small[0]; };
    InlineFunction<int(int)> moved = std::move(f);
    const long made = alloc_count::Total() - before;
    EXPECT_EQ(moved(1), 4);
    EXPECT_FALSE(f) << "a moved-from function is empty";
    if (alloc_count::Available()) {
        EXPECT_EQ(made, 0);
    }

    InlineFunction<int(int)> large = [big](int x) { return x * big[0]; };
    EXPECT_FALSE(
        InlineFunction<int(int)>::FitsInline<decltype([big](int) { return int{big[0]}; })>());
    InlineFunction<int(int)> large2 = std::move(large);
    EXPECT_EQ(large2(2), 10);
}

TEST(InlineFunctionTest, EmptyWhenMadeFromNothingAndThrowsWhenCalledEmpty) {
    EXPECT_FALSE(InlineFunction<void()>());
    EXPECT_FALSE(InlineFunction<void()>(nullptr));
    EXPECT_FALSE(InlineFunction<void()>(std::function<void()>()));
    void (*none)() = nullptr;
    EXPECT_FALSE(InlineFunction<void()>(none));
    EXPECT_TRUE(InlineFunction<void()>(std::function<void()>([] {})));
    EXPECT_THROW(InlineFunction<void()>()(), std::bad_function_call);
    InlineFunction<void()> f = [] {};
    f = nullptr;
    EXPECT_FALSE(f);
}

TEST(InlineFunctionTest, CapturedObjectsAreDestroyedOnceInlineOrOnTheHeap) {
    auto token = std::make_shared<int>(7);
    std::array<char, 200> pad{};
    {
        InlineFunction<int()> a = [token] { return *token; };
        InlineFunction<int()> b = [token, pad] { return *token + pad[0]; };
        EXPECT_EQ(token.use_count(), 3);
        InlineFunction<int()> a2 = std::move(a);
        InlineFunction<int()> b2 = std::move(b);
        EXPECT_EQ(token.use_count(), 3) << "moving neither copies nor drops a capture";
        b2 = std::move(a2);  // b2's old callable goes, a2's moves in
        EXPECT_EQ(token.use_count(), 2);
        EXPECT_EQ(b2(), 7);
    }
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
