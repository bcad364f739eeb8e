// Start-up work that needs nothing Qt makes, done on a second core while Qt connects to the
// display: reading fontconfig's configuration (the window's first text would otherwise wait for
// it) and loading the code page 932 converters.
#pragma once

#include <thread>

namespace cs {

class EarlyStart {
public:
    EarlyStart();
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
