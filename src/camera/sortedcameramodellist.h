/*
 * Declares the sorted view of camera models, with get and getNames callable from QML by view row
 * and a private helper for source rows.
 */
#pragma once

#include "camera/cameramodel.h"
#include "qmlmodels/sortedobjectlistmodel.h"

#include <QStringList>

// A name-sorted, searchable view over a CameraModelList.
class SortedCameraModelList : public SortedObjectListModel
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
    explicit SortedCameraModelList(QObject* parent = nullptr);

    // Null when the object at that view row is no CameraModel.
    Q_INVOKABLE CameraModel* get(int idx) const;
    Q_INVOKABLE QStringList getNames() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // Expects a row of the source model; use get for a row of this view.
    CameraModel* sourceRow(int row) const;
};
