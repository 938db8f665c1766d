#include "tests/support/AppRunner.h"

#include "shell/Startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <string>

namespace {
std::function<void()> pendingScript;
bool scriptQuits = false;
// Whether the script of the current run was started and whether it returned:
// a run whose script never ran, or never got back, checked nothing.
bool scriptStarted = false;
bool scriptReturned = false;
constexpr int watchdogMs = 15000;

// Runs whenever a Qt application object is created: schedules the script.
void schedulePendingScript() {
    if (scriptQuits)
        QTimer::singleShot(watchdogMs, [] { QCoreApplication::exit(99); });
    QTimer::singleShot(0, [] {
        auto script = std::move(pendingScript);
        pendingScript = nullptr;
        scriptStarted = true;
        if (script)
            script();
        scriptReturned = true;
        if (!scriptQuits)
            QCoreApplication::exit(0);
    });
}
} // namespace

int runTessivoWith(std::function<void()> script, const RunOptions& options) {
    static bool routineAdded = false;
    if (!routineAdded) {
        qAddPreRoutine(schedulePendingScript);
        routineAdded = true;
    }
    pendingScript = std::move(script);
    scriptQuits = options.scriptQuits;
    scriptStarted = scriptReturned = false;
    std::vector<std::string> arguments{"tessivo"};
    arguments.insert(arguments.end(), options.documents.begin(), options.documents.end());
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    const int status = runTessivo(argc, argv.data());
    pendingScript = nullptr;
    // Most tests check inside their script: one that did not run to its end
    // must not pass for the checks it never made.
    // (Thrown, not asserted, so that benchmarks driven the same way fail as loudly.)
    if (!scriptStarted)
        throw std::logic_error("the application ended before its event loop ran the script");
    if (!scriptReturned)
        throw std::logic_error("the script did not run to its end");
    return status;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}
