// Start-up work that needs nothing Qt makes, done on a second core while Qt connects to the
// display: reading fontconfig's configuration (the window's first text would otherwise wait for
// it) and loading the code page 932 converters.
#pragma once

#include <functional>
#include <thread>

namespace cs {

// What the program does early: fontconfig's configuration and the converters.
void readFontConfiguration();

class EarlyStart {
public:
    // Starts the work on a thread of its own; where no thread can be had, the work is left to be
    // done where it is first needed.
    explicit EarlyStart(std::function<void()> work = readFontConfiguration);
    ~EarlyStart();
    EarlyStart(const EarlyStart&) = delete;
    EarlyStart& operator=(const EarlyStart&) = delete;

    // Returns once the work is done.
    void finish();

private:
    std::thread worker_;
};

// Returns once the running program's early work is done, at once when there is none. The window
// calls it just before its first text is measured: a font looked up while the worker still reads
// fontconfig's configuration would read it a second time beside it.
void finishEarlyStart();

} // namespace cs
