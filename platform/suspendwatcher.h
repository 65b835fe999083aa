#pragma once

// Power notices in place of the window manager's: logind announces a coming system sleep on
// the system bus, and the watcher posts it to a window as WM_POWERBROADCAST. Without a system
// bus (a container, a CI machine) there is nothing to hear and nothing is posted.

#include "platform/messages.h"

#include <QObject>

constexpr UINT WM_POWERBROADCAST = 0x0218;
constexpr WPARAM PBT_APMSUSPEND = 4;
constexpr WPARAM PBT_APMRESUMEAUTOMATIC = 0x12;

class SuspendWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SuspendWatcher(QObject *target, QObject *parent = nullptr);

    /// True when logind's signal is subscribed.
    bool IsListening() const { return m_listening; }

public Q_SLOTS:
    /// logind's PrepareForSleep: true before the system sleeps, false after it woke.
    void OnPrepareForSleep(bool sleeping);

private:
    QObject *m_target; // not owned
    bool m_listening = false;
};
