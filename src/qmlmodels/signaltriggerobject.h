#pragma once

#include <QObject>

// Lets an asker close an open field-edit dialog from code.
class SignalTriggerObject : public QObject
{
    Q_OBJECT

public:
    explicit SignalTriggerObject(QObject *parent = nullptr);

Q_SIGNALS:
    void requestCloseDialog();
};
