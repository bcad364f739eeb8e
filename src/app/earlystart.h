// Start-up work done on a second core while the main thread builds the window. The first part
// needs nothing Qt makes and starts with the program: reading fontconfig's configuration (the
// window's first text would otherwise wait for it) and loading the code page 932 converters.
// The second part follows once the application object exists: Qt's font database is filled, and
// on a desktop the connection to the session bus is made, which the accessibility bridge makes
// the first time a widget changes and which the main thread would otherwise wait for.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace cs {

// The first part: fontconfig's configuration and the converters.
void readFontConfiguration();

// The second part: the font database, and the session bus where the platform has an
// accessibility bridge that connects to it.
void prepareApplicationServices();

class EarlyStart {
public:
    // Starts `first` on a thread of its own; `next` follows on the same thread once
    // applicationMade() is called. Where no thread can be had, the work is left to be done where
    // it is first needed.
    explicit EarlyStart(std::function<void()> first = readFontConfiguration,
                        std::function<void()> next = prepareApplicationServices);
    ~EarlyStart();
    EarlyStart(const EarlyStart&) = delete;
    EarlyStart& operator=(const EarlyStart&) = delete;

    // Lets the second part start: Qt's application object exists.
    void applicationMade();
    // Returns once the first part is done.
    void finish();
    // Returns once the thread has ended: the second part done, or skipped when the application
    // was never made. The application object calls it before Qt's own is destroyed.
    void finishAll();

private:
    void run(const std::function<void()>& first, const std::function<void()>& next);

    std::mutex lock_;
    std::condition_variable changed_;
    bool firstDone_ = false;
    bool applicationMade_ = false;
    bool ending_ = false;
    std::thread worker_;
};

// Returns once the running program's early work (its first part) is done, at once when there is
// none. The window calls it just before its first text is measured: a font looked up while the
// worker still reads fontconfig's configuration would read it a second time beside it.
void finishEarlyStart();

} // namespace cs
