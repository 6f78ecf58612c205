/*
 * Keeps one replaceable exit function for the whole process.
 */
#include "Startup/AppExit.h"

#include <QCoreApplication>

namespace {
// Built on first use, so it does not depend on static initialisation order.
std::function<void(int)> &handler()
{
    static std::function<void(int)> instance;
    return instance;
}
} // namespace

void AppExit::restart()
{
    if (handler())
        handler()(RestartExitCode);
    else
        QCoreApplication::exit(RestartExitCode);
}

void AppExit::setHandler(std::function<void(int)> newHandler)
{
    handler() = std::move(newHandler);
}
