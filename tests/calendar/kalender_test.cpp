// Calendar arithmetic: Easter, day numbers and the movable holidays.
#include <gtest/gtest.h>

#include "kalender.h"

TEST(Ostern, Kennwerte) {
    EXPECT_EQ(ostern(1996).quot, 1);
    EXPECT_EQ(ostern(1996).rem, 7);
}
