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

    void startPicking();

    QString filename() const { return m_filename; }

signals:
    void documentOpened(bool error, QString filename);

private:
    QString m_filename;
};
