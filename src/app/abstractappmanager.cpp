#include "app/abstractappmanager.h"

AbstractAppManager::AbstractAppManager(QObject *parent)
    : AbstractManager(parent)
{
}
