/*
 * Builds a form that no page shows yet, hence window id -1.
 */
#include "qmlmodels/genericfieldlist.h"

GenericFieldList::GenericFieldList(QObject *parent)
    : ReportedObjectListModel<GenericField>(parent)
    , m_windowId(-1)
{
}
