/*
 * Describes orva-sim's command line as data: simHelp() fills a help::Page with name, version,
 * one-line summary, synopsis, description, options, exit codes and titled sections, each section a
 * text plus name/explanation pairs. main renders the same page as the --help text through pageText
 * and as the manual page for --man-page through manPage. Its usage() prints the rendered text up
 * to the first blank line, so every wording here reaches all three. The texts describe behaviour
 * that main and the automaton must keep: exit codes, option spellings and the control commands.
 */
#include "SimHelp.h"
#include "Version.h"

namespace orva::sim {

namespace {

// Paragraphs are split by blank lines, and example commands are indented two spaces. The example
// relies on main printing the terminal path as the very first stdout line and flushing it; control
// answers follow on the same stdout, which is why the example redirects it to a file and reads
// only its first line.
const char *const kDescription =
    "orva-sim is a model of the gross alpha/beta counting automaton that orva-cz(1) drives, for trying the "
    "program, training and testing without the instrument. It opens a pseudo-terminal, prints its path as "
    "the first line on stdout and serves the automaton's side of the serial line there until SIGTERM, SIGINT "
    "or the control command quit: the link test and every command frame with its answer, counts for the time "
    "it was given (a plateau-shaped rate against the high voltage, a spectrum of 256 or 1024 channels, a "
    "secondary channel), the start and end-of-count bytes, the data block, the mechanics status byte and the "
    "stop. It can fail on purpose (see FAULTS).\n\n"
    "Output is paced at the wire speed in real time. While no client has the terminal open, what the "
    "automaton sends is lost, as on a real line. To use it, name the terminal as the device of the port of "
    "the program folder's AUTOMAT.CFG:\n\n"
    "  orva-sim --scenario proportional-1024 > sim.out &\n"
    "  orva-cz map-port --home lab 1 \"$(head -n1 sim.out)\"\n"
    "  orva-cz --home lab";

// Matches Server::control in main: every command with a word answers on stdout, blank lines get no
// answer, and transcript prints its lines before its ok. The FIFO is made with mode 0600 when the
// path does not exist; an existing path that is no FIFO ends the program with 2.
const char *const kControl =
    "With --control FIFO, commands are read one a line from FIFO (made when missing), and each is answered "
    "with a line on stdout, \"ok\" or \"error: ...\". Example: echo \"fault lid-open x1\" > /tmp/orva.ctl";

// These defaults hold when --scenario is absent, because main then starts from a default Scenario;
// --line is applied afterwards and replaces the line either way.
const char *const kScenario =
    "A scenario is a text file, one setting a line; # starts a comment and every line is optional. The "
    "defaults: 256 channels, scintillation detector, 9600,O,8,1, FIFO 14, 16 positions, the timings and curves "
    "shown, guard 5, no background, every position an empty planchet, voltages 0, no noise.";

// Through the control FIFO the words after fault are rejoined with single spaces before parsing,
// so extra spaces between arguments do not matter there.
const char *const kFaults =
    "A fault is written \"NAME [ARGUMENTS] [skip K] [xN]\": with xN it acts N times and then goes away, "
    "without it stays until cleared; with skip K it lets the first K occasions pass. Bytes and numbers are "
    "decimal or 0x.. hexadecimal; CODE is the first byte of a frame (85 link test, 6 stop, 5 start, 7 block, "
    "112 initialise, 113 move, 114..124 single steps). The same text works in a scenario (fault ...) and "
    "through the control FIFO.";

} // namespace

// Builds a new page on each call; main calls it once per rendering, for --help, --man-page or
// usage().
help::Page simHelp()
{
    help::Page p;
    p.program = QStringLiteral("orva-sim");
    // The same version text that --version prints after the program name.
    p.version = programVersion();
    p.summary = "simulated gross alpha/beta counting automaton on a pseudo-terminal";
    // Three alternative invocations, one a line: a normal run, the listing, and the two options
    // that only print and end.
    p.synopsis = "[--scenario SCENARIO] [--line SETTINGS] [--control FIFO] [--speed X] [--check-line] [--verbose]\n"
                 "--list-scenarios\n"
                 "--help | --version";
    p.description = kDescription;
    // Each entry is the option as written with its argument, then its explanation. main also takes
    // --baud as another spelling of --line, and --man-page, which is meant for the build and is
    // not listed. --speed values that are not numbers read as 0 and are refused with exit 2.
    p.options = {
        {"--scenario SCENARIO",
         "What the automaton is and what each position holds: a scenario file, or the name of one that comes "
         "with the simulator (proportional-1024, scintillation-256; see --list-scenarios). Without it the "
         "defaults of SCENARIO FILE."},
        {"--line SETTINGS", "Line settings as speed,parity,data bits,stop bits (9600,O,8,1); overrides the scenario's line. --baud is the same."},
        {"--control FIFO", "Reads control commands from FIFO (see CONTROL COMMANDS)."},
        {"--speed X", "Runs the automaton's clock X times faster (counts, mechanics and pacing alike); X above 0."},
        {"--check-line",
         "Compares the speed and stop bits the client set on the terminal with the scenario's and treats bytes "
         "sent with others as garbled (a pseudo-terminal keeps neither parity nor data bits)."},
        {"--verbose", "Logs every frame received on stderr."},
        {"--list-scenarios", "Prints the paths of the scenarios that come with the simulator and ends."},
        {"--help", "Prints this help and ends."},
        {"--version", "Prints \"orva-sim VERSION\" and ends."},
    };
    // Codes as main returns them: 0 for the printing options and after the serving loop; 1 when
    // posix_openpt, grantpt, unlockpt, ptsname, mkfifo or opening the FIFO fail, or
    // --list-scenarios finds no file; 2 for unknown options, missing values, a scenario not found
    // or not loaded, bad line settings, --speed not above 0 and an existing control path that is
    // no FIFO.
    p.exits = {
        {"0", "ended by SIGTERM, SIGINT or quit (or --help, --version, --list-scenarios)"},
        {"1", "the pseudo-terminal or the control FIFO cannot be opened, or no scenario folder for --list-scenarios"},
        {"2", "a usage error, a scenario that cannot be found or read, bad line settings, --speed not above 0, or a --control path that is no FIFO"},
    };
    // Each section is a title, a text and a list of entries; FILES has an empty list. The control
    // entries follow the branches of Server::control, whose status line prints its fields in the
    // order given here; hv-main and hv-guard are accepted there too but only answered with an
    // error.
    p.sections = {
        {"CONTROL COMMANDS", kControl,
         {{"fault FAULT", "Switches a fault on (see FAULTS); fault vanish and fault reset act at once."},
          {"clear [NAME]", "Switches all faults, or the faults of one kind, off."},
          {"pos N CONTENT", "Changes what position N (or a range N-M) holds, as in a scenario."},
          {"detector D", "Fits another detector without reporting it."},
          {"status", "One line: time, detector, voltages, time set, planchet, counting, status byte, frames, faults, vanished (0/1), resets."},
          {"transcript", "The conversation so far, one line each (\"> 85\", \"< 85\"), then ok."},
          {"quit", "Ends the simulator."}}},
        {"SCENARIO FILE", kScenario,
         {{"channels 256|1024", "Channels of the pulse-height analyser."},
          {"detector D", "0 none, 1 scintillation, 2 proportional."},
          {"line SETTINGS", "Speed, parity E/M/N/O/S, data bits, stop bits 1/1.5/2."},
          {"capacity N", "Conveyor positions (16 or 32)."},
          {"latency S", "Seconds from a frame to its answer (0.005)."},
          {"fifo N", "Receive FIFO trigger level of the PC's UART (14; 1 gives every byte at once)."},
          {"init-time S", "Mechanics initialisation until the status byte (3)."},
          {"move-time S", "Planchet move until the status byte (2)."},
          {"step-time S", "Single mechanics step until the status byte (1)."},
          {"curve NAME MID WIDTH SLOPE [DISCHARGE [SCALE]]",
           "A plateau-shaped curve: a logistic rise centred on MID volts, WIDTH volts wide, past the knee a "
           "slope of SLOPE per cent per 100 V, and above DISCHARGE volts counts growing e-fold every SCALE volts "
           "(100). main is the main channel's curve, guard the secondary channel's."},
          {"guard RATE", "Secondary channel, counts per second on its plateau (5)."},
          {"background FIRST-LAST:RATE[@CURVE]...", "Groups of channels counted with or without a planchet, in counts per second on the plateau."},
          {"pos N CONTENT", "What position N (or N-M) holds: groups FIRST-LAST:RATE[@CURVE], empty (a planchet with nothing on it) or none (no planchet: moving it gives the status byte 0x40)."},
          {"hv-main V, hv-guard V", "High voltages at switch-on (0)."},
          {"noise SEED", "0: exact counts; another number seeds Poisson noise."},
          {"fault FAULT", "A fault active from the start."}}},
        {"FAULTS", kFaults,
         {{"silent [CODE]", "Frames with that first byte (all frames without CODE) get no answer and have no effect."},
          {"answer CODE BYTES...", "Frames CODE are carried out but answered with BYTES."},
          {"wrong-echo [BYTES...]", "The link test is answered with BYTES (85 85)."},
          {"lid-open", "A start is answered 5, detector + 4; nothing is counted."},
          {"detector-removed", "A start is answered 5, 3; nothing is counted."},
          {"detector-changed D", "Detector D is fitted at once; the next start is answered 5, D."},
          {"chamber-not-ready", "A start is answered 5, 4; nothing is counted."},
          {"mechanics BYTE", "The status byte after a mechanics command is BYTE."},
          {"no-status", "No status byte after a mechanics command."},
          {"block-stall N [SECONDS]", "The data block stops after N bytes for SECONDS (for good without)."},
          {"block-short N", "The data block is cut to N bytes."},
          {"block-long N [after]", "The data block comes with N bytes 255 before it (behind it with after)."},
          {"block-endless [SECONDS]", "After the data block, bytes 255 keep coming for SECONDS (until cleared without)."},
          {"stray [end|status] [after] BYTES...", "BYTES go out with the next answer, end-of-count byte or status byte, before it or behind it."},
          {"split CODE SECONDS", "The next answer of two bytes or more to a frame CODE goes out as its first byte, then the rest SECONDS later."},
          {"joined [CODE]", "A mechanics command sends its acknowledgement together with the status byte."},
          {"delay CODE SECONDS", "A frame CODE is taken up SECONDS late."},
          {"end BYTE", "A count ends with BYTE instead of 15."},
          {"no-end", "A count never sends its end byte."},
          {"no-stop-answer", "The stop byte gets no answer (the count still stops)."},
          {"vanish [CODE [SECONDS]]", "The device is gone, at once or SECONDS after the next frame CODE: the terminal is closed and cannot be opened again."},
          {"reset [CODE [SECONDS [BYTES...]]]", "The automaton restarts, at once or SECONDS after the next frame CODE, forgets the command in progress and sends BYTES if given."}}},
        {"FILES", "The scenarios that come with the simulator are in share/orva-cz/scenarios beside the folder of "
                  "the executable: /usr/share/orva-cz/scenarios for /usr/bin/orva-sim.", {}},
    };
    // Refers to the manual page of the program the simulator serves.
    p.seeAlso = "orva-cz(1)";
    return p;
}

} // namespace orva::sim
