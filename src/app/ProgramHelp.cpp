/*
 * Builds the help page of orva-cz as a help::Page value: program name, version, summary, synopsis,
 * description, options, commands, exit codes and extra sections. It only fills in the data;
 * whoever receives the Page decides how to print it. The description and FILES texts describe
 * start-up behaviour: the choice of program folder, demonstration port 0, lock files and temporary
 * copies. They need to change whenever that behaviour changes.
 */
#include "ProgramHelp.h"
#include "Cli.h"
#include "Version.h"

namespace orva {

namespace {

// Paragraphs are separated by blank lines ("\n\n"). The text covers what the program is for, how a
// command differs from the desktop start, how the program folder is chosen and first created, and
// how "Com n" maps to a device.
const char *const kDescription =
    "ORVA-CZ is the control and evaluation program of a laboratory automaton that measures the gross alpha "
    "and beta activity of water, aerosol and other samples on planchets. It talks to the automaton over one "
    "RS-232 line, determines the detector's working point from a high-voltage plateau, measures series of "
    "planchets and evaluates them by the Czech standard methods (ČSN 75 7611 paragraphs 4 and 5, ČSN 75 7612, "
    "ČSN 75 7613, ČSN 75 7626 for Po-210), Pb-210, BETA-ALFA, aerosols, Ra-226, TREV and general alpha and beta "
    "counting, each result with its activity, decision threshold, detection limit and uncertainty. The "
    "simulator orva-sim(1) stands in for the automaton.\n\n"
    "Without a command orva-cz starts the desktop program; its windows and texts are Czech. With a COMMAND it "
    "does one job without a window, on the same program folder and with the same code, and ends; \"orva-cz "
    "help COMMAND\" or \"orva-cz COMMAND --help\" describes one. A result FILE of the method the desktop "
    "program opens with is loaded into its window as \"Načíst soubor\" loads it.\n\n"
    "The program folder holds AUTOMAT.CFG (the automaton's configuration), TISK.CFG (print offsets), "
    "ORVA-CZ.INI (what belongs to this computer: the device of each \"Com n\", the service password, a forced "
    "decimal separator) and one result folder per method, which start-up creates when missing. It is DIR of "
    "--home; without it, the folder of the executable when the program is not installed and that folder is "
    "writable (a build or a copied folder), else the per-user data folder, ~/.local/share/ORVA-CZ/ORVA-CZ "
    "(on Windows %APPDATA%\\ORVA-CZ\\ORVA-CZ). The first use of the per-user folder makes it with the "
    "demonstration configuration, as init-home does, and says so once: a line on stderr, and in the desktop "
    "program the status bar.\n\n"
    "Port number 0 in AUTOMAT.CFG is the demonstration mode: no serial port is touched and the counts are "
    "made up. \"Com n\" is the device named for n under [ports] in ORVA-CZ.INI (see map-port), else "
    "/dev/ttyS(n-1); on Windows it is COMn.";

// Lists the files the program writes besides those of the program folder, and the temporary-copy
// scheme used to replace any file.
const char *const kFiles =
    "Beside the files of the program folder, the program writes KOMAUTO.KOM (the log of the automaton's "
    "commands), a .KOM log beside each result file, SPEKTRUM.TXT (the counts of the last 1024-channel data "
    "block), automat.pro (the last result file loaded) and ORVA-CZ.LOCK (held while a program uses the "
    "folder; the serial device is held through a lock file under /run/lock). Every file is replaced through a temporary copy "
    "NAME.~orvaXXXXXX beside it; a copy left by a killed program is dealt with at the next start.";

} // namespace

help::Page programHelp()
{
    help::Page p;
    p.program = QStringLiteral("orva-cz");
    p.version = programVersion();
    p.summary = "control and evaluation program for a gross alpha/beta counting automaton";
    // Each line is one alternative way of calling the program.
    p.synopsis = "[--home DIR] [FILE]\nCOMMAND [ARGUMENTS]\nhelp [COMMAND]\n--help | --version";
    p.description = kDescription;
    p.options = {
        {"--home DIR", "DIR is the program folder (made when missing)."},
        {"--help", "Prints this help and ends (-h is the same). \"orva-cz COMMAND --help\" prints the help of a command."},
        {"--version", "Prints \"orva-cz VERSION\" and ends."},
    };
    // Commands come from cliCommands(), so a command registered there appears in this help without
    // any change here.
    p.commands = cliCommands();
    // Each pair is an exit status as text and the situations that produce it.
    p.exits = {
        {"0", "the desktop program was ended by the operator or after a power failure; a command: see the command"},
        {"1", "start-up ended early (AUTOMAT.CFG not found and not chosen, a start-up error, or another program "
              "uses the program folder or the automaton's serial device)"},
        {"2", "an unknown command or argument; a command refused because another program uses the program "
              "folder or the serial device"},
    };
    // Each section is a title, a body text and a list of name and text pairs. FILES uses only the
    // body, and ENVIRONMENT uses only the pairs, with an empty body.
    p.sections = {
        {"FILES", kFiles, {}},
        {"ENVIRONMENT", "",
         {{"QT_QPA_PLATFORM", "offscreen runs the desktop program without a display (as the commands that draw do by themselves)."},
          {"LANGUAGE, LC_ALL, LANG", "The locale gives the decimal separator of the numbers the program shows and writes into its tables, unless ORVA-CZ.INI forces one ([display] decimalSeparator)."}}},
    };
    p.seeAlso = "orva-sim(1)";
    return p;
}

} // namespace orva
