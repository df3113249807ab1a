#pragma once

#include <QEvent>
#include <QString>
#include <QVariantMap>

// A request the system handed to the application (a URL opened with it). It may
// arise before the application manager exists, so it travels through the
// global event queue.
class ExternalRequestEvent : public QEvent
{
public:
    enum RequestType {
        ERT_OpenUrl = 0,
    };

    ExternalRequestEvent(int requestType, QString data);
    ~ExternalRequestEvent() override;

    // Registered with Qt on first use; compare with this, never with a constant.
    static QEvent::Type eventType();

    int requestType() const { return m_requestType; }
    QString data() const { return m_data; }
    QVariantMap parameters() const { return m_parameters; }

private:
    QString m_data;
    QVariantMap m_parameters;
    int m_requestType;
};
