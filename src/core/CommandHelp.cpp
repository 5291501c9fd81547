/*
 * Turns the help records into two outputs: plain text wrapped at 79 columns for usage and help
 * screens, and a roff man page. Both split a help string into paragraphs at blank lines. A
 * paragraph is verbatim when every line starts with two blanks, a list when every line starts with
 * "- ", and otherwise text whose lines are joined into one. The text side fills words with wrap
 * and labelled. The roff side escapes with esc, guards line starts with line, and marks options
 * bold and placeholders italic with formatTerm.
 */
#include "CommandHelp.h"
#include <QStringList>
#include <algorithm>

namespace orva::help {
namespace {

// Counted in QChars, since wrap measures words with size().
constexpr int kWidth = 79;

QString u(const char *text) { return QString::fromUtf8(text); }

enum class Kind { Text, List, Verbatim };

struct Paragraph {
    Kind kind = Kind::Text;
    QStringList lines;   // List: the items without "- "; Verbatim: the lines without the two blanks
};

std::vector<Paragraph> paragraphs(const char *text)
{
    std::vector<Paragraph> out;
    for (const QString &block : u(text).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        const QStringList lines = block.split(u'\n', Qt::SkipEmptyParts);
        auto all = [&](const char *prefix) {
            return std::all_of(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(QLatin1String(prefix)); });
        };
        Paragraph p;
        // Verbatim is tested before list, so an indented "- " line is verbatim; and one line
        // without "- " makes the whole block text, so "- a" followed by "b" becomes the single
        // line "- a b".
        if (all("  ")) {
            p.kind = Kind::Verbatim;
            for (const QString &l : lines)
                p.lines << l.mid(2);
        } else if (all("- ")) {
            p.kind = Kind::List;
            for (const QString &l : lines)
                p.lines << l.mid(2);
        } else {
            p.lines << lines.join(u' ');
        }
        out.push_back(p);
    }
    return out;
}

// Words filled into lines of at most kWidth characters; the first line starts at 'first', the
// others at 'rest' blanks.
QString wrap(const QString &text, int first, int rest)
{
    QString out = QString(first, u' ');
    int column = first;
    bool lineEmpty = true;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A break happens only when the line already holds a word, so a word longer than the room
        // left on an empty line is placed there anyway and that line exceeds kWidth. Example: at
        // column 75 the word "hello" needs 75+1+5=81 > 79, so it starts a new line at 'rest'.
        if (!lineEmpty && column + 1 + word.size() > kWidth) {
            out += u'\n' + QString(rest, u' ');
            column = rest;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += u' ';
            ++column;
        }
        out += word;
        column += int(word.size());
        lineEmpty = false;
    }
    return out + u'\n';
}

// The text wrapped at 'indent' with the label in front of its first line (on a line of its own when
// it does not fit there).
QString labelled(const QString &label, const QString &text, int indent)
{
    QString body = wrap(text, indent, indent);
    // The label, after two blanks, shares the first line when it and one blank fit before
    // 'indent', replacing the body's leading blanks. Example with indent 6: "0" needs 4 and gives
    // "  0   " then the text; "--verbose" needs 12 and goes on a line of its own.
    if (2 + label.size() + 1 > indent)
        return QStringLiteral("  ") + label + u'\n' + body;
    return body.replace(0, indent, (QStringLiteral("  ") + label).leftJustified(indent));
}

QString describeText(const char *text, int indent)
{
    QString out;
    for (const Paragraph &p : paragraphs(text)) {
        if (!out.isEmpty())
            out += u'\n';
        // List items hang at indent+2 so wrapped lines line up after "- "; verbatim lines are
        // indented by indent+2 and never wrapped.
        if (p.kind == Kind::Text)
            out += wrap(p.lines.first(), indent, indent);
        else if (p.kind == Kind::List)
            for (const QString &item : p.lines)
                out += wrap(QStringLiteral("- ") + item, indent, indent + 2);
        else
            for (const QString &line : p.lines)
                out += QString(indent + 2, u' ') + line + u'\n';
    }
    return out;
}

