#pragma once

#include "camera/cameramodel.h"
#include "qmlmodels/propertyhelpers.h"

#include <QSortFilterProxyModel>
#include <QStringList>

// A name-sorted, searchable view over a CameraModelList.
class SortedCameraModelList : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    enum SortType {
        ST_Name = 0
    };
    Q_ENUM(SortType)

private:
    LV_WRITABLE_PROPERTY(QString, searchPattern)
    LV_WRITABLE_PROPERTY(SortType, sortType)
    LV_WRITABLE_PROPERTY(bool, sortAscending)

public:
    explicit SortedCameraModelList(QObject* parent = nullptr);

    Q_INVOKABLE CameraModel* get(int idx) const;
    Q_INVOKABLE QStringList getNames() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    CameraModel* sourceRow(int row) const;
};
