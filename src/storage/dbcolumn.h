#pragma once

#include "qmlmodels/qorderedvariantmap.h"

#include <QList>
#include <QString>
#include <QVariant>

// The SQL type of a column, which also picks the bind call for its values.
enum DbColumnType {
    DCT_Text = 0,
    DCT_Int = 1,
    DCT_Int64 = 2,
    DCT_Blob = 3,
    DCT_Numeric = 4
};

// One record serves as a column definition, a value to bind and a sort key.
struct DbColumn
{
    QString name;
    QVariant value;
    int type = 0;
    bool primaryKey = false;
    int sortOrder = 0;
};

// Column definitions of a table, kept in the order they were defined in.
using DbColumnMap = QOrderedMap<DbColumn>;
