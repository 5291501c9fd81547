#pragma once
// Real write failures for the tests of the savers, without mounting anything:
// - DiskFull: the process may not grow a file (RLIMIT_FSIZE 0, SIGXFSZ ignored), so every write
//   fails with "File too large" the way a full disk fails it with "No space left on device";
// - ReadOnlyFolder: the folder is made read-only. Permissions do not bind root, so a test run as
//   root acts as "nobody" for the scope (seteuid; the folder's files must be readable by others).
// The scope ends both; checks on the files belong after it.
#include <QFile>
#include <QString>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orva::test {

enum class FileFault { DiskFull, ReadOnlyFolder };

inline const char *faultName(FileFault f) { return f == FileFault::DiskFull ? "full disk" : "read-only folder"; }

class FileFaultScope {
public:
    FileFaultScope(FileFault fault, const QString &folder) : fault_(fault), folder_(QFile::encodeName(folder))
    {
        if (fault == FileFault::DiskFull) {
            previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &previous_);
            rlimit none = previous_;
            none.rlim_cur = 0;
            active_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
            why_ = "the file size limit cannot be set";
            return;
        }
        ::chmod(folder_.constData(), 0555);
        if (::geteuid() == 0) {
            dropped_ = ::seteuid(65534) == 0;
            why_ = "running as root and cannot act as nobody";
        }
        // The effective user decides, as it does for the writes (access() would ask the real one).
        active_ = ::faccessat(AT_FDCWD, folder_.constData(), W_OK, AT_EACCESS) != 0;
        if (!active_ && why_.empty())
            why_ = "the folder stays writable";
    }
    ~FileFaultScope()
    {
        if (fault_ == FileFault::DiskFull) {
            setrlimit(RLIMIT_FSIZE, &previous_);
            std::signal(SIGXFSZ, previousSignal_);
            return;
        }
        if (dropped_)
            (void)::seteuid(0);
        ::chmod(folder_.constData(), 0755);
    }
    FileFaultScope(const FileFaultScope &) = delete;
    FileFaultScope &operator=(const FileFaultScope &) = delete;

    bool active() const { return active_; }
    const char *why() const { return why_.c_str(); }

private:
    FileFault fault_;
    QByteArray folder_;
    bool active_ = false;
    bool dropped_ = false;
    std::string why_;
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

} // namespace orva::test
