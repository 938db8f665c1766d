#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testenv {
// Whether this run means to try every guarantee, as CI does (TESSIVO_NO_SKIPS=1).
inline bool skipsFail() {
    const char* value = std::getenv("TESSIVO_NO_SKIPS");
    return value && std::string_view(value) == "1";
}
} // namespace testenv

// Skips the running test for the reason given, which the output shows. Where
// every guarantee is to be tried (TESSIVO_NO_SKIPS=1) the test fails with that
// reason instead: a machine that cannot try a case must not pass it unseen.
#define SKIP_BECAUSE(reason)                                                                                 \
    do {                                                                                                     \
        if (testenv::skipsFail())                                                                            \
            FAIL() << "cannot be tried on this machine, where every case must be: " << (reason);             \
        GTEST_SKIP() << (reason);                                                                            \
    } while (false)
