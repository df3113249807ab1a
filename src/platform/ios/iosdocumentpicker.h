#pragma once

#include <QObject>
#include <QString>

// Picks one file to import. Each startPicking is answered by one
// documentOpened: error is true when the user dismissed the picker.
class IOSDocumentPicker : public QObject
{
    Q_OBJECT

public:
    explicit IOSDocumentPicker(QObject *parent = nullptr);
    ~IOSDocumentPicker() override;

    // Where the picker opens and the file types it offers ("Name (*.a)",
    // separated by ";;"); the desktop's Documents folder and any file when
    // not set.
    void setStartFolder(const QString &folder) { m_startFolder = folder; }
    void setFilter(const QString &filter) { m_filter = filter; }
    void startPicking();

    QString filename() const { return m_filename; }

signals:
    void documentOpened(bool error, QString filename);

private:
    QString m_filename;
    QString m_startFolder;
    QString m_filter;
};
