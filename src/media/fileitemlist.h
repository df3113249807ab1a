#pragma once

#include "media/fileitem.h"
#include "qmlmodels/objectlistmodel.h"

// The local media files, in the order they were listed.
class FileItemList : public ObjectListModel<FileItem>
{
    Q_OBJECT

public:
    explicit FileItemList(QObject *parent = nullptr);
};
