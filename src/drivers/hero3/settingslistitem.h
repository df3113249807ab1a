#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One choice of one camera setting: its caption, the setting's command url
// and the number sent for it. name and label are one stored string.
class SettingsListItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE name NOTIFY nameChanged)
    Q_PROPERTY(QString label READ label WRITE label NOTIFY labelChanged)
    Q_PROPERTY(QString command READ command WRITE command NOTIFY commandChanged)
    Q_PROPERTY(int value READ value WRITE value NOTIFY valueChanged)

public:
    explicit SettingsListItem(QObject* parent = nullptr);

    QString name() const { return m_label; }
    QString label() const { return m_label; }
    QString command() const { return m_command; }
    int value() const { return m_value; }

public slots:
    void label(const QString& label) { m_label = label; }
    void name(const QString& name) { m_label = name; }
    void command(const QString& command) { m_command = command; }
    void value(int value) { m_value = value; }

signals:
    void labelChanged(QString label);
    void nameChanged(QString name);
    void commandChanged(QString command);
    void valueChanged(int value);

private:
    QString m_label;
    QString m_command;
    int m_value = 0;
};

// One setting of a settings table: its id, its command url and its choices
// in the table's order.
struct SettingEntry
{
    QString id;
    QString url;
    QList<SettingsListItem*> items;
};
