// LayerExtensions: mask changes by bits and by name, and the signed test that never counts
// layer 31.
#include "kitbag/utils/layer_extensions.h"

#include <gtest/gtest.h>

namespace {

using engine::LayerMask;
using kitbag::LayerExtensions;

class LayerExtensionsTest : public ::testing::Test {
protected:
    // Layer names are static state shared by the whole process. Resetting before and after keeps
    // these tests independent of others, whichever order they run in.
    void SetUp() override { LayerMask::ResetLayerNames(); }
    void TearDown() override { LayerMask::ResetLayerNames(); }
};

// The mask passes through three steps: 0101 or 0011 is 0111, clearing 0110 leaves 0001, and
// flipping 1001 gives 1000.
TEST_F(LayerExtensionsTest, IntFormsTakeTheIntAsBits) {
    LayerMask m = 0b0101;
    LayerExtensions::Activate(m, 0b0011);
    EXPECT_EQ(m.value, 0b0111);
    LayerExtensions::Deactivate(m, 0b0110);
    EXPECT_EQ(m.value, 0b0001);
    LayerExtensions::Toggle(m, 0b1001);
    EXPECT_EQ(m.value, 0b1000);
}

TEST_F(LayerExtensionsTest, IncludesTakesALayerNumberAndNeverCountsLayer31) {
    struct Case {
        int mask;
        int layer;
        bool want;
    };
    // Layer 36 hits bit 4 because the shift count wraps at 32. Layer 31 fails even with a full
    // mask: its bit is the sign bit, so the masked value is negative and not above zero.
    const Case cases[] = {
        {1 << 3, 3, true}, {1 << 3, 2, false}, {-1, 0, true},        {-1, 30, true},
        {-1, 31, false},   {1 << 4, 36, true}, {1 << 31, 31, false}, {0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayerExtensions::Includes(c.mask, c.layer), c.want)
            << "mask " << c.mask << " layer " << c.layer;
}

TEST_F(LayerExtensionsTest, NameFormsUseTheLayerBit) {
    LayerMask m = 0;
    LayerExtensions::Activate(m, "Water");  // layer 4
    EXPECT_EQ(m.value, 1 << 4);
    EXPECT_TRUE(LayerExtensions::Includes(m, "Water"));
    EXPECT_FALSE(LayerExtensions::Includes(m, "UI"));
    // UI is still clear, so the toggle sets it, and Water's bit beside it must survive.
    LayerExtensions::Toggle(m, "UI");
    EXPECT_EQ(m.value, (1 << 4) | (1 << 5));
    LayerExtensions::Deactivate(m, "Water");
    EXPECT_EQ(m.value, 1 << 5);
}

TEST_F(LayerExtensionsTest, AnUnknownNameActsOnBit31) {
    LayerMask m = 0;
    LayerExtensions::Activate(m, "NoSuchLayer");
    EXPECT_EQ(static_cast<unsigned>(m.value), 1u << 31);
    EXPECT_FALSE(LayerExtensions::Includes(m, "NoSuchLayer")) << "bit 31 reads as negative";
    // The second change brings the mask back to 0, which shows the bit really was set although
    // Includes denied it.
    LayerExtensions::Toggle(m, "NoSuchLayer");
    EXPECT_EQ(m.value, 0);
}

}  // namespace
