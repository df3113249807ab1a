/*
 * Declares the sorted camera view for QML, which asks by view row, while the protected overrides
 * and cameraAt work on source rows.
 */
#pragma once

#include "qmlmodels/sortedobjectlistmodel.h"

#include <QStringList>

class AbstractCamera;

// The camera list ordered by name in the locale's collation, searchable by
// name.
class SortedCameraListModel : public SortedObjectListModel
{
    Q_OBJECT
public:
    enum SortType {
        ST_Name = 0
    };
    Q_ENUM(SortType)

private:
    LV_WRITABLE_PROPERTY(SortType, sortType)

public:
    explicit SortedCameraListModel(QObject* parent = nullptr);

    // idx counts rows of the sorted and filtered view; null when it is out of range.
    Q_INVOKABLE AbstractCamera* get(int idx) const;
    Q_INVOKABLE QStringList getNames() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // Takes a source row, so a view row has to go through mapToSource first.
    AbstractCamera* cameraAt(int sourceRow) const;
};