QString itemsText(const QString &heading, const std::vector<Item> &items)
{
    if (items.empty())
        return {};
    QString out = u'\n' + heading + QStringLiteral(":\n");
    for (const Item &i : items) {
        const QString term = u(i.term);
        if (term.size() <= 3)   // an exit status: on the line of its text
            out += labelled(term, u(i.text), 6);
        else
            out += QStringLiteral("  ") + term + u'\n' + describeText(i.text, 6);
    }
    return out;
}

QString titleCase(const char *title)
{
    // Example: "SEE ALSO" gives "See also"; an empty title stays empty.
    const QString t = u(title).toLower();
    return t.left(1).toUpper() + t.mid(1);
}

QString commandUsage(const QString &program, const QString &name, const Command &c, const QString &lead)
{
    QString out;
    const QString pad(lead.size(), u' ');
    const QStringList forms = u(c.synopsis).split(u'\n', Qt::SkipEmptyParts);
    // The loop runs at least once, so a command with no synopsis still gets a line with program
    // and name; later forms take a blank pad as wide as 'lead' so they line up under the first.
    for (qsizetype i = 0; i < qMax<qsizetype>(forms.size(), 1); ++i)
        out += (i == 0 ? lead : pad) + program + u' ' + name + (i < forms.size() ? u' ' + forms[i] : QString()) + u'\n';
    return out;
}

// --- roff ---

// Backslashes and the hyphens of options and minus signs escaped; a line never starts with a
// control character.
QString esc(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += QStringLiteral("\\e");
        } else if (c == u'-') {
            const QChar before = i > 0 ? text[i - 1] : QChar(u' ');
            // A hyphen becomes \- only at a word start: at the start of the text, after one of
            // these characters, or after a hyphen that was itself escaped. So "--all" gives
            // "\-\-all" while "read-only" keeps a plain hyphen.
            const bool startsWord = QStringLiteral(" [(|\"'=,/").contains(before) || (before == u'-' && out.endsWith(QLatin1String("\\-")));
            out += startsWord ? QStringLiteral("\\-") : QStringLiteral("-");
        } else {
            out += c;
        }
    }
    return out;
}

QString line(const QString &text)
{
    // Roff would read a line starting with '.' or an apostrophe as a request; the zero-width \& in
    // front keeps it as text.
    if (text.startsWith(u'.') || text.startsWith(u'\''))
        return QStringLiteral("\\&") + text + u'\n';
    return text + u'\n';
}

bool isUpperWordChar(QChar c) { return c.isUpper() || c.isDigit() || c == u'_'; }

// Options in bold, values to fill in in italics.
QString formatTerm(const QString &term)
{
    // The term is read in runs. An option (a '-' at a word start followed by '-' or a letter) runs
    // over letters, digits and hyphens and goes bold. A run of capitals, digits and '_' goes
    // italic. Anything else is copied escaped up to the next '-' or capital. Example: "--count N"
    // gives \fB\-\-count\fR, a blank, then \fIN\fR.
    QString out;
    qsizetype i = 0;
    while (i < term.size()) {
        const QChar before = i > 0 ? term[i - 1] : QChar(u' ');
        const bool wordStart = !before.isLetterOrNumber() && before != u'-';
        if (wordStart && term[i] == u'-' && i + 1 < term.size() && (term[i + 1] == u'-' || term[i + 1].isLetter())) {
            qsizetype j = i;
            while (j < term.size() && (term[j].isLetterOrNumber() || term[j] == u'-'))
                ++j;
            out += QStringLiteral("\\fB") + esc(term.mid(i, j - i)) + QStringLiteral("\\fR");
            i = j;
            continue;
        }
        if (wordStart && term[i].isUpper()) {
            qsizetype j = i;
            while (j < term.size() && isUpperWordChar(term[j]))
                ++j;
            // A capital run followed by a lowercase letter is an ordinary word such as "Name", so
            // it falls through to plain text.
            if (j == term.size() || !term[j].isLower()) {
                out += QStringLiteral("\\fI") + esc(term.mid(i, j - i)) + QStringLiteral("\\fR");
                i = j;
                continue;
            }
        }
        qsizetype j = i + 1;
        while (j < term.size() && term[j] != u'-' && !term[j].isUpper())
            ++j;
        out += esc(term.mid(i, j - i));
        i = j;
    }
    return out;
}

