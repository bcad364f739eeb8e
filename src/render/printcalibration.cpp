/*
 * Carries print calibrations between the settings file and PrintCalibrations, and looks them up by
 * queue. Reading takes the shared offset first, because each queue's section falls back to it, and
 * holds every value to its range. Lookup and storing both go through the same case-blind
 * comparison, so a queue has one entry however its name is spelled. Writing sets keys in the
 * IniFile it is given and leaves saving to the caller.
 */
#include "printcalibration.h"

#include "model/cp932.h"
#include "settings/inifile.h"
#include "settings/windowsettings.h"

namespace cs {
namespace {

const QString Settei = QStringLiteral("Settei");
const QString SectionPrefix = QStringLiteral("Settei:");
const QString Sayu = QStringLiteral("Sayu");
const QString Jyoge = QStringLiteral("Jyoge");
const QString ScaleX = QStringLiteral("ScaleX");
const QString ScaleY = QStringLiteral("ScaleY");

bool sameQueue(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value beyond its range is no calibration anyone made: read like a value that is no number.
std::int32_t readBounded(const IniFile& ini, const QString& section, const QString& key, std::int32_t fallback,
                         bool (*inRange)(long long))
{
    // The fallback itself is returned unchecked, so callers must pass one within range. A ScaleX
    // of 1000 lies below 9000 and reads as 10000.
    const int value = ini.readInteger(section, key, fallback);
    return inRange(value) ? value : fallback;
}

bool offsetInRange(long long value)
{
    return isPrintOffsetInRange(value);
}

bool scaleInRange(long long value)
{
    return isPrintScaleInRange(value);
}

} // namespace

PrintCalibration PrintCalibrations::forQueue(const QString& queue) const
{
    if (const Own* own = find(queue))
        return own->calibration;
    // The shared offset carries no scale, so both scales come out as 10000.
    return PrintCalibration(shared_);
}

bool PrintCalibrations::hasOwn(const QString& queue) const
{
    return find(queue) != nullptr;
}

void PrintCalibrations::setOwn(const QString& queue, const PrintCalibration& calibration)
{
    if (queue.isEmpty())
        return;
    // A known queue keeps the spelling it was first stored with; only its calibration is replaced.
    for (Own& own : own_) {
        if (sameQueue(own.queue, queue)) {
            own.calibration = calibration;
            return;
        }
    }
    own_.push_back(Own{queue, calibration});
}

// The pointer leads into own_ and holds only until setOwn adds an entry, which may move the
// vector's storage.
const PrintCalibrations::Own* PrintCalibrations::find(const QString& queue) const
{
    if (queue.isEmpty())
        return nullptr;
    for (const Own& own : own_)
        if (sameQueue(own.queue, queue))
            return &own;
    return nullptr;
}

QString calibrationSection(const QString& queue)
{
    return SectionPrefix + queue;
}

bool canKeepCalibrationFor(const QString& queue)
{
    // Reading trims the name after the prefix, so a name with outer spaces would come back as a
    // different queue.
    if (queue.trimmed().isEmpty() || queue.trimmed() != queue)
        return false;
    for (QChar c : queue)
        if (c == u']' || c == u'\r' || c == u'\n')
            return false;
    return cp932::encode(calibrationSection(queue)).has_value();
}

PrintCalibrations readPrintCalibrations(const IniFile& ini)
{
    PrintCalibrations calibrations(PrintOffset{readBounded(ini, Settei, Sayu, 0, offsetInRange),
                                               readBounded(ini, Settei, Jyoge, 0, offsetInRange)});
    const PrintOffset shared = calibrations.shared();
    for (const QString& section : ini.sections()) {
        if (!section.startsWith(SectionPrefix, Qt::CaseInsensitive))
            continue;
        // The prefix is cut by length, whatever its letter case: "settei: Office" gives "Office".
        const QString queue = section.mid(SectionPrefix.size()).trimmed();
        // The file's first section of a name is the one its keys are read from.
        if (queue.isEmpty() || calibrations.hasOwn(queue))
            continue;
        // Each value falls back on its own: with a shared Sayu of 15, a section holding only
        // Jyoge=-20 gives 15 and -20.
        const PrintOffset offset{readBounded(ini, section, Sayu, shared.sayu.tenths(), offsetInRange),
                                 readBounded(ini, section, Jyoge, shared.jyoge.tenths(), offsetInRange)};
        calibrations.setOwn(queue, PrintCalibration(offset, readBounded(ini, section, ScaleX, NoPrintScale, scaleInRange),
                                                    readBounded(ini, section, ScaleY, NoPrintScale, scaleInRange)));
    }
    return calibrations;
}

PrintCalibrations readPrintCalibrations(const QString& workDir)
{
    return readPrintCalibrations(IniFile::load(settingsFilePath(workDir, SettingsWindow::Settei)));
}

void writeSharedPrintOffset(IniFile& ini, const PrintOffset& offset)
{
    ini.setInteger(Settei, Sayu, offset.sayu.tenths());
    ini.setInteger(Settei, Jyoge, offset.jyoge.tenths());
}

void writePrintCalibration(IniFile& ini, const QString& queue, const PrintCalibration& calibration)
{
    if (!canKeepCalibrationFor(queue))
        return;
    // All four values are written, even those equal to the shared offset, so a later change of
    // that offset no longer reaches this queue.
    const QString section = calibrationSection(queue);
    ini.setInteger(section, Sayu, calibration.offset.sayu.tenths());
    ini.setInteger(section, Jyoge, calibration.offset.jyoge.tenths());
    ini.setInteger(section, ScaleX, calibration.scaleX);
    ini.setInteger(section, ScaleY, calibration.scaleY);
}

void writePrintCalibrations(IniFile& ini, const PrintCalibrations& calibrations)
{
    // Nothing is removed here: a section whose queue is not in own() stays in the IniFile as it
    // was.
    writeSharedPrintOffset(ini, calibrations.shared());
    for (const PrintCalibrations::Own& own : calibrations.own())
        writePrintCalibration(ini, own.queue, own.calibration);
}

} // namespace cs
