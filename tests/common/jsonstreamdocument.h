#pragma once

#include "medialistdocument.h"

#include <QByteArray>

// The whole text read through JsonStreamReader, every value as the reader
// hands it over and the last of a repeated key kept, and compared with the
// reference document of the same text as a reader sees it: the same
// refusals, the same keys, QJsonValue::toString() of strings, numbers whole
// (toVariant() a qlonglong) or not with the same value; keys holding a NUL
// character are left out, as Qt cannot look them up. Empty when both agree,
// else what differs.
QByteArray streamedDocumentDifference(const QByteArray &json, DocumentRoad road = DocumentRoad::Plain);
