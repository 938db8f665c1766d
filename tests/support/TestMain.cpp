// Every test process runs in a sandbox: Qt's offscreen platform, and HOME and
// the XDG folders inside a private temporary folder, so no test touches the
// real home folder of the user who runs the suite.
#include "tests/support/QtPoolThreads.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestEnvironment.h"

#include "toolkit/windows/Runtime.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
const Sandbox* sandbox = nullptr;

class QtPoolThreadsUnchecked : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { keepQtPoolThreadsUnchecked(); }
};
} // namespace

namespace testenv {
std::string sandboxPath() {
    return sandbox->path();
}
} // namespace testenv

int main(int argc, char** argv) {
    const Sandbox processSandbox("tessivo-test");
    sandbox = &processSandbox;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QtPoolThreadsUnchecked);
    qAddPreRoutine(keepQtPoolThreadsUnchecked);
    const int status = RUN_ALL_TESTS();
    // A run time that a test started goes before the process's statics do.
    tk::RuntimeExit();
    return status;
}
