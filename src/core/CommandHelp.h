#pragma once
// The help of a command-line program, written once: "--help" prints it as text and the build makes
// the manual page from it, so the two cannot say different things.
//
// Texts are UTF-8. A description is paragraphs separated by a blank line; a paragraph whose lines
// all start with "- " is a list, one whose lines all start with two blanks is shown as it stands
// (examples). In terms and synopses "--name" is an option and an upper-case word (DIR, N, FILE) a
// value to fill in.
#include <QString>
#include <vector>

namespace orva::help {

// An option, an argument or an exit status, and what it does.
struct Item {
    const char *term = "";
    const char *text = "";
};

struct Command {
    const char *synopsis = "";      // the arguments after the command's name; forms on separate lines
    const char *summary = "";       // one line, for the list of commands
    const char *description = "";
    std::vector<Item> options;
    std::vector<Item> exits;        // "0", "2": what each exit status means
    bool empty() const { return !*synopsis && !*summary && !*description; }
};

struct NamedCommand {
    QString name;
    const Command *help = nullptr;
};

// Further sections of the manual page (FILES, ENVIRONMENT, a file format).
struct Section {
    const char *title = "";
    const char *text = "";
    std::vector<Item> items;
};

struct Page {
    QString program;                // "orva-cz"
    QString version;
    const char *summary = "";       // the line of NAME
    const char *synopsis = "";      // whole lines after the program's name
    const char *description = "";
    std::vector<Item> options;
    std::vector<NamedCommand> commands;
    std::vector<Item> exits;
    std::vector<Section> sections;
    const char *seeAlso = "";       // "orva-sim(1)"
};

// "--help" of the program: synopsis, description, options, the commands with their summaries,
// the exit statuses and the further sections.
QString pageText(const Page &page);
// "help COMMAND": its usage, description, options and exit statuses.
QString commandText(const QString &program, const QString &name, const Command &command);
// "usage: PROGRAM NAME ..." with every form of the synopsis.
QString usageText(const QString &program, const QString &name, const Command &command);
// The manual page (man(7) macros), section 1.
QString manPage(const Page &page);

} // namespace orva::help
