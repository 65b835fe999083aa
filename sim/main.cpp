// sim/main.cpp
// lumo-sim: runs the processor simulator on a pseudo-terminal until SIGINT or SIGTERM.

#include "sim/processorsimulator.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <signal.h>

namespace {

constexpr char USAGE[] =
    "Usage: lumo-sim [--help]\n"
    "\n"
    "Simulates the karaoke audio processor at the far end of a serial link.\n"
    "Opens a pseudo-terminal (raw, 115200 baud), prints the path of its device\n"
    "on standard output and answers the tool's frames there until it receives\n"
    "SIGINT or SIGTERM. Point the tool at it with\n"
    "  LUMO_EXTRA_PORTS=<printed path>,usb\n";

} // namespace

int main(int argc, char **argv)
{
    // Only the first argument is examined: help prints the usage and exits 0, and anything else is
    // rejected with exit status 2, so any argument stops the program before a pseudo-terminal is
    // opened.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        std::fprintf(stderr, "lumo-sim: unknown argument '%s'\n\n%s", argv[i], USAGE);
        return 2;
    }

    // Block the stop signals before the worker starts so that only sigwait receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::ProcessorSimulator simulator;
    std::string error;
    if (!simulator.Start(&error)) {
        std::fprintf(stderr, "lumo-sim: cannot open a pseudo-terminal: %s\n", error.c_str());
        return 1;
    }
    // The slave path is flushed at once because stdout is fully buffered when it is a pipe, and a
    // parent process that reads the path would otherwise wait until exit.
    std::printf("%s\n", simulator.SlavePath().c_str());
    std::fflush(stdout);

    int received = 0;
    // Blocks until SIGINT or SIGTERM arrives; the signal number is not used, and either signal
    // ends with Stop and exit status 0.
    sigwait(&stopSignals, &received);
    simulator.Stop();
    return 0;
}
