#pragma once

#include "KestraneGlobal.h"

#include <QLoggingCategory>
#include <QObject>
#include <QVector>

class QEvent;

// Warnings of a nested event loop started while Qt is still delivering a
// show, hide, resize, paint, close, focus or layout event (or inside a
// stretch marked with Scope, such as a tab change). Qt is in the middle of
// showing or laying out widgets there; a deferred delete that fires in the
// nested loop frees a widget Qt is about to touch. Filter with
// "kr.nestedloop".
Q_DECLARE_LOGGING_CATEGORY(lcNestedLoop)

class KESTRANE_EXPORT NestedLoopCheck : public QObject
{
    Q_OBJECT

public:
    // Watches the application's widget events from now on; once per
    // application, later calls do nothing.
    static void install();

    // Where a nested loop would run now: the innermost event being delivered
    // ("Show on CtrlCardSettingsWidget") or marked stretch; empty when none.
    static QString currentHandler();

    // Logs a warning naming what and the handler when a nested loop would run
    // inside one. Called before every nested loop the library starts.
    static void check(const char *what);

    // Also tells listener (besides the warning); the test support turns it
    // into a test failure. Null to stop.
    using Listener = void (*)(const QString &message);
    static void setListener(Listener listener);

    // Marks the lifetime of the object as a stretch in which no nested loop
    // may run.
    class KESTRANE_EXPORT Scope
    {
    public:
        explicit Scope(const char *what);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    explicit NestedLoopCheck(QObject *parent);
    static bool watches(int type);

    QEvent *m_redelivering = nullptr;
};
