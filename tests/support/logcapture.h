#pragma once

// Every message of Qt's logging while a LogCapture lives, with the categories its rules turn
// on: what the tool traces, read back as a developer reads it. One at a time.

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <mutex>

class LogCapture
{
public:
    /// `rules` as QT_LOGGING_RULES takes them, e.g. "lumo.protocol.debug=true".
    explicit LogCapture(const QString &rules)
    {
        s_capture = this;
        m_previous = qInstallMessageHandler(&LogCapture::Handle);
        QLoggingCategory::setFilterRules(rules);
    }
    ~LogCapture()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
        s_capture = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    /// The messages so far, each on a line of its own.
    QString Text() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        std::lock_guard lock(s_capture->m_mutex);
        s_capture->m_text += message + u'\n';
    }

    static inline LogCapture *s_capture = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex; // guards m_text: the link's threads log too
    QString m_text;
};
