#include "app/appmanager.h"

#include "app/menuinfoitem.h"
#include "app/menuinfoitemlist.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/genericfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "settings/globalsettings.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QDesktopServices>
#include <QSize>
#include <QUrl>

QPointer<AppManager> AppManager::s_instance;

AppManager* AppManager::instance(QObject* parent)
{
    if (!s_instance)
        s_instance = new AppManager(parent);
    return s_instance;
}

AppManager::AppManager(QObject* parent)
    : AbstractAppManager(parent)
{
}

void AppManager::fillTopMenus()
{
    Translator* texts = Translator::instance();
    FontAwesomeSymbols* glyphs = FontAwesomeSymbols::instance();

    MenuInfoItem* localMedia = topMenus()->addMenuEntry(texts->strLocalMediaBrowser(), glyphs->fa_image(), true, MenuInfoItem::MT_Icon);
    connect(localMedia, &MenuInfoItem::triggered, this, &AppManager::showLocaMediaManager);

    MenuInfoItem* website = topMenus()->addMenuEntry(texts->strWebsite(), glyphs->fa_globe(), true, MenuInfoItem::MT_Icon);
    connect(website, &MenuInfoItem::triggered, this, [this]() { openProductPage(); });

    MenuInfoItem* info = topMenus()->addMenuEntry(texts->strInfo(), glyphs->fa_info(), true, MenuInfoItem::MT_Icon);
    connect(info, &MenuInfoItem::triggered, this, &AppManager::showInfoDialog);
}

// The contact and privacy pages live on the product page's web site.
void AppManager::openProductPage(const QString& path)
{
    if (!m_settings)
        return;
    QUrl url = QUrl(m_settings->productUrl(), QUrl::TolerantMode);
    if (path == QLatin1String("/contact")) {
        url.setScheme(QStringLiteral("http"));
        url.setPath(path);
    } else if (path == QLatin1String("/privacy")) {
        url.setScheme(QStringLiteral("https"));
        url.setPath(path);
    }
    QDesktopServices::openUrl(url);
}

void AppManager::showInfoDialog()
{
    Translator* texts = Translator::instance();
    auto* fields = new GenericFieldList(this);
    fields->append(new GenericField(tr("Lumivanta, © 2026 the Lumivanta developers"), GenericField::FT_Generic, nullptr));

    auto* website = new ButtonField(texts->strWebsite(), nullptr);
    connect(website, &ButtonField::clicked, this, [this]() { openProductPage(); });
    fields->append(website);

    auto* contact = new ButtonField(texts->strContact(), nullptr);
    connect(contact, &ButtonField::clicked, this, [this]() { openProductPage(QStringLiteral("/contact")); });
    fields->append(contact);

    auto* privacy = new ButtonField(texts->strPrivacy(), nullptr);
    connect(privacy, &ButtonField::clicked, this, [this]() { openProductPage(QStringLiteral("/privacy")); });
    fields->append(privacy);

    auto finish = [fields]() {
        emit fields->editingFinished();
        fields->deleteLater();
    };
    connect(fields, &GenericFieldList::save, this, finish);
    connect(fields, &GenericFieldList::cancel, this, finish);

    emit showFieldEditDialog(texts->strInfo(), fields, false, true, QSize(-1, -1), nullptr, nullptr);
}
