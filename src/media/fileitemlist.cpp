/*
 * Constructs the file item model, leaving its behaviour to ObjectListModel.
 */
#include "media/fileitemlist.h"

FileItemList::FileItemList(QObject *parent)
    : ObjectListModel<FileItem>(parent)
{
}
