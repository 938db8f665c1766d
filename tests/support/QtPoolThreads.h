#pragma once

// Under ThreadSanitizer, keeps the threads of Qt's global thread pool out of
// its checks; nothing in other builds. Qt scales and converts large images on
// that pool: it hands the parts over and waits for them with locks that wait
// on futexes of its own, which ThreadSanitizer, with Qt not instrumented,
// cannot see, so every allocation, copy and free made there would read as a
// race with the thread that asked for the image. Nothing of ours runs on that
// pool. Called whenever the pool may have new threads: before each test and
// whenever a Qt application object is created (destroying one ends the
// pool's threads).
void keepQtPoolThreadsUnchecked();