QString describeRoff(const char *text)
{
    QString out;
    bool first = true;
    for (const Paragraph &p : paragraphs(text)) {
        // A .PP goes only between text paragraphs: a list ends with its own .PP and sets 'first'
        // so the next text adds none, and a verbatim block opens with .PP, .RS 4 and .nf and
        // closes with .fi and .RE.
        if (!first && p.kind == Kind::Text)
            out += QStringLiteral(".PP\n");
        first = false;
        if (p.kind == Kind::Text) {
            out += line(esc(p.lines.first()));
        } else if (p.kind == Kind::List) {
            for (const QString &item : p.lines)
                out += QStringLiteral(".IP \\(bu 2\n") + line(esc(item));
            out += QStringLiteral(".PP\n");
            first = true;
        } else {
            out += QStringLiteral(".PP\n.RS 4\n.nf\n");
            for (const QString &l : p.lines)
                out += line(esc(l));
            out += QStringLiteral(".fi\n.RE\n");
            first = false;
        }
    }
    return out;
}

QString itemsRoff(const std::vector<Item> &items, bool exits)
{
    QString out;
    for (const Item &i : items) {
        // Each item is a .TP tagged paragraph: the tag line is the term, bold as a whole for exit
        // codes and through formatTerm otherwise, and its text follows.
        out += QStringLiteral(".TP\n");
        out += line(exits ? QStringLiteral("\\fB") + esc(u(i.term)) + QStringLiteral("\\fR") : formatTerm(u(i.term)));
        // A term's text may have several paragraphs: the later ones stay indented.
        out += describeRoff(i.text).replace(QStringLiteral(".PP\n"), QStringLiteral(".IP\n"));
    }
    return out;
}

QString synopsisRoff(const QString &program, const QString &name, const char *synopsis)
{
    // No-fill mode keeps each synopsis form on its own output line; with no forms the bold program
    // and name still make one line.
    QString out = QStringLiteral(".nf\n");
    const QString lead = QStringLiteral("\\fB") + esc(program) + (name.isEmpty() ? QString() : u' ' + esc(name)) + QStringLiteral("\\fR");
    const QStringList forms = u(synopsis).split(u'\n', Qt::SkipEmptyParts);
    if (forms.isEmpty())
        out += line(lead);
    for (const QString &form : forms)
        out += line(lead + u' ' + formatTerm(form));
    return out + QStringLiteral(".fi\n");
}

} // namespace

QString usageText(const QString &program, const QString &name, const Command &command)
{
    return commandUsage(program, name, command, QStringLiteral("usage: "));
}

QString commandText(const QString &program, const QString &name, const Command &c)
{
    QString out = usageText(program, name, c);
    // The description is added only when its text is not empty; the Options and Exit status blocks
    // each vanish when their lists are empty.
    if (*c.description)
        out += u'\n' + describeText(c.description, 0);
    out += itemsText(QStringLiteral("Options"), c.options);
    out += itemsText(QStringLiteral("Exit status"), c.exits);
    return out;
}

