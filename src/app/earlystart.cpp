#include "earlystart.h"

#include "desktop/printerfonts.h"
#include "model/cp932.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>
#include <system_error>

namespace cs {
namespace {

// Made, used and finished by the main thread only.
EarlyStart* running = nullptr;

// The platforms whose integration starts an accessibility bridge over the session bus.
bool bridgesAccessibilityOverTheBus()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

void readFontConfiguration()
{
    loadFontConfiguration();
    // The converters themselves belong to each thread; the modules they load are shared.
    (void)cp932::encode(QStringLiteral("\u3042"));
}

void prepareApplicationServices()
{
    // Connecting is mostly waiting for the bus, so it waits on a thread of its own while this
    // one fills the font database.
    std::thread bus;
    if (bridgesAccessibilityOverTheBus() && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        try {
            bus = std::thread([] { (void)QDBusConnection::sessionBus().isConnected(); });
        } catch (const std::system_error&) {
            // The main thread connects when the bridge first asks.
        }
    }
    (void)QFontDatabase::families();
    if (bus.joinable())
        bus.join();
}

EarlyStart::EarlyStart(std::function<void()> first, std::function<void()> next)
{
    try {
        worker_ = std::thread([this, first = std::move(first), next = std::move(next)] { run(first, next); });
    } catch (const std::system_error&) {
        // No thread to be had: the same work is done where it is first needed.
    }
    running = this;
}

EarlyStart::~EarlyStart()
{
    finishAll();
    if (running == this)
        running = nullptr;
}

void EarlyStart::run(const std::function<void()>& first, const std::function<void()>& next)
{
    first();
    std::unique_lock<std::mutex> lock(lock_);
    firstDone_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return applicationMade_ || ending_; });
    if (!applicationMade_)
        return;
    lock.unlock();
    next();
}

void EarlyStart::applicationMade()
{
    const std::lock_guard<std::mutex> lock(lock_);
    applicationMade_ = true;
    changed_.notify_all();
}

void EarlyStart::finish()
{
    if (!worker_.joinable())
        return;
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait(lock, [this] { return firstDone_; });
}

void EarlyStart::finishAll()
{
    {
        const std::lock_guard<std::mutex> lock(lock_);
        ending_ = true;
        changed_.notify_all();
    }
    if (worker_.joinable())
        worker_.join();
}

void finishEarlyStart()
{
    if (running)
        running->finish();
}

} // namespace cs
