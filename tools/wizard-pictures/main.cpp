// Draws the add-camera wizard's pictures: one per Wifi instruction step, each
// a stylised camera or desktop screen.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

// Both kinds of picture use this colour for the thing to act on in the current step, and for their
// captions, so a change here shows in every picture.
const QColor accent("#ffab43");
const QColor body("#2b2b2b");
const QColor screen("#10263a");

// All sizes follow the width and height of r, so the camera scales with it. For the 560 x 320
// rectangle passed below, the lens has a radius of 96 and its right edge at about x = 315, just
// clear of the display that starts at 330. The painter is left with a black pen and an accent
// brush, so the caller sets its own before drawing on.
void drawCameraBody(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Qt::black, r.width() / 40));
    p.setBrush(body);
    p.drawRoundedRect(r, r.width() / 10, r.width() / 10);
    const qreal lensRadius = r.height() * 0.3;
    const QPointF lens(r.left() + r.width() * 0.32, r.center().y());
    p.setBrush(QColor("#555555"));
    p.drawEllipse(lens, lensRadius, lensRadius);
    p.setBrush(QColor("#0b0b0b"));
    p.drawEllipse(lens, lensRadius * 0.6, lensRadius * 0.6);
    p.setBrush(accent);
    p.drawEllipse(lens + QPointF(-lensRadius * 0.2, -lensRadius * 0.2), lensRadius * 0.12, lensRadius * 0.12);
}

// One step on the camera's own screen: a menu list with the step's entry marked.
void saveCameraStep(const QString& path, const QString& model, int step, int steps, const QStringList& menu)
{
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(QColor("#1b1b1b"));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawCameraBody(p, QRectF(40, 60, 560, 320));
    const QRectF display(330, 100, 240, 240);
    p.setBrush(screen);
    p.setPen(QPen(Qt::black, 4));
    p.drawRoundedRect(display, 10, 10);
    QFont font = p.font();
    // A long menu gets lower rows, so that every entry stays on the screen.
    const qreal pitch = qMin<qreal>(44, (display.height() - 24) / menu.size());
    // The text shrinks with the rows. Five entries give a pitch of 43.2 and the full 20 pixels;
    // seven give about 30.9 and 15 pixels.
    font.setPixelSize(int(qMin<qreal>(20, pitch * 0.5)));
    p.setFont(font);
    for (int i = 0; i < menu.size(); ++i) {
        // The 8 taken off the pitch is the gap between rows. The rows end at most 224 below the
        // display's top, inside its height of 240.
        const QRectF row(display.left() + 12, display.top() + 16 + i * pitch, display.width() - 24, pitch - 8);
        // step counts from 1 and the menu index from 0. The modulo keeps the index valid if a
        // camera ever has more steps than entries; the sets in main have one entry for each step.
        const bool marked = i == (step - 1) % menu.size();
        p.setPen(Qt::NoPen);
        p.setBrush(marked ? accent : QColor("#20405c"));
        p.drawRoundedRect(row, 6, 6);
        p.setPen(marked ? Qt::black : Qt::white);
        p.drawText(row.adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, menu.at(i));
    }
    p.setPen(accent);
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 8, 640, 44), Qt::AlignCenter, QStringLiteral("%1  ·  %2 / %3").arg(model).arg(step).arg(steps));
    p.end();
    image.save(path, "JPG", 85);
}

