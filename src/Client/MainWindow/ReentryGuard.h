#pragma once

// For a slot that can be called again while it still runs: it waits inside
// (a device request, a dialog), and the nested event loop of that wait may
// deliver the same signal once more. The outer call runs alone; a call that
// arrives meanwhile is only noted, however often it arrives, and the owner
// runs it once after the outer call has returned.
class ReentryGuard
{
public:
    // True when the caller may run now; false when a call is running already,
    // and this one is noted for later.
    bool enter();
    // Ends the outer call; true when a call was noted meanwhile (the note is
    // cleared).
    bool leave();

    bool isActive() const { return m_active; }
    bool isPending() const { return m_pending; }
    // Notes a call that has to wait for another handler.
    void defer() { m_pending = true; }
    // Clears the note; true when there was one.
    bool takePending();

private:
    bool m_active = false;
    bool m_pending = false;
};
