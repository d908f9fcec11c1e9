/*
 * Reads back the text written by the fatal-signal handler and turns its frame lines into stack
 * frames. parse checks the first line, collects the keyed lines and keeps the frame lines as raw
 * text; stackFrames later splits them with parseFrameLine. Whether a frame can be resolved to
 * source depends on the stamp: the handler's header holds the one taken at install, and
 * stackFrames compares it with the running executable's. The binary name is likewise compared with
 * the module in the frame line, so both must come from the loader.
 */
#include "support/reporting/crash_report.h"

#include "support/reporting/stack_trace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>

namespace {

// Falls back to the symbol unchanged when it is not a mangled name, as with C functions.
// __cxa_demangle allocates with malloc, hence std::free.
QString demangled(const QString &symbol)
{
    int status = 0;
    const QByteArray mangled = symbol.toUtf8();
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && name ? QString::fromUtf8(name.get()) : symbol;
}

// The executable's name as the dynamic loader reports it, and the address it was loaded at.
struct LoadedBinary {
    QString name;
    quint64 loadAddress = 0;
};

// Asks the loader which module contains this very function. The answer is computed once; if the
// lookup fails, the name stays empty and the address 0.
LoadedBinary thisBinary()
{
    static const LoadedBinary binary = [] {
        LoadedBinary result;
        Dl_info info{};
        link_map *map = nullptr;
        if (dladdr1(reinterpret_cast<void *>(&thisBinary), &info, reinterpret_cast<void **>(&map), RTLD_DL_LINKMAP) != 0) {
            result.name = QString::fromUtf8(info.dli_fname ? info.dli_fname : "");
            result.loadAddress = map ? quint64(map->l_addr) : 0;
        }
        return result;
    }();
    return binary;
}

} // namespace

std::optional<CrashReport> CrashReport::parse(const QByteArray &text, QString *problem)
{
    auto fail = [problem](const QString &why) -> std::optional<CrashReport> {
        if (problem) {
            *problem = why;
        }
        return std::nullopt;
    };
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != kFirstLine) {
        return fail(QStringLiteral("not a crash report"));
    }
    CrashReport report;
    bool inFrames = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty()) {
            continue;
        }
        // Checked before the keys, so a frame line containing a colon is not mistaken for a keyed
        // line.
        if (inFrames) {
            report.frames.append(line);
            continue;
        }
        if (line == QLatin1String("frames:")) {
            inFrames = true;
            continue;
        }
        // Splits at the first colon, so a value may contain colons itself. Lines without one and
        // unknown keys are skipped.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            continue;
        }
        const QString key = line.left(colon);
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("signal")) {
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool ok = false;
            report.signalNumber = parts.value(0).toInt(&ok);
            if (!ok || report.signalNumber <= 0) {
                return fail(QStringLiteral("no signal number"));
            }
            report.signalName = parts.value(1);
        } else if (key == QLatin1String("time")) {
            bool ok = false;
            const qint64 seconds = value.toLongLong(&ok);
            if (ok) {
                report.time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
            }
        } else if (key == QLatin1String("release")) {
            report.release = value;
        } else if (key == QLatin1String("binary")) {
            report.binary = value;
        } else if (key == QLatin1String("stamp")) {
            report.binaryStamp = value;
        }
    }
    // Zero is the field's initial value and is refused above as a signal number, so here it means
    // that no signal line was found.
    if (report.signalNumber == 0) {
        return fail(QStringLiteral("no signal"));
    }
    return report;
}

// "app(+0x1a2b) [0x5a2b]" gives module "app", an empty symbol, offset 0x1a2b and moduleRelative
// true. "lib.so(abort+0xd3) [0x70d3]" gives symbol "abort" and offset 0xd3, counted from the
// symbol, so moduleRelative stays false. An address too large for 64 bits rejects the line.
std::optional<CrashReport::FrameLine> CrashReport::parseFrameLine(const QString &line)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([^(\\[]*?)\\s*(?:\\(([^+\\-)]*)(?:([+-])0x([0-9a-fA-F]+))?\\))?\\s*\\[0x([0-9a-fA-F]+)\\]$"));
    const auto match = pattern.match(line.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    FrameLine frame;
    frame.module = match.captured(1);
    frame.symbol = match.captured(2);
    bool ok = false;
    frame.address = match.captured(5).toULongLong(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    if (match.hasCaptured(4) && match.captured(3) == QLatin1String("+")) {
        frame.symbolOffset = match.captured(4).toULongLong(&ok, 16);
        frame.moduleRelative = ok && frame.symbol.isEmpty();
    }
    return frame;
}

QList<StackFrame> CrashReport::stackFrames() const
{
    const LoadedBinary binaryNow = thisBinary();
    // Addresses of this executable can be looked up again only in the very same build.
    const bool sameBuild = !binaryStamp.isEmpty() && binaryStamp == currentBinaryStamp() && !binary.isEmpty();
    QList<StackFrame> result;
    for (const QString &line : frames) {
        const auto parsed = parseFrameLine(line);
        if (!parsed) {
            // An unreadable line is kept whole as the function text, so the result has one frame
            // for each line.
            StackFrame frame;
            frame.function = line;
            result.append(frame);
            continue;
        }
        StackFrame frame;
        if (sameBuild && parsed->moduleRelative && parsed->module == binary) {
            // The executable may be loaded elsewhere in this run, so the recorded absolute address
            // cannot be looked up. The module offset still holds: loaded at 0x5000 now, offset
            // 0x1a2b is looked up at 0x6a2b.
            frame = StackTrace::resolve(binaryNow.loadAddress + parsed->symbolOffset);
        }
        // Set after resolving, so the frame shows the module and address of the crashed process,
        // not those of this one.
        frame.module = parsed->module;
        frame.address = parsed->address;
        if (frame.function.isEmpty() && !parsed->symbol.isEmpty()) {
            frame.function = demangled(parsed->symbol);
        }
        result.append(frame);
    }
    return result;
}

// A file of 2048 bytes modified at 1741944413000 gives "2048-1741944413000". Without an
// application object the path comes from /proc/self/exe. A missing file gives an empty stamp; an
// empty stamp in a report rules out resolving.
QString CrashReport::currentBinaryStamp()
{
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                     : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QFileInfo info(path);
    if (!info.exists()) {
        return {};
    }
    return QString::number(info.size()) + QLatin1Char('-') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

QString CrashReport::currentBinaryName()
{
    return thisBinary().name;
}
