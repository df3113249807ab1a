#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// Constants shared by every camera operation and its callers.
class AppConstants
{
    Q_GADGET
public:
    enum CommandResult {
        CR_Success = 0,
        CR_Error = 1
    };
    Q_ENUM(CommandResult)
};

// Completion of a camera operation; an empty callback is never called.
using CommandCallback = std::function<void(AppConstants::CommandResult result, const QString& message, const QByteArray& reply)>;
// Completion of a pairing, which has no reply bytes to hand over.
using PairingCallback = std::function<void(AppConstants::CommandResult result, const QString& message)>;
