#include "earlystart.h"

#include "desktop/printerfonts.h"
#include "model/cp932.h"

#include <system_error>

namespace cs {
namespace {

// Made, used and finished by the main thread only.
EarlyStart* running = nullptr;

} // namespace

void readFontConfiguration()
{
    loadFontConfiguration();
    // The converters themselves belong to each thread; the modules they load are shared.
    (void)cp932::encode(QStringLiteral("\u3042"));
}

EarlyStart::EarlyStart(std::function<void()> work)
{
    try {
        worker_ = std::thread(std::move(work));
    } catch (const std::system_error&) {
        // No thread to be had: the same work is done where it is first needed.
    }
    running = this;
}

EarlyStart::~EarlyStart()
{
    finish();
    if (running == this)
        running = nullptr;
}

void EarlyStart::finish()
{
    if (worker_.joinable())
        worker_.join();
}

void finishEarlyStart()
{
    if (running)
        running->finish();
}

} // namespace cs