QString pageText(const Page &p)
{
    QString out;
    // Unlike a command's usage, a page with no synopsis forms prints no usage line.
    const QStringList forms = u(p.synopsis).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < forms.size(); ++i)
        out += (i == 0 ? QStringLiteral("usage: ") : QStringLiteral("       ")) + p.program + u' ' + forms[i] + u'\n';
    out += u'\n' + describeText(p.description, 0);
    out += itemsText(QStringLiteral("Options"), p.options);
    if (!p.commands.empty()) {
        // The command column is the longest name plus four, so summaries line up: with "run" and
        // "check" the indent is 9, and each name shares the line with its summary.
        qsizetype width = 0;
        for (const NamedCommand &c : p.commands)
            width = qMax(width, c.name.size());
        out += QStringLiteral("\nCommands:\n");
        for (const NamedCommand &c : p.commands)
            out += labelled(c.name, c.help ? u(c.help->summary) : QStringLiteral("(no help)"), int(width) + 4);
    }
    out += itemsText(QStringLiteral("Exit status"), p.exits);
    for (const Section &s : p.sections) {
        out += u'\n' + titleCase(s.title) + QStringLiteral(":\n");
        if (*s.text)
            out += describeText(s.text, 2);
        // Section items always put the term on a line of its own, unlike exit statuses of up to
        // three characters.
        for (const Item &i : s.items)
            out += QStringLiteral("  ") + u(i.term) + u'\n' + describeText(i.text, 6);
    }
    return out;
}

QString manPage(const Page &p)
{
    QString out;
    out += QStringLiteral(".\\\" -*- coding: UTF-8 -*-\n");
    out += QStringLiteral(".\\\" Made by \"%1 --man-page\" from the program's own help texts.\n").arg(p.program);
    // .TH gives the name in capitals, section 1, an empty date field, and program with version as
    // the source.
    out += QStringLiteral(".TH %1 1 \"\" \"%2 %3\" \"User Commands\"\n").arg(esc(p.program.toUpper()), esc(p.program), esc(p.version));
    out += QStringLiteral(".SH NAME\n") + line(esc(p.program) + QStringLiteral(" \\- ") + esc(u(p.summary)));
    out += QStringLiteral(".SH SYNOPSIS\n") + synopsisRoff(p.program, QString(), p.synopsis);
    out += QStringLiteral(".SH DESCRIPTION\n") + describeRoff(p.description);
    if (!p.options.empty())
        out += QStringLiteral(".SH OPTIONS\n") + itemsRoff(p.options, false);
    if (!p.commands.empty()) {
        out += QStringLiteral(".SH COMMANDS\n");
        for (const NamedCommand &c : p.commands) {
            out += QStringLiteral(".SS ") + esc(c.name) + u'\n';
            // A command without a help record gets only its synopsis line under its subsection.
            if (!c.help) {
                out += synopsisRoff(p.program, c.name, "");
                continue;
            }
            out += synopsisRoff(p.program, c.name, c.help->synopsis);
            out += QStringLiteral(".PP\n") + describeRoff(c.help->description);
            if (!c.help->options.empty())
                out += QStringLiteral(".PP\nOptions:\n.RS\n") + itemsRoff(c.help->options, false) + QStringLiteral(".RE\n");
            if (!c.help->exits.empty())
                out += QStringLiteral(".PP\nExit status:\n.RS\n") + itemsRoff(c.help->exits, true) + QStringLiteral(".RE\n");
        }
    }
    if (!p.exits.empty())
        out += QStringLiteral(".SH \"EXIT STATUS\"\n") + itemsRoff(p.exits, true);
    for (const Section &s : p.sections) {
        out += QStringLiteral(".SH \"") + esc(u(s.title)) + QStringLiteral("\"\n");
        if (*s.text)
            out += describeRoff(s.text);
        if (!s.items.empty())
            out += itemsRoff(s.items, false);
    }
    // The SEE ALSO section appears only when its text is not empty.
    if (*p.seeAlso)
        out += QStringLiteral(".SH \"SEE ALSO\"\n") + line(esc(u(p.seeAlso)));
    return out;
}

} // namespace orva::help
