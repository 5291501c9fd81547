#pragma once
// ORVA-CZ.JOURNAL in the program folder: one line per write of a result file or AUTOMAT.CFG, each
// line a JSON object whose "prev" is the SHA-256 of the line before it and whose "hash" is the
// SHA-256 of the line itself without its "hash" member. An edited byte or a removed line breaks
// the chain; whoever rewrites every line after the change is not caught by it.
//
// A line, members always in this order (strings escaped as QJsonDocument writes them):
//   {"time":"2026-03-01T08:15:02Z","user":"novak","host":"lab-pc","version":"1.0.0",
//    "program":"orva-cz run-series","file":"BETA/SERIE.BET","action":"series-save",
//    "before":"<sha-256 hex of the old bytes, empty when there was no file>",
//    "after":"<sha-256 hex of the bytes written>","changes":[...],
//    "prev":"<sha-256 hex of the previous line, 64 zeros on the first>","hash":"<sha-256 hex>"}
// "hash" is taken over the line's UTF-8 bytes as written with ,"hash":"…" cut out, i.e. over
// {…,"prev":"…"}; "prev" over the previous line's bytes without its line feed.
#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace orva {

class AppContext;

namespace journal {

inline constexpr const char *FileName = "ORVA-CZ.JOURNAL";

// SHA-256 in lower-case hex.
QString sha256Hex(const QByteArray &bytes);

struct Entry {
    QString file;                 // absolute path of the file written
    QString action;               // "window-save", "series-save", "evaluate-out", "config-write", ...
    std::optional<QByteArray> before;   // the file's bytes before the write; empty when there was none
    std::optional<QByteArray> after;    // the bytes written; empty when the file is not there after all
    QJsonArray changes;           // what changed, as the kind of file describes it
};

// The line as it is appended (without its line feed), for a chain whose last line hashes to prev.
QByteArray composeLine(const Entry &e, const QString &home, const QDateTime &utc, const QString &prev);

struct AppendOutcome {
    bool ok = false;
    QString error;                // why the line is not on disk
};

// Appends the entry's line to the journal of the program folder 'home' and forces it to disk.
// A torn end (an append a power cut stopped half-way: its write was never reported done) is cut
// off first. Appends of several processes on one folder are serialised by a lock on the file.
AppendOutcome append(const QString &home, const Entry &e, const QDateTime &utc);

// A write of a file the journal follows: the bytes go through a complete copy on disk, the
// journal line is appended and forced to disk, then the copy replaces the file. A kill at any
// point leaves the file either as the last line's "before" (the copy then lies beside it) or as
// its "after". When the rename fails after the line went in, a line with the action + "-failed"
// and the old bytes as "after" follows, so that the file still matches its last line. An empty
// home writes without a journal. The write never depends on the journal: journalError says why a
// line is missing.
struct WriteOutcome {
    bool written = false;
    QString error;                // why the file was not written
    QString journalError;         // why the journal has no line for a write that was done
};
WriteOutcome writeFile(const QString &home, const QString &path, const std::optional<QByteArray> &before,
                       const QByteArray &bytes, const QString &action, const QJsonArray &changes, const QDateTime &utc);

// The whole chain checked line by line.
struct Verification {
    bool readable = true;         // false: the journal could not be read (error says why)
    QString error;
    int lines = 0;                // whole lines
    int brokenLine = 0;           // 1-based first line whose own hash or link fails; 0 when none
    bool tornEnd = false;         // bytes after the last line feed: an unfinished append
    bool ok() const { return readable && brokenLine == 0; }
};
Verification verify(const QString &home);

// The members of one line as read back.
struct Line {
    int number = 0;               // 1-based
    QString time, user, host, version, program, file, action, before, after;
    QJsonArray changes;
};
// Every parsable whole line of the journal whose "file" is 'file' (as composeLine names it).
std::vector<Line> linesFor(const QString &home, const QString &file);
// How the journal names a file of the folder: relative with "/" inside the folder, else absolute.
QString journalName(const QString &home, const QString &path);

// Whether the file on disk is the one the journal last describes.
enum class FileMatch {
    NoLines,         // the journal names the file nowhere
    Matches,         // the file's bytes hash to the last line's "after" (no file: "after" is empty)
    Interrupted,     // they hash to its "before" (no file: "before" is empty): that write never
                     // replaced the file, and its complete copy lies beside it under a temporary name
    ChangedOutside,  // neither: changed by something other than the program
};
struct FileState {
    QString name;                 // as the journal names the file
    std::vector<Line> lines;
    FileMatch match = FileMatch::NoLines;
    QList<int> gaps;              // journal lines whose "before" is neither the "after" nor the
                                  // "before" of the file's line before: it changed in between
};
FileState fileState(const QString &home, const QString &path);

// Says that a write was done but its journal line was not: a notice and the status bar while a
// series runs (nobody may have to press a button then), else a warning box.
void reportFailure(AppContext &ctx, const QString &file, const QString &why, bool unattended);

} // namespace journal
} // namespace orva
