#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>

#include <memory>

class AbstractCamera;
class DbKeyValueItem;

// The camera files this program has downloaded, per camera, by their
// hashKey, kept in the database: the photo library takes each local copy
// away, so the download folder cannot tell which files came down already.
// Written a moment after each change, in one row per camera, and at the end.
class DownloadedMedia : public QObject
{
    Q_OBJECT
public:
    // A camera of years of use keeps this many of its latest files.
    static constexpr int MaxKeysPerCamera = 100000;
    static constexpr int SaveDelayMs = 500;

    explicit DownloadedMedia(QObject *parent = nullptr);
    ~DownloadedMedia() override;

    bool contains(const AbstractCamera *camera, uint key);
    void add(const AbstractCamera *camera, uint key);
    // Writes what changed now.
    void save();

    // The name a camera's record goes by: its row in the database, or its
    // name while it has none.
    static QString cameraKey(const AbstractCamera *camera);

private:
    struct Record
    {
        QSet<uint> keys;
        QVector<uint> order;
        std::unique_ptr<DbKeyValueItem> row;
        bool dirty = false;
    };

    Record &recordOf(const QString &camera);
    void loadStored();

    QHash<QString, std::shared_ptr<Record>> m_records;
    bool m_loaded = false;
    QTimer m_saveTimer;
};
