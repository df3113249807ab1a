#pragma once

#include "media/gopromedialist.h"

#include <QByteArray>

// The media list read the plain way, through a whole QJsonDocument: what the
// streaming reader must give for every reply.
bool mediaListFromDocument(const QByteArray &json, GoProMediaList::List *list);

// The entries of a list as readable lines, for a failure message.
QByteArray describeMediaList(bool read, const GoProMediaList::List &list);
