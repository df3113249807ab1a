#include "qmlmodels/genericfieldlist.h"

GenericFieldList::GenericFieldList(QObject *parent)
    : ObjectListModel<GenericField>(parent)
    , m_windowId(-1)
{
}
