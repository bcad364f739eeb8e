// A real CUPS scheduler and a CUPS-PDF queue for the print tests. The scheduler is started when
// none runs (and only that one is stopped again); the queue writes each job as a PDF into the
// folder its configuration names (Out in /etc/cups/cups-pdf.conf, ${HOME} being the home of the
// user who printed), prefixed "job_ID-".
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace printtest {

inline QString runTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

class CupsPdfQueue {
public:
    ~CupsPdfQueue() { tearDown(); }

    // Empty on success; otherwise why the queue cannot be had here.
    QString setUp(const QString& queueName)
    {
        name_ = queueName;
        // Test runs of other checkouts on this machine share the scheduler: one that started it
        // would stop it under another's feet, so the runs take turns.
        lockFd_ = ::open("/tmp/cardscriber-print-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFd_ >= 0)
            ::flock(lockFd_, LOCK_EX);
        if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty())
            return QStringLiteral("the CUPS client tools are not installed (scripts/install-deps)");
        if (!schedulerRunning()) {
            const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                                                 {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
            if (cupsd.isEmpty())
                return QStringLiteral("no CUPS scheduler runs and cupsd is not installed");
            if (geteuid() != 0)
                return QStringLiteral("no CUPS scheduler runs and only root may start one");
            scheduler_.setProgram(cupsd);
            scheduler_.setArguments({QStringLiteral("-f")});
            scheduler_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            scheduler_.start();
            if (!scheduler_.waitForStarted(10000))
                return QStringLiteral("cupsd could not be started");
            QElapsedTimer t;
            t.start();
            while (!schedulerRunning() && t.elapsed() < 30000)
                QThread::msleep(200);
            if (!schedulerRunning())
                return QStringLiteral("cupsd was started but does not answer");
        }
        const QString ppd = cupsPdfPpd();
        if (!QFile::exists(ppd))
            return QStringLiteral("the CUPS-PDF driver is not installed (printer-driver-cups-pdf)");
        const QString problem = addQueue(name_, ppd);
        if (!problem.isEmpty())
            return problem;
        added_ = true;
        outputFolder_ = cupsPdfOutputFolder();
        return {};
    }

    // Another CUPS-PDF queue on the same scheduler, described by `ppd` (a driver description of
    // CUPS-PDF, changed as a test needs); removed with the first. Empty on success.
    QString addQueue(const QString& queueName, const QString& ppd)
    {
        int code = 0;
        // 600 dpi so the page comes back at the resolution the pixel figures are given in; every
        // output file labelled with its job number.
        const QString out = runTool(QStringLiteral("lpadmin"),
                                    {QStringLiteral("-p"), queueName, QStringLiteral("-E"), QStringLiteral("-v"),
                                     QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd, QStringLiteral("-o"),
                                     QStringLiteral("Resolution=600dpi"), QStringLiteral("-o"), QStringLiteral("Label=1")},
                                    &code);
        if (code != 0)
            return QStringLiteral("a CUPS-PDF queue could not be added: %1").arg(out.trimmed());
        if (queueName != name_)
            others_ << queueName;
        return {};
    }

    void tearDown()
    {
        for (const QString& other : others_)
            runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), other});
        others_.clear();
        if (added_) {
            runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name_});
            added_ = false;
        }
        for (const QString& f : written_)
            QFile::remove(f);
        written_.clear();
        if (scheduler_.state() != QProcess::NotRunning) {
            scheduler_.terminate();
            if (!scheduler_.waitForFinished(10000)) {
                scheduler_.kill();
                scheduler_.waitForFinished();
            }
        }
        if (lockFd_ >= 0) {
            ::close(lockFd_);
            lockFd_ = -1;
        }
    }

    QString name() const { return name_; }
    QString outputFolder() const { return outputFolder_; }

    // The job numbers the scheduler knows for the queue (the first one unless named), finished or not.
    QList<int> jobs(const QString& queueName = {}) const
    {
        const QString queue = queueName.isEmpty() ? name_ : queueName;
        QList<int> ids;
        const QString list = runTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                                                QStringLiteral("-o"), queue});
        const QRegularExpression line(QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(queue)),
                                      QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(list); it.hasNext();)
            ids << it.next().captured(1).toInt();
        return ids;
    }

    bool completed(int job, const QString& queueName = {}) const
    {
        const QString queue = queueName.isEmpty() ? name_ : queueName;
        const QString list = runTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                                QStringLiteral("-o"), queue});
        return list.contains(QRegularExpression(QStringLiteral("^%1-%2\\s").arg(QRegularExpression::escape(queue)).arg(job),
                                                QRegularExpression::MultilineOption));
    }

    // The PDF the queue wrote for the job, once the job has completed; empty after two minutes.
    QString waitForPdf(int job, const QString& queueName = {})
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 120000) {
            if (completed(job, queueName)) {
                const QStringList found = QDir(outputFolder_).entryList({QStringLiteral("job_%1-*.pdf").arg(job)}, QDir::Files);
                if (!found.isEmpty()) {
                    const QString path = QDir(outputFolder_).filePath(found.first());
                    written_ << path;
                    return path;
                }
            }
            QThread::msleep(250);
        }
        return {};
    }

    void setAccepting(bool accepting)
    {
        runTool(accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"), {name_});
    }

    // The CUPS-PDF driver description, for queues that change it.
    static QString cupsPdfPpd() { return QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"); }

private:
    static bool schedulerRunning()
    {
        int code = 0;
        const QString out = runTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &code);
        return code == 0 && out.contains(QStringLiteral("is running")) && !out.contains(QStringLiteral("not running"));
    }

    static QString cupsPdfOutputFolder()
    {
        QString out = QStringLiteral("${HOME}/PDF");
        QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
        if (conf.open(QIODevice::ReadOnly)) {
            for (const QByteArray& raw : conf.readAll().split('\n')) {
                const QString line = QString::fromUtf8(raw).trimmed();
                if (line.startsWith(QStringLiteral("Out ")) || line.startsWith(QStringLiteral("Out\t")))
                    out = line.mid(4).trimmed();
            }
        }
        const passwd* user = getpwuid(getuid());
        out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user ? user->pw_dir : qgetenv("HOME").constData()));
        out.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user ? user->pw_name : ""));
        return out;
    }

    QString name_;
    QString outputFolder_;
    QProcess scheduler_;
    bool added_ = false;
    int lockFd_ = -1;
    QStringList written_;
    QStringList others_;
};

} // namespace printtest