// One step of joining a network by hand on a desktop: panel, network menu.
void saveDesktopStep(const QString& path, int step)
{
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(QColor("#30475e"));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 640, 36), QColor("#151515"));
    const QRectF icon(580, 6, 24, 24);
    // Only step 1 highlights the Wifi icon; from step 2 on, the highlight moves to the camera's
    // row in the menu.
    p.setPen(QPen(step == 1 ? accent : Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, so each arc spans the top quarter, from 45 to 135
    // degrees. The rectangles grow by 5 on every side around one centre, which puts the arc tops
    // at y = 14, 9 and 4, within the 36 pixel panel.
    for (int arc = 0; arc < 3; ++arc)
        p.drawArc(icon.adjusted(-arc * 5, -arc * 5 + 8, arc * 5, arc * 5 + 8), 45 * 16, 90 * 16);
    QFont font = p.font();
    font.setPixelSize(20);
    p.setFont(font);
    if (step >= 2) {
        // The three rows end 158 below the menu's top. Step 3 needs the extra height for the
        // password field, which runs from 176 to 236.
        const QRectF menu(360, 44, 260, step == 2 ? 190 : 250);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#f0f0f0"));
        p.drawRoundedRect(menu, 8, 8);
        const QStringList networks{ QStringLiteral("HomeNet"), QStringLiteral("GP-CAMERA"), QStringLiteral("Office") };
        for (int i = 0; i < networks.size(); ++i) {
            const QRectF row(menu.left() + 8, menu.top() + 10 + i * 52, menu.width() - 16, 44);
            // The highlight goes by position, so it must change along with the order of networks.
            const bool camera = i == 1;
            p.setBrush(camera ? accent : QColor("#dddddd"));
            p.drawRoundedRect(row, 6, 6);
            p.setPen(Qt::black);
            p.drawText(row.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, networks.at(i));
            // Without this, the next row's rectangle would get the black outline of the text pen.
            p.setPen(Qt::NoPen);
        }
        if (step == 3) {
            const QRectF field(menu.left() + 8, menu.top() + 176, menu.width() - 16, 60);
            p.setBrush(Qt::white);
            p.setPen(QPen(accent, 3));
            p.drawRoundedRect(field, 6, 6);
            p.setPen(Qt::black);
            p.drawText(field.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Password: ••••••••"));
        }
    }
    p.setPen(accent);
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(20, 330, 600, 60), Qt::AlignCenter, QStringLiteral("Step %1 / 3").arg(step));
    p.end();
    image.save(path, "JPG", 85);
}

// One camera's pictures. first and last are the numbers in the file names, both included, and
// replace %1 in pattern; they need not start at 1. menu holds the entries in step order.
struct CameraSet {
    QString folder;
    QString pattern;
    QString model;
    int first;
    int last;
    QStringList menu;
};

} // namespace

int main(int argc, char** argv)
{
    // Drawing text needs the application object, even with no window. It also takes Qt's own
    // options out of argc, so the check below counts what is left.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: lumivanta-wizard-pictures <images folder>\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // Each picture marks the entry that its step's text names, in the order
    // of the texts (the wizard pairs picture n with text n).
    const QStringList classicMenu{ "Setup", "Wireless", "Pair", "GoPro App", "PIN" };
    const QStringList sessionMenu{ "Screen on", "App&RC", "Confirm", "PIN" };
    const QStringList session5Menu{ "Screen on", "Connection settings", "Confirm", "GoPro App", "Wifi name" };
    const QStringList hero5Menu{ "Swipe down", "Connections", "Connect New Device", "GoPro App", "Wifi name" };
    const QStringList hero7Menu{ "Swipe down", "Preferences", "Connections", "Connect Device",
                                 "GoPro App", "Information", "Wifi name" };
    const QList<CameraSet> sets{
        { "hero2", "wifi_hero2_%1.jpg", "HD HERO2", 1, 5, classicMenu },
        { "hero3", "wifi_hero3_%1.jpg", "HERO3", 1, 5, classicMenu },
        { "hero4", "wifi_hero4_%1.jpg", "HERO4", 2, 6, classicMenu },
        { "session4", "wifi_hero_session_%1.jpg", "Session", 1, 4, sessionMenu },
        { "hero5", "wifi_hero5_%1.jpg", "HERO5", 1, 5, hero5Menu },
        { "session5", "wifi_hero_session5_%1.jpg", "Session 5", 1, 5, session5Menu },
        { "hero7", "wifi_hero7_%1.jpg", "HERO7", 1, 7, hero7Menu },
        { "fusion", "wifi_fusion_%1.jpg", "Fusion", 2, 5, { "Settings", "Connect", "GoPro App", "Wifi name" } },
    };
    for (const CameraSet& set : sets) {
        // Saving an image does not create folders, so the whole path has to exist first.
        root.mkpath("lumivanta/gopro/" + set.folder);
        // File numbers turn into steps counted from 1: HERO4 runs from 2 to 6, so its picture 2 is
        // captioned 1 / 5 and its picture 6 is 5 / 5.
        for (int n = set.first; n <= set.last; ++n)
            saveCameraStep(root.filePath("lumivanta/gopro/" + set.folder + "/" + set.pattern.arg(n)), set.model,
                           n - set.first + 1, set.last - set.first + 1, set.menu);
    }
    root.mkpath(QStringLiteral("lumivanta/gopro/manualwifi"));
    // The count of three is also fixed in the caption and the step checks of saveDesktopStep, so
    // they have to change together.
    for (int step = 1; step <= 3; ++step)
        saveDesktopStep(root.filePath(QStringLiteral("lumivanta/gopro/manualwifi/manualwifi_ios_%1.jpg").arg(step)), step);
    return 0;
}
