#pragma once
// Where the program keeps its files when no --home is given.
#include <QString>

namespace orva {

enum class HomeKind {
    Given,              // --home DIR
    ExecutableFolder,   // the executable's own folder (a build or a copied folder)
    UserFolder,         // the per-user data folder
};

struct HomeChoice {
    QString path;
    HomeKind kind = HomeKind::Given;
    bool created = false;   // the per-user folder was made now, with the demonstration configuration
    QString problem;        // why the demonstration configuration could not be written there
};

// True for an installed program: the executable in a "bin" folder beside "share/orva-cz" (the
// simulator's scenarios, the licence on Windows). Such a folder belongs to the system, even when
// this user (root, an administrator) could write into it.
bool isInstalledLayout(const QString &exeDir);

// The program folder: --home; else the executable's folder when the program is not installed and
// the folder is writable; else the per-user data folder userDir. That folder, when it does not
// exist yet, is made with the demonstration configuration (as "init-home" makes it), so an
// installed program starts in the demonstration mode the first time; one that exists is left as
// it is.
HomeChoice chooseHome(const QString &homeOption, const QString &exeDir, const QString &userDir);

// Said once, on the use that made the per-user folder; empty otherwise. One line for stderr, and
// the Czech text for the status bar of the desktop program.
QString homeNotice(const HomeChoice &choice);
QString homeStatusText(const HomeChoice &choice);

} // namespace orva
