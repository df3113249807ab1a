/*
 * Builds the table of selectable camera models once per process and answers lookups by model id.
 * The first call to instance creates and fills the shared table; lists constructed after that
 * start with its rows. The older generation lives outside the offered rows, in one set for lookups
 * and another that a list adds or removes on request.
 */
#include "camera/cameramodellist.h"

QPointer<CameraModelList> CameraModelList::s_instance;

namespace {

// Each call makes new objects, so the rows a list shows on request are never the ones knownModel
// returns.
QList<CameraModel*> olderGenerationRows(QObject* parent)
{
    return {new CameraModel(CameraModelList::tr("GoPro HD Hero 2"), CameraModel::GoPro_Hero_2,
                            CameraModel::CB_GoProOldType, QStringLiteral(":/images/cameras/icon_hero4.png"), parent),
            new CameraModel(CameraModelList::tr("GoPro Hero 3 / 3+"), CameraModel::GoPro_Hero_3,
                            CameraModel::CB_GoProOldType, QStringLiteral(":/images/cameras/icon_hero4.png"), parent)};
}

} // namespace

CameraModelList::CameraModelList(QObject* parent)
    : ObjectListModel<CameraModel>(parent)
{
    // While instance constructs the shared table the pointer is still null, so that table starts
    // empty and is filled afterwards. A list constructed before the shared table exists also stays
    // empty.
    if (s_instance)
        insertItems(0, s_instance->items());
}

CameraModelList* CameraModelList::instance(QObject* parent)
{
    if (!s_instance) {
        s_instance = new CameraModelList(parent);
        s_instance->fillModels();
    }
    return s_instance;
}

void CameraModelList::fillModels()
{
    struct Row {
        const char* name;
        CameraModel::ModelId modelId;
        const char* iconPath;
    };
    // The static table holds the untranslated names, marked for extraction; tr translates them
    // when the rows are made.
    static const Row rows[] = {
        {QT_TR_NOOP("GoPro Hero 4"), CameraModel::GoPro_Hero_4, ":/images/cameras/icon_hero4.png"},
        {QT_TR_NOOP("GoPro Hero 4 Session"), CameraModel::GoPro_Hero_4Session, ":/images/cameras/icon_herosession.png"},
        {QT_TR_NOOP("GoPro Hero 5"), CameraModel::GoPro_Hero_5, ":/images/cameras/icon_hero5.png"},
        {QT_TR_NOOP("GoPro Hero 5 Session"), CameraModel::GoPro_Hero_5Session, ":/images/cameras/icon_herosession.png"},
        {QT_TR_NOOP("GoPro Hero 6"), CameraModel::GoPro_Hero_6, ":/images/cameras/icon_hero5.png"},
        {QT_TR_NOOP("GoPro Hero 7"), CameraModel::GoPro_Hero_7, ":/images/cameras/icon_hero5.png"},
        {QT_TR_NOOP("GoPro Hero+"), CameraModel::GoPro_HeroPlus, ":/images/cameras/icon_heroplus.png"},
        {QT_TR_NOOP("GoPro HERO (2018)"), CameraModel::GoPro_Hero2018, ":/images/cameras/icon_hero5.png"},
    };
    for (const Row& row : rows)
        append(new CameraModel(tr(row.name), row.modelId, CameraModel::CB_GoProHero4Type, QString::fromLatin1(row.iconPath)));
    // Kept out of the model's items, so views and getIndexOfModelType do not see these rows.
    m_storedOnly = olderGenerationRows(this);
}

bool CameraModelList::set_withOlderGeneration(bool withOlderGeneration)
{
    if (withOlderGeneration == this->withOlderGeneration())
        return false;
    if (withOlderGeneration) {
        // Set before the rows are appended, because withOlderGeneration is derived from this list
        // and so already reads true when views hear of the insertions.
        m_olderGeneration = olderGenerationRows(nullptr);
        for (CameraModel* row : qAsConst(m_olderGeneration))
            append(row);
    } else {
        // Works on a copy so that the member can be cleared first: withOlderGeneration already
        // reads false while the rows are being removed.
        const QList<CameraModel*> rows = m_olderGeneration;
        m_olderGeneration.clear();
        for (CameraModel* row : rows)
            remove(row);
    }
    emit withOlderGenerationChanged(withOlderGeneration);
    return true;
}

QVariant CameraModelList::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole) {
        const CameraModel* row = index.isValid() ? at(index.row()) : nullptr;
        return row ? QVariant(row->name()) : QVariant();
    }
    return ObjectListModel<CameraModel>::data(index, role);
}

// Gives the row, which differs from the id: in the shared table GoPro_Hero_7, id 18, is at row 5.
// An id without a row gives -1.
int CameraModelList::getIndexOfModelType(CameraModel::ModelId modelId) const
{
    for (int i = 0; i < items().count(); ++i) {
        if (items().at(i)->modelId() == modelId)
            return i;
    }
    return -1;
}

CameraModel* CameraModelList::getItemForModelType(CameraModel::ModelId modelId) const
{
    const int idx = getIndexOfModelType(modelId);
    return idx < 0 ? nullptr : at(idx);
}

CameraModel* CameraModelList::knownModel(CameraModel::ModelId modelId)
{
    CameraModelList* table = instance();
    // Offered rows win; the stored-only rows are searched next, which is how GoPro_Hero_2 is
    // found. An id in neither, such as XiaomiYi, gives null, so callers must check.
    if (CameraModel* row = table->getItemForModelType(modelId))
        return row;
    for (CameraModel* row : qAsConst(table->m_storedOnly)) {
        if (row->modelId() == modelId)
            return row;
    }
    return nullptr;
}
