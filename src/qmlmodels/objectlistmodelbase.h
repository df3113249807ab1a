#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QVariantList>

class ObjectListItemRelay;

// The QML face of every object list: a class template cannot carry a
// meta-object, so the properties, signals and callable operations live here
// and ObjectListModel<T> implements them for its item class.
class ObjectListModelBase : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit ObjectListModelBase(QObject *parent = nullptr);

    // Marks an object handed to QML as owned by C++, so that QML's garbage
    // collector never deletes it even when it loses its parent later.
    static QObject *handOverToQml(QObject *object);

public Q_SLOTS:
    virtual int size() const = 0;
    virtual int count() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool contains(QObject *item) const = 0;
    virtual int indexOf(QObject *item) const = 0;
    virtual int roleForName(const QByteArray &name) const = 0;
    virtual void clear() = 0;
    virtual void append(QObject *item) = 0;
    virtual void prepend(QObject *item) = 0;
    virtual void insert(int idx, QObject *item) = 0;
    virtual void move(int idx, int pos) = 0;
    virtual void remove(QObject *item) = 0;
    virtual void remove(int idx) = 0;
    virtual QObject *get(int idx) const = 0;
    virtual QObject *get(const QString &uid) const = 0;
    virtual QObject *getFirst() const = 0;
    virtual QObject *getLast() const = 0;
    virtual QVariantList toVarArray() const = 0;

Q_SIGNALS:
    void countChanged();

protected:
    friend class ObjectListItemRelay;
    // A notify signal (by its index) of a listed item fired.
    virtual void itemPropertyChanged(QObject *item, int signalIndex) = 0;

    // The name used in messages: "ObjectListModel<Item>".
    virtual QByteArray modelName() const = 0;
    // Calls from QML with an index outside the list are ignored with this warning.
    void warnIgnored(const QByteArray &call) const;
};

// Receives the change signals of one listed item and tells its list which
// item changed. QObject::sender() searches every sender connected to the
// receiver, so a list receiving all its items' signals itself would pay for
// the length of the list on every change.
class ObjectListItemRelay : public QObject
{
    Q_OBJECT

public:
    ObjectListItemRelay(ObjectListModelBase *model, QObject *item)
        : QObject(model), m_model(model), m_item(item) {}

public Q_SLOTS:
    void onItemPropertyChanged() { m_model->itemPropertyChanged(m_item, senderSignalIndex()); }

private:
    ObjectListModelBase *m_model;
    QObject *m_item;
};
