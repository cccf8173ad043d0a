/*
 * Checks only that the printing test target builds against modPrint.h.
 */
#include <gtest/gtest.h>
#include "printing/modPrint.h"
TEST(Printing, Builds) { SUCCEED(); }
