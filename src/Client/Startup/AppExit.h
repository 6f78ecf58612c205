#pragma once

#include <functional>

// Ends the event loop for the program's own reasons. The restart code makes
// main start the program again.
class AppExit
{
public:
    static constexpr int RestartExitCode = 773;

    // QCoreApplication::exit(RestartExitCode), or the handler when one is set.
    static void restart();
    // Replaces the exit (tests run without an event loop of their own to end);
    // an empty handler restores QCoreApplication::exit.
    static void setHandler(std::function<void(int)> handler);

    AppExit() = delete;
};
