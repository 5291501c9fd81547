/*
 * Keeps an append-only journal of file changes in the home folder, one compact JSON object per
 * line. Each line records who changed which file and how, the SHA-256 of the file's bytes before
 * and after, a "prev" member with the SHA-256 of the previous line, and a closing "hash" member
 * over the line itself. writeFile calls append after the temporary copy is complete and before the
 * rename, and adds a "-failed" line when the rename then fails. verify walks the chain of lines;
 * linesFor and fileState read back one file's lines and compare the file on disk with its last
 * entry.
 */
#include "Journal.h"
#include "AppContext.h"
#include "Files.h"
#include "JsonText.h"
#include "Version.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace orva::journal {

namespace {

// composeLine puts prev last and hash after it, so checkedPrev finds both at fixed offsets from
// the end without parsing the JSON.
const QByteArray kHashMember = QByteArrayLiteral(",\"hash\":\"");
const QByteArray kPrevMember = QByteArrayLiteral(",\"prev\":\"");
// A SHA-256 value in hex: 32 bytes, two digits each.
constexpr int kHexLength = 64;
const QString kZeroHash = QString(kHexLength, u'0');

QString journalPath(const QString &home)
{
    return QDir(home).filePath(QString::fromLatin1(FileName));
}

QString osUser()
{
#ifdef Q_OS_UNIX
    // The effective user's account name comes first; the environment is read only when there is
    // none or getpwuid is unavailable.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
#endif
    for (const char *name : {"USERNAME", "USER", "LOGNAME"})
        if (const QString v = qEnvironmentVariable(name); !v.isEmpty())
            return v;
    return {};
}

// The program and, for a headless command, its name ("orva-cz run-series").
QString programName()
{
    QString name = QStringLiteral("orva-cz");
    if (QCoreApplication::instance()) {
        const QStringList args = QCoreApplication::arguments();
        // Only a first argument that is not an option names a command: "orva-cz --help" stays
        // "orva-cz", while "orva-cz run-series X" becomes "orva-cz run-series".
        if (args.size() > 1 && !args[1].startsWith(u'-'))
            name += u' ' + args[1];
    }
    return name;
}

bool isLowerHex(const QByteArray &s)
{
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The line's own hash checked; its "prev" value returned (empty when the line is malformed or its
// hash fails).
QByteArray checkedPrev(const QByteArray &line)
{
    // The hash member, its value, the closing quote and the brace: 9 + 64 + 2 = 75 bytes.
    const qsizetype tail = kHashMember.size() + kHexLength + 2;   // ,"hash":"<hex>"}
    // A line must be long enough for both trailing members and end in "}; anything else is
    // malformed.
    if (line.size() < tail + kPrevMember.size() + kHexLength + 2 || !line.endsWith("\"}"))
        return {};
    const qsizetype at = line.size() - tail;
    if (line.mid(at, kHashMember.size()) != kHashMember)
        return {};
    const QByteArray hash = line.mid(at + kHashMember.size(), kHexLength);
    // The line with the hash member cut off and its brace put back: the same bytes composeLine
    // hashed.
    const QByteArray content = line.left(at) + '}';
    if (!isLowerHex(hash) || QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() != hash)
        return {};
    // content ends with ,"prev":"<hex>"}
    const qsizetype prevAt = content.size() - 2 - kHexLength - kPrevMember.size();
    if (content.mid(prevAt, kPrevMember.size()) != kPrevMember)
        return {};
    const QByteArray prev = content.mid(prevAt + kPrevMember.size(), kHexLength);
    // Checking the quote before the brace ensures the prev value is exactly 64 digits long.
    return isLowerHex(prev) && content.at(content.size() - 2) == '"' ? prev : QByteArray();
}

// The position of the last line feed before 'end', or -1; read backwards in pieces.
qint64 lastLineFeedBefore(QFile &f, qint64 end)
{
    // The file is read from the end in 64 KiB pieces, so finding the last line never reads a long
    // journal whole.
    constexpr qint64 piece = 64 * 1024;
    while (end > 0) {
        const qint64 from = std::max<qint64>(0, end - piece);
        if (!f.seek(from))
            return -2;
        const QByteArray chunk = f.read(end - from);
        if (chunk.size() != end - from)
            return -2;
        const qsizetype i = chunk.lastIndexOf('\n');
        if (i >= 0)
            return from + i;
        end = from;
    }
    return -1;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

class FileLock {
public:
    explicit FileLock(QFile &f) : f_(f)
    {
#ifdef Q_OS_UNIX
        int rc;
        // The wait is retried when a signal interrupts it, so a signal does not turn into a lock
        // failure.
        do {
            rc = ::flock(f_.handle(), LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        locked_ = rc == 0;
#else
        locked_ = true;
#endif
    }
    ~FileLock()
    {
#ifdef Q_OS_UNIX
        // Only a lock that was actually taken is released.
        if (locked_)
            ::flock(f_.handle(), LOCK_UN);
#endif
    }
    bool locked() const { return locked_; }

private:
    QFile &f_;
    bool locked_ = false;
};

} // namespace

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString journalName(const QString &home, const QString &path)
{
    const QFileInfo file(path);
    // The folder is resolved through links, but the file name is kept as given, so a file that
    // does not exist yet still gets a name. When the folder cannot be resolved either, its
    // absolute path is used.
    QString dir = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (dir.isEmpty())
        dir = file.absolutePath();
    const QString absolute = QDir(dir).filePath(file.fileName());
    QString base = QFileInfo(home).canonicalFilePath();
    if (base.isEmpty())
        base = QFileInfo(home).absoluteFilePath();
    const QString relative = QDir(base).relativeFilePath(absolute);
    // Inside home the name is relative (home /h, file /h/d/a.txt gives "d/a.txt"); outside it is
    // absolute and cleaned (/x/a.txt stays "/x/a.txt").
    if (relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") || QDir::isAbsolutePath(relative))
        return QDir::cleanPath(absolute);
    return relative;
}

QByteArray composeLine(const Entry &e, const QString &home, const QDateTime &utc, const QString &prev)
{
    QByteArray line = "{";
    auto member = [&line](const char *name, const QByteArray &value) {
        // Every member but the first is preceded by a comma.
        if (line.size() > 1)
            line += ',';
        line += '"';
        line += name;
        line += "\":";
        line += value;
    };
    member("time", jsonString(utc.toUTC().toString(Qt::ISODate)));
    member("user", jsonString(osUser()));
    member("host", jsonString(QSysInfo::machineHostName()));
    member("version", jsonString(programVersion()));
    member("program", jsonString(programName()));
    member("file", jsonString(journalName(home, e.file)));
    member("action", jsonString(e.action));
    // A missing before (a new file) or after is stored as an empty string, not a hash.
    member("before", jsonString(e.before ? sha256Hex(*e.before) : QString()));
    member("after", jsonString(e.after ? sha256Hex(*e.after) : QString()));
    // changes is embedded as compact JSON, not as a string, which keeps the entry on one line.
    member("changes", QJsonDocument(e.changes).toJson(QJsonDocument::Compact));
    member("prev", jsonString(prev));
    line += '}';
    // The hash covers the line up to prev with a closing brace; the brace is then swapped for the
    // hash member, which is the layout checkedPrev undoes.
    const QByteArray hash = QCryptographicHash::hash(line, QCryptographicHash::Sha256).toHex();
    line.chop(1);
    line += kHashMember + hash + "\"}";
    return line;
}

AppendOutcome append(const QString &home, const Entry &e, const QDateTime &utc)
{
    AppendOutcome out;
    const QString path = journalPath(home);
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
        out.error = QStringLiteral("%1 není soubor.").arg(QDir::toNativeSeparators(path));
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) {
        out.error = f.errorString();
        return out;
    }
    // The lock is held while the last line is read and the new one written, so two processes
    // cannot both chain to the same previous line.
    const FileLock lock(f);
    if (!lock.locked()) {
        out.error = systemError();
        return out;
    }
    qint64 size = f.size();
    QString prev = kZeroHash;
    if (size > 0) {
        if (!f.seek(size - 1)) {
            out.error = f.errorString();
            return out;
        }
        if (f.read(1) != "\n") {
            // An append that never finished: nothing reported it done, so nothing relies on it.
            const qint64 lf = lastLineFeedBefore(f, size);
            // lf below -1 is the read error. With no line feed at all (-1) the file is emptied;
            // otherwise everything through the last complete line's line feed stays.
            if (lf < -1 || !f.resize(lf + 1)) {
                out.error = f.errorString();
                return out;
            }
            size = lf + 1;
        }
    }
    if (size > 0) {
        // The search starts before size - 1 so the last line's own line feed is skipped: for
        // "A\nB\n" (size 4), lf is 1 and last is "B".
        const qint64 lf = lastLineFeedBefore(f, size - 1);
        if (lf < -1 || !f.seek(lf + 1)) {
            out.error = f.errorString();
            return out;
        }
        const QByteArray last = f.read(size - 1 - (lf + 1));
        // prev hashes the last line without its line feed, the same bytes verify hashes after
        // chopping it.
        prev = sha256Hex(last);
    }
    const QByteArray line = composeLine(e, home, utc, prev) + '\n';
    bool ok = f.seek(size) && f.write(line) == line.size() && f.flush();
    QString why = f.errorString();
#ifdef Q_OS_UNIX
    if (ok && ::fsync(f.handle()) != 0) {
        ok = false;
        why = systemError();
    }
#endif
    if (!ok) {
        f.resize(size);   // no half line left for the next append to find
        out.error = why;
        return out;
    }
    out.ok = true;
    return out;
}

WriteOutcome writeFile(const QString &home, const QString &path, const std::optional<QByteArray> &before,
                       const QByteArray &bytes, const QString &action, const QJsonArray &changes, const QDateTime &utc)
{
    WriteOutcome out;
    // Without a home folder there is no journal; the file is only written atomically.
    if (home.isEmpty()) {
        out.written = writeFileAtomically(path, bytes, &out.error);
        return out;
    }
    const Entry entry{path, action, before, bytes, changes};
    bool appended = false;
    // The entry goes in after the copy is on disk and before the rename. A failed append does not
    // stop the write; its error comes back in journalError.
    out.written = writeFileAtomically(path, bytes, &out.error, [&] {
        const AppendOutcome a = append(home, entry, utc);
        appended = a.ok;
        out.journalError = a.error;
    });
    // If the rename then fails, a second line with action + "-failed" and before as both hashes
    // records that the file kept its old bytes. Its error replaces the first only when it fails.
    if (!out.written && appended) {
        const Entry failed{path, action + QStringLiteral("-failed"), before, before, {}};
        const AppendOutcome a = append(home, failed, utc);
        if (!a.ok)
            out.journalError = a.error;
    }
    return out;
}

Verification verify(const QString &home)
{
    Verification v;
    const QString path = journalPath(home);
    // A journal that does not exist yet verifies as valid and empty.
    if (!QFileInfo::exists(path))
        return v;
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        v.readable = false;
        v.error = QFileInfo(path).isFile() ? f.errorString()
                                            : QStringLiteral("%1 není soubor.").arg(QDir::toNativeSeparators(path));
        return v;
    }
    QByteArray expectedPrev = kZeroHash.toLatin1();
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        if (f.error() != QFileDevice::NoError) {
            v.readable = false;
            v.error = f.errorString();
            return v;
        }
        // A last line without its line feed is a torn append: it is reported separately and not
        // counted.
        if (!line.endsWith('\n')) {
            v.tornEnd = true;
            break;
        }
        line.chop(1);
        ++v.lines;
        // After the first broken line the rest are only counted, so brokenLine keeps the first bad
        // number.
        if (v.brokenLine)
            continue;
        // checkedPrev returns empty for a malformed line or a wrong own hash, and empty never
        // equals the expected value.
        if (checkedPrev(line) != expectedPrev || expectedPrev.isEmpty())
            v.brokenLine = v.lines;
        // The next line must carry the hash of this line's bytes without the line feed.
        expectedPrev = QCryptographicHash::hash(line, QCryptographicHash::Sha256).toHex();
    }
    return v;
}

std::vector<Line> linesFor(const QString &home, const QString &file)
{
    std::vector<Line> out;
    QFile f(journalPath(home));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return out;
    int number = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        // A torn last line is left out, as verify does, but complete lines keep their journal
        // numbers.
        if (!line.endsWith('\n'))
            break;
        ++number;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // The match is against the journal's form of the name, so callers pass journalName's
        // result, as fileState does.
        if (o.value(QLatin1String("file")).toString() != file)
            continue;
        Line l;
        l.number = number;
        auto text = [&o](const char *name) { return o.value(QLatin1String(name)).toString(); };
        l.time = text("time");
        l.user = text("user");
        l.host = text("host");
        l.version = text("version");
        l.program = text("program");
        l.file = text("file");
        l.action = text("action");
        l.before = text("before");
        l.after = text("after");
        l.changes = o.value(QLatin1String("changes")).toArray();
        out.push_back(std::move(l));
    }
    return out;
}

FileState fileState(const QString &home, const QString &path)
{
    FileState st;
    st.name = journalName(home, path);
    st.lines = linesFor(home, st.name);
    // number is the line's place in the whole journal, so gaps holds journal line numbers, not
    // indices into lines.
    for (size_t i = 1; i < st.lines.size(); ++i) {
        // A write that never replaced the file leaves it as its "before": no gap.
        const Line &l = st.lines[i], &previous = st.lines[i - 1];
        if (l.before != previous.after && l.before != previous.before)
            st.gaps << l.number;
    }
    if (st.lines.empty())
        return st;
    QString now;   // empty: no file
    QFile f(path);
    if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The file is hashed as a stream, not read whole into memory.
        hash.addData(&f);
        now = QString::fromLatin1(hash.result().toHex());
    }
    const Line &last = st.lines.back();
    // A missing or unreadable file hashes to an empty string, so it matches an entry whose after
    // or before is empty: a missing file whose last entry created it shows as Interrupted.
    st.match = now == last.after ? FileMatch::Matches : now == last.before ? FileMatch::Interrupted : FileMatch::ChangedOutside;
    return st;
}

void reportFailure(AppContext &ctx, const QString &file, const QString &why, bool unattended)
{
    const QString text = QStringLiteral("Soubor %1 je uložen, ale záznam o jeho změně se nepodařilo zapsat do deníku %2: %3")
                             .arg(QDir::toNativeSeparators(file), QString::fromLatin1(FileName), why);
    // An unattended run puts the warning in the status line and a timed notice rather than a box
    // that waits for a click.
    if (unattended) {
        ctx.status->setStatusText(text);
        ctx.dialogs->timedNotice(text, 5);
        return;
    }
    ctx.dialogs->message(text, QStringLiteral("Deník změn"), MsgIcon::Warning);
}

} // namespace orva::journal
