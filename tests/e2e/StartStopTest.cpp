#include <gtest/gtest.h>

TEST(EndToEnd, Placeholder) { SUCCEED(); }
