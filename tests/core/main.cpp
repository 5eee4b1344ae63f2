// SPDX-License-Identifier: MIT
// The core tests run under the locale of their environment, as the program
// does (the toolkit sets it from the environment at start): the core must
// write and read the same digits under any of them.

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
