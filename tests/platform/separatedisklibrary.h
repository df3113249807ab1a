#pragma once

#include "platform/ios/photolibrary.h"

#include <QDir>

#include <cerrno>
#include <csignal>

// A photo library whose album folders lie on another file system than every
// file handed to it: a rename out of elsewhere fails as between two disks,
// so each addition takes the copy road. It can also die as a kill would,
// just before or just after its copy gets its name.
class SeparateDiskLibrary : public FolderPhotoLibrary
{
public:
    enum class CutOff { Never, BeforeNaming, AfterNaming };

    SeparateDiskLibrary(const QString &root, CutOff cutOff = CutOff::Never)
        : FolderPhotoLibrary(root + "/Pictures", root + "/Videos", root + "/journal")
        , m_cutOff(cutOff)
    {
    }

protected:
    int renameWithoutReplacing(const QString &from, const QString &to) override
    {
        const bool withinOneFolder = QFileInfo(from).absolutePath() == QFileInfo(to).absolutePath();
        if (!withinOneFolder)
            return EXDEV;
        if (m_cutOff == CutOff::BeforeNaming)
            std::raise(SIGKILL);
        const int error = FolderPhotoLibrary::renameWithoutReplacing(from, to);
        if (m_cutOff == CutOff::AfterNaming)
            std::raise(SIGKILL);
        return error;
    }

private:
    CutOff m_cutOff;
};
